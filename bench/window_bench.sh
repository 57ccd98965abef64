#!/usr/bin/env bash
# Whole-process benchmarks of the game in a window, under Xvfb with the
# software renderer (1280x720):
#   - work time per frame (events, scripts, physics, drawing, present; not the
#     wait for the next frame) on the menu, on car level 1 standing and on car
#     level 1 driving (drive button held), median and 99th percentile of 600
#     frames after 60 warm-up frames;
#   - time from process start to the first drawn menu frame, through the
#     splash (which waits for its logo animation and 3 s more) and straight;
#   - resident memory one second after the menu is drawn;
#   - CPU use while idling on the menu for 10 s (music playing on SDL's dummy
#     audio device).
#
#   bench/window_bench.sh [BUILD_DIR]     (default build/ or $RW_BUILD_DIR)
set -euo pipefail

if [ "${1:-}" != "--inner" ]; then
    root=$(cd "$(dirname "$0")/.." && pwd)
    build=${1:-${RW_BUILD_DIR:-$root/build}}
    exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" bash "$0" --inner "$build/roadwise"
fi
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

# Waits until file $1 has a line matching $2 (at most 60 s).
wait_for() {
    for _ in $(seq 600); do
        grep -qE "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "timed out waiting for '$2' in $1" >&2
    exit 1
}

frames() {  # NAME SCENE [drive]
    local log=$work/$1.log out=$work/$1.json
    rm -rf "$work/data-$1" "$log"
    "$bin" --mute --data-dir "$work/data-$1" --scene "$2" --bench "$2" --log "$log" --log-ui >"$out" &
    local pid=$!
    if [ "${3:-}" = drive ]; then
        wait_for "$log" "^ui: button 'ui/andar' at window"
        read -r x y < <(grep "^ui: button 'ui/andar' at window" "$log" | sed -E 's/.* at window ([0-9]+),([0-9]+).*/\1 \2/')
        local win
        win=$(xdotool search --name '^roadwise$' | head -n 1)
        xdotool mousemove --window "$win" "$x" "$y" mousedown 1
    fi
    wait "$pid"
    python3 -c "import json,sys; d=json.load(open('$out')); print(f\"| $1 | {d['median_ms']:.2f} ms | {d['p99_ms']:.2f} ms | {d['max_ms']:.2f} ms |\")"
    [ "${3:-}" = drive ] && xdotool mouseup 1 || true
}

echo "| Frame work time, 600 frames | median | 99th percentile | max |"
echo "|---|---|---|---|"
frames "menu" menu
frames "car level 1, standing" cena1
frames "car level 1, driving" cena1 drive

startup() {  # NAME [--scene menu]
    local log=$work/start-$#.log
    rm -rf "$work/data-start" "$log"
    "$bin" --data-dir "$work/data-start" --log "$log" "$@" &
    local pid=$!
    wait_for "$log" "^window: 'menu' first drawn"
    local age
    age=$(grep "^window: 'menu' first drawn" "$log" | sed -E 's/.*\(([0-9.]+) s after the process began\).*/\1/')
    sleep 1
    local rss
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    local tck t0 t1
    tck=$(getconf CLK_TCK)
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 10
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    kill -TERM "$pid"
    wait "$pid" || true
    echo "$age $rss $(python3 -c "print(f'{($t1 - $t0) / $tck / 10 * 100:.1f}')")"
}

read -r age_splash rss cpu < <(startup)
read -r age_direct _ _ < <(startup --scene menu)
echo
echo "| Start-up and idle | |"
echo "|---|---|"
echo "| process start to the first drawn menu frame, through the splash | ${age_splash} s |"
echo "| process start to the first drawn menu frame, menu opened directly | ${age_direct} s |"
echo "| resident memory 1 s after the menu is drawn | $((rss / 1024)) MB |"
echo "| CPU while idling on the menu (10 s, one core = 100 %) | ${cpu} % |"
