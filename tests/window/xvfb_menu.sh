#!/usr/bin/env bash
# The game in a real X window (Xvfb, software renderer): it starts, reaches
# the menu and draws it (a picture, not a blank window or the error screen);
# a click on the car-list button shows the interstitial card first (the
# simulated SDK is set to fill), a click on the card's close button closes it
# and the car level list opens and is drawn. The game quits cleanly on SIGTERM.
#
#   xvfb_menu.sh ROADWISE_BINARY WORK_DIR
# Screenshots and the game's log are left in WORK_DIR.
set -euo pipefail

. "$(dirname "$0")/xvfb_common.sh" "$0" "$@"

# Level 6 is open: its button on the car level list lies under the ad card's
# close button (see the double tap below).
mkdir -p "$work/data"
printf '{"version": 1, "entries": {"levell": {"int": 6}}}\n' >"$work/data/progress.json"
"$bin" --data-dir "$work/data" --ads fill --windowed 1280x720 --log "$log" --log-ui &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Number of distinct colours in a picture.
colours() { convert "$1" -format "%k" info:; }
# The colour of one pixel, as r,g,b.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# Window position of the first button whose actions include $1.
button_at() {
    grep -E "^ui: button .* does .*\\b$1\\b" "$log" | tail -n 1 | sed -E 's/.* at window ([0-9]+),([0-9]+) .*/\1 \2/'
}

wait_for "^window: 'menu' first drawn" 40
sleep 0.5
grep -q "cannot start" "$log" && fail "the game shows its error screen"
win=$(xdotool search --name '^roadwise$' | head -n 1)
[ -n "$win" ] || fail "no window named roadwise"
import -window root "$work/menu.png"
n=$(colours "$work/menu.png")
[ "$n" -gt 40 ] || fail "the menu screenshot has only $n colours: blank"
echo "menu drawn: $n colours"

read -r x y < <(button_at "carregatela\.telalistacarro") || true
[ -n "${x:-}" ] || fail "the log names no button that opens the car level list"
background=$(pixel "$work/menu.png" 5 $((y)))
[ "$(pixel "$work/menu.png" "$((x - 60))" "$y")" != "$background" ] || fail "no car-list button drawn at $x,$y"
xdotool mousemove --window "$win" "$x" "$y" click 1

wait_for "^ads: interstitial card shown" 10
sleep 0.3
import -window root "$work/ad.png"
card=$(pixel "$work/ad.png" 250 400)
shade=$(pixel "$work/ad.png" 40 40)
[ "$card" = "255,255,255" ] || fail "no white card in the middle of the ad screen (got $card)"
IFS=, read -r r g b <<<"$shade"
[ "$((r + g + b))" -lt 120 ] || fail "the game is not shaded behind the ad card (corner $shade)"
grep -q "^scene: telacarro" "$log" && fail "the car level list opened before the ad was closed"
echo "ad card shown"

read -r cx cy < <(grep -E "^ads: interstitial card shown" "$log" | tail -n 1 | sed -E 's/.* at window ([0-9]+),([0-9]+).*/\1 \2/')
# A double tap on the close button: the first closes the card, the second
# must not reach the level button beneath it.
xdotool mousemove --window "$win" "$cx" "$cy" click --repeat 2 --delay 120 1
wait_for "^window: 'telacarro' first drawn" 10
sleep 0.5
grep -qE "^scene: (aprenda|cena)" "$log" && fail "the second tap of a double tap on the ad's close button opened a level"
import -window root "$work/list.png"
n=$(colours "$work/list.png")
[ "$n" -gt 40 ] || fail "the car level list screenshot has only $n colours: blank"
diff=$(compare -metric AE "$work/menu.png" "$work/list.png" null: 2>&1 || true)
[ "${diff%% *}" -gt 10000 ] || fail "the car level list looks like the menu ($diff pixels differ)"
echo "car level list drawn: $n colours, $diff pixels differ from the menu"

quit_and_pass
