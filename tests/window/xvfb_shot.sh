#!/usr/bin/env bash
# The runner's `shot` draws what the window shows: a window screenshot (Xvfb,
# software renderer) and the runner's shot of the same frame are the same
# picture, pixel for pixel, on the runner's test scene (pictures partly out
# of the window, a banner, a popup over a button, text) and on car level 1.
#
#   RW_SIM=ROADWISE_SIM xvfb_shot.sh ROADWISE_BINARY WORK_DIR
# The pictures are left in WORK_DIR.
set -euo pipefail

. "$(dirname "$0")/xvfb_common.sh" "$0" "$@"
root=$(cd "$(dirname "$0")/../.." && pwd)

# same NAME SCENE [--scenes DIR]: the window's and the runner's picture of SCENE after 1 s.
# The drive button's hint has been used (its hand moves with the clock).
same() {
    local name=$1 scene=$2
    shift 2
    mkdir -p "$work/data-$name"
    printf '{"version": 1, "entries": {"dicaandar": {"int": 1}}}\n' >"$work/data-$name/progress.json"
    "$bin" --data-dir "$work/data-$name" --windowed 1280x720 --renderer software --mute --log "$log" "$@" \
        --scene "$scene" --screenshot "$work/$name-window.png" --shot-delay 1 &
    pid=$!
    wait "$pid" || fail "the game exited with $? taking the screenshot of $scene"
    [ -f "$work/$name-window.png" ] || fail "no window screenshot of $scene"
    printf 'pref.set dicaandar int 1\nopen %s\nwait 1\nshot %s\n' "$scene" "$work/$name-sim.png" |
        env -u DISPLAY SDL_VIDEODRIVER=dummy "$RW_SIM" "$@" >"$work/$name-sim.log" ||
        fail "the runner could not take the shot of $scene: $(grep -v '^log' "$work/$name-sim.log" | tail -n 3)"
    local diff
    diff=$(compare -metric AE "$work/$name-window.png" "$work/$name-sim.png" "$work/$name-diff.png" 2>&1 || true)
    [ "$diff" = "0" ] || fail "$scene: the runner's shot differs from the window in $diff pixels ($work/$name-diff.png)"
    echo "$scene: the same picture"
}

same fixture onscreen --scenes "$root/tests/sim/scenes"
same level cena1
echo PASS
