#!/usr/bin/env bash
# Whole-process benchmarks of the game in a window, under one Xvfb server
# (1280x720), each build given side by side, with Tux Paint beside them when
# it is installed (a drawing program for children: a peer for idle cost):
#   - CPU use and wake-ups (context switches of all threads, per second)
#     idling on each still screen (menu, level lists, lessons, colouring,
#     language screen): 10 s measured after 2 s in the screen, muted; Tux
#     Paint idling on its blank canvas the same way;
#   - work time per frame (events, scripts, physics, drawing, present; not the
#     wait for the next frame) of every scene that stays on screen, median
#     and 99th percentile of --frames frames after 60 warm-up frames, how
#     many of them were presented (an unchanged frame is not), how many frame
#     slots of 1/60 s went by without a frame (dropped), and the pixels the
#     blitters blended per drawn frame (thousands); car levels also while
#     driving (drive button held with xdotool) where they have one; at each
#     window size of --sizes;
#   - time from process start to the first drawn frame of the menu opened
#     directly, and resident memory 1 s later (Tux Paint: to its window
#     appearing, and its memory 5 s later).
# The software renderer draws unless --renderer says otherwise.
#
# Every figure is printed with the machine's 1-minute load average when it was
# taken (the "load" column). A figure is not taken while that load is above
# --max-load (default 3; the bench itself adds about 1): the bench waits up to
# --wait seconds (default 600) for it to fall and otherwise stops with an
# error; --force takes figures whatever the load.
#
#   bench/window_bench.sh [--frames N] [--renderer MODE] [--only idle|frames|start] [--scenes "A B ..."]
#                         [--sizes "WxH ..."] [--max-load L] [--wait S] [--force]
#                         [NAME=BUILD_DIR_OR_BINARY ...]
#       (default: this tree's build/ or $RW_BUILD_DIR, 240 frames, 1280x720)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# The screen holds the largest window asked for.
screen=1280x720
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    if [ "${args[i]}" = --sizes ]; then
        for s in ${args[i + 1]}; do
            [[ $s =~ ^[0-9]+x[0-9]+$ ]] || { echo "window_bench: --sizes needs WxH sizes, got '$s'" >&2; exit 2; }
            [ $(( ${s%x*} * ${s#*x} )) -gt $(( ${screen%x*} * ${screen#*x} )) ] && screen=$s
        done
    fi
done
if [ "${1:-}" != "--inner" ]; then
    exec xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" bash "$0" --inner "$@"
fi
shift
frames_n=240
renderer=software
only=
pick=
sizes=1280x720
max_load=3
wait_s=600
force=
builds=()
while [ $# -gt 0 ]; do
    case $1 in
        --frames) frames_n=$2; shift 2 ;;
        --renderer) renderer=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        --scenes) pick=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --max-load) max_load=$2; shift 2 ;;
        --wait) wait_s=$2; shift 2 ;;
        --force) force=1; shift ;;
        *=*) builds+=("$1"); shift ;;
        *) builds+=("$(basename "$1")=$1"); shift ;;
    esac
done
first_size=${sizes%% *}
[ ${#builds[@]} -gt 0 ] || builds=("this=${RW_BUILD_DIR:-$root/build}")
names=() bins=()
for b in "${builds[@]}"; do
    names+=("${b%%=*}")
    p=${b#*=}
    [ -d "$p" ] && p=$p/roadwise
    bins+=("$p")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
[ "$renderer" = software ] && export SDL_RENDER_DRIVER=software
tuxpaint=$(command -v tuxpaint || true)
tck=$(getconf CLK_TCK)

# Waits until file $1 has a line matching $2 (at most $3 s, default 30); false on time-out.
wait_for() {
    local n=$(( ${3:-30} * 10 ))
    for _ in $(seq "$n"); do
        grep -qE "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Context switches of all the process's threads so far: each is a wake-up
# (a thread that slept and was woken) or a preemption.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }
load1() { cut -d' ' -f1 /proc/loadavg; }
# Waits until the 1-minute load is at most --max-load and prints it; stops
# the bench when it stays higher for --wait seconds (unless --force).
quiet() {
    local waited=0 l
    l=$(load1)
    while [ -z "$force" ] && awk -v l="$l" -v m="$max_load" 'BEGIN { exit !(l > m) }'; do
        if [ "$waited" -ge "$wait_s" ]; then
            echo "window_bench: the machine is busy (1-minute load $l, above --max-load $max_load for ${wait_s} s);" \
                "no figure taken (--force takes them anyway)" >&2
            exit 3
        fi
        sleep 5
        waited=$((waited + 5))
        l=$(load1)
    done
    echo "$l"
}
percent() { python3 -c "print(f'{($2 - $1) / $tck / $3 * 100:.2f} %')"; }
stop() {
    kill -TERM "$1" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
header() {  # TITLE COLUMN...
    local line="| $1 |" rule="|---|"
    shift
    for c in "$@"; do line+=" $c |"; rule+="---|"; done
    echo "$line"
    echo "$rule"
}

# CPU while idling on scene $2 with binary $1.
idle() {
    local log=$work/idle.log
    rm -rf "$work/data" "$log"
    "$1" --mute --data-dir "$work/data" --windowed "$first_size" --scene "$2" --log "$log" >/dev/null 2>&1 &
    local pid=$!
    if ! wait_for "$log" "^window: '$2' first drawn"; then stop "$pid"; echo "- | -"; return; fi
    sleep 2
    local t0 t1 w0 w1
    t0=$(cpu_ticks "$pid")
    w0=$(wakeups "$pid")
    sleep 10
    t1=$(cpu_ticks "$pid")
    w1=$(wakeups "$pid")
    stop "$pid"
    echo "$(percent "$t0" "$t1" 10) | $(( (w1 - w0) / 10 ))"
}

tux_home=$work/tux-home
tux() {  # starts Tux Paint on a blank canvas (its own settings folder); sets tux_pid
    mkdir -p "$tux_home"
    HOME=$tux_home "$tuxpaint" --nosound --windowed --1280x720 --startblank --nostampcontrols >/dev/null 2>&1 &
    tux_pid=$!
}

if [ -z "$only" ] || [ "$only" = idle ]; then
    still=(menu telacarro telapedestre telatividade aprenda1 aprendapedestre1 colorir linguagem)
    cols=()
    for n in "${names[@]}"; do cols+=("$n CPU" "$n wake-ups/s"); done
    [ -n "$tuxpaint" ] && cols+=("Tux Paint (its canvas) CPU" "Tux Paint wake-ups/s")
    cols+=(load)
    header "Idling 10 s (CPU: one core = 100 %), $first_size" "${cols[@]}"
    tux_idle="- | -"
    if [ -n "$tuxpaint" ]; then
        quiet >/dev/null
        tux
        pid=$tux_pid
        sleep 7
        t0=$(cpu_ticks "$pid")
        w0=$(wakeups "$pid")
        sleep 10
        t1=$(cpu_ticks "$pid")
        w1=$(wakeups "$pid")
        stop "$pid"
        tux_idle="$(percent "$t0" "$t1" 10) | $(( (w1 - w0) / 10 ))"
    fi
    for s in "${still[@]}"; do
        line="| $s |"
        l=$(quiet) || exit 3
        for b in "${bins[@]}"; do line+=" $(idle "$b" "$s") |"; done
        [ -n "$tuxpaint" ] && line+=" $tux_idle |"
        echo "$line $l |"
    done
    echo
fi

# Frame work of scene $2 with binary $1 at window size $4 ("drive" in $3: hold
# the drive button): "median p99 presented dropped blended-kpx".
frames() {
    local log=$work/frames.log out=$work/frames.json
    rm -rf "$work/data" "$log" "$out"
    "$1" --mute --data-dir "$work/data" --windowed "$4" --scene "$2" --bench "$2" --bench-frames "$frames_n" \
        --log "$log" --log-ui >"$out" 2>/dev/null &
    local pid=$!
    if [ "${3:-}" = drive ]; then
        if ! wait_for "$log" "^ui: button 'ui/andar' at window" 5; then stop "$pid"; echo "- - - - -"; return; fi
        read -r x y < <(grep "^ui: button 'ui/andar' at window" "$log" | sed -E 's/.* at window ([0-9]+),([0-9]+).*/\1 \2/')
        local win
        win=$(xdotool search --name '^roadwise$' | head -n 1)
        xdotool mousemove --window "$win" "$x" "$y" mousedown 1
    fi
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((frames_n / 60 + 15)) ]; do sleep 1; waited=$((waited + 1)); done
    stop "$pid"
    [ "${3:-}" = drive ] && xdotool mouseup 1 || true
    python3 - "$out" <<'EOF'
import json, sys
try:
    d = json.load(open(sys.argv[1]))
except Exception:
    print("- - - - -")
    sys.exit()
print(f"{d['median_ms']:.2f} {d['p99_ms']:.2f} {d.get('presented', '-')} {d.get('dropped', '-')} {d.get('blended_kpx', '-')}")
EOF
}

if [ -z "$only" ] || [ "$only" = frames ]; then
    cols=()
    for n in "${names[@]}"; do cols+=("$n median" "$n p99" "$n presented" "$n dropped" "$n blended kpx"); done
    cols+=(load)
    # Scenes that move on by themselves within seconds (splash, loading) are left out.
    scenes=${pick:-$(ls "$root/assets/scenes" | sed -n 's/\.json$//p' | grep -vE '^(splash|loading.*)$' | sort -V)}
    for size in $sizes; do
        header "Frame work at $size, $frames_n frames (ms)" "${cols[@]}"
        for s in $scenes; do
            modes=(stand)
            [[ $s == cena* ]] && modes+=(drive)
            for m in "${modes[@]}"; do
                label=$s
                [ "$m" = drive ] && label="$s, driving"
                line="| $label |"
                l=$(quiet) || exit 3
                for b in "${bins[@]}"; do
                    read -r med p99 shown dropped blended < <(frames "$b" "$s" "$m" "$size")
                    line+=" $med | $p99 | $shown | $dropped | $blended |"
                done
                echo "$line $l |"
            done
        done
        echo
    done
fi

if [ -z "$only" ] || [ "$only" = start ]; then
    cols=("${names[@]}")
    [ -n "$tuxpaint" ] && cols+=("Tux Paint")
    cols+=(load)
    header "Start-up, $first_size" "${cols[@]}"
    ages="| process start to the first drawn menu frame (menu opened directly) |"
    rsss="| resident memory 1 s after the menu is drawn |"
    l=$(quiet) || exit 3
    for b in "${bins[@]}"; do
        log=$work/start.log
        rm -rf "$work/data" "$log"
        "$b" --mute --data-dir "$work/data" --windowed "$first_size" --scene menu --log "$log" >/dev/null 2>&1 &
        pid=$!
        if wait_for "$log" "^window: 'menu' first drawn"; then
            ages+=" $(grep "^window: 'menu' first drawn" "$log" | sed -E 's/.*\(([0-9.]+) s after the process began\).*/\1/') s |"
            sleep 1
            rsss+=" $(( $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status") / 1024 )) MB |"
        else
            ages+=" - |"
            rsss+=" - |"
        fi
        stop "$pid"
    done
    if [ -n "$tuxpaint" ]; then
        t0=$(date +%s.%N)
        tux
        pid=$tux_pid
        timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || true
        t1=$(date +%s.%N)
        sleep 5
        ages+=" $(python3 -c "print(f'{$t1 - $t0:.2f}')") s (its window appears) |"
        rsss+=" $(( $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status") / 1024 )) MB (5 s after) |"
        stop "$pid"
    fi
    echo "$ages $l |"
    echo "$rsss $l |"
fi
