#!/usr/bin/env bash
# The game in a real X window played by keys alone (xdotool key): from the
# menu the focus ring goes to the car level list button, Return opens the
# interstitial card and Return closes it, the list opens with the focus on
# level 1, Return opens its lesson, Tab reaches the play button and Return
# starts the level; holding Space drives the car (the road moves) and letting
# go stops it. Every screen shows the ring (a strong blue band).
#
#   xvfb_keys.sh ROADWISE_BINARY WORK_DIR
# Screenshots and the game's log are left in WORK_DIR.
set -euo pipefail

. "$(dirname "$0")/xvfb_common.sh" "$0" "$@"

"$bin" --data-dir "$work/data" --ads fill --windowed 1280x720 --log "$log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# The last element the focus went to.
focus() { grep -E "^keys: focus on" "$log" | tail -n 1 | sed -E "s/.*'(.*)'/\1/"; }
key() {
    xdotool key --window "$win" "$@"
    sleep 0.25
}
# Presses $1 until the focus is on $2 (at most 20 times).
focus_to() {
    local i
    for i in $(seq 20); do
        [ "$(focus)" = "$2" ] && return 0
        key "$1"
    done
    fail "the focus never reached $2 (it is on $(focus))"
}
# Pixels of the ring's blue in a screenshot.
ring_pixels() { convert "$1" -fill black +opaque "rgb(13,77,242)" -fill white -opaque "rgb(13,77,242)" -format "%[fx:int(mean*w*h)]" info:; }
shot() {
    import -window root "$work/$1.png"
    local n
    n=$(ring_pixels "$work/$1.png")
    [ "$n" -gt 1500 ] || fail "$1: no focus ring drawn ($n ring pixels)"
}

wait_for "^window: 'menu' first drawn" 40
sleep 0.5
win=$(xdotool search --name '^roadwise$' | head -n 1)
[ -n "$win" ] || fail "no window named roadwise"
xdotool windowfocus --sync "$win" 2>/dev/null || true

key Tab
focus_to Tab ui/btplay
focus_to Tab ui/btlistacarro
shot menu
key Return
wait_for "^ads: interstitial card shown" 10
sleep 0.3
shot ad
key Return
wait_for "^window: 'telacarro' first drawn" 10
sleep 0.3
[ "$(focus)" = "ui/fases/fase1" ] || fail "the level list did not put the focus on level 1 (it is on $(focus))"
shot list
key Return
wait_for "^scene: aprenda1" 10
sleep 0.5
focus_to Tab ui/btjogar
shot lesson
key Return
wait_for "^window: 'cena1' first drawn" 20
sleep 1
import -window root "$work/level-before.png"
xdotool keydown --window "$win" space
sleep 1.5
import -window root "$work/level-driving.png"
xdotool keyup --window "$win" space
wait_for "^keys: space lets go of 'ui/andar'" 5
grep -qE "^keys: space holds 'ui/andar'" "$log" || fail "Space did not hold the drive button"
# The lower half (road, buildings) moved while Space was held.
convert "$work/level-before.png" -crop 1280x300+0+420 +repage "$work/road-before.png"
convert "$work/level-driving.png" -crop 1280x300+0+420 +repage "$work/road-driving.png"
diff=$(compare -metric AE "$work/road-before.png" "$work/road-driving.png" null: 2>&1 || true)
[ "${diff%% *}" -gt 20000 ] || fail "the road did not move while Space was held ($diff pixels differ)"
echo "drove cena1 by keys: $diff pixels of the road changed"

quit_and_pass
