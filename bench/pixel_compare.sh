#!/usr/bin/env bash
# The pictures of two builds compared pixel by pixel: nine scenes (menu,
# level list, colouring book, language screen, a lesson, three car levels, a
# pedestrian level) at each window size, drawn by SDL's software renderer
# 1.5 s into the scene (screenshots step frames of exactly 1/60 s, so a build
# takes the same picture on every run), and ImageMagick's count of differing
# pixels for each; exit status 1 when any differs.
#
#   bench/pixel_compare.sh [--sizes "WxH ..."] [--keep DIR] BEFORE AFTER
#       (builds as build folders or binaries; default size 1280x720)
set -euo pipefail

sizes=1280x720
keep=
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do [ "${args[i]}" = --sizes ] && sizes=${args[i + 1]}; done
screen=1280x720
for s in $sizes; do
    [[ $s =~ ^[0-9]+x[0-9]+$ ]] || { echo "pixel_compare: --sizes needs WxH sizes, got '$s'" >&2; exit 2; }
    [ $(( ${s%x*} * ${s#*x} )) -gt $(( ${screen%x*} * ${screen#*x} )) ] && screen=$s
done
if [ "${1:-}" != "--inner" ]; then
    exec xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" bash "$0" --inner "$@"
fi
shift
while [ $# -gt 2 ]; do
    case $1 in
        --sizes) shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        *) echo "pixel_compare: unknown option '$1'" >&2; exit 2 ;;
    esac
done
[ $# -eq 2 ] || { echo "usage: bench/pixel_compare.sh [--sizes \"WxH ...\"] [--keep DIR] BEFORE AFTER" >&2; exit 2; }
bin() { if [ -d "$1" ]; then echo "$1/roadwise"; else echo "$1"; fi; }
work=${keep:-$(mktemp -d)}
mkdir -p "$work/before" "$work/after"
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT
scenes=(menu telacarro colorir linguagem aprenda1 cena1 cena13 cena15 pedestre1)

shots() {  # BINARY DIR
    local size s
    for size in $sizes; do
        for s in "${scenes[@]}"; do
            rm -rf "$work/data"
            SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$1" --mute --data-dir "$work/data" --renderer software \
                --windowed "$size" --scene "$s" --screenshot "$2/$s-$size.png" --shot-delay 1.5 >/dev/null 2>&1 || true
        done
    done
}
shots "$(bin "$1")" "$work/before"
shots "$(bin "$2")" "$work/after"

echo "| Scene | size | differing pixels |"
echo "|---|---|---|"
status=0
for size in $sizes; do
    for s in "${scenes[@]}"; do
        a=$work/before/$s-$size.png b=$work/after/$s-$size.png
        if [ -f "$a" ] && [ -f "$b" ]; then
            n=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
        else
            n="no picture"
        fi
        [ "$n" = 0 ] || status=1
        echo "| $s | $size | $n |"
    done
done
exit $status
