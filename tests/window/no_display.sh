#!/usr/bin/env bash
# Without a display the game says so on standard error and exits with 1 at
# once, instead of running unseen: with DISPLAY and WAYLAND_DISPLAY unset, and
# with DISPLAY naming a display nobody runs. (A game that ran unseen would be
# stopped by the timeout, status 124.)
#
#   no_display.sh ROADWISE_BINARY
set -euo pipefail
bin=$1
check() {
    local what=$1 expect=$2 err rc=0 start end
    shift 2
    start=$(date +%s%N)
    err=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" timeout 5 "$bin" --data-dir "$(mktemp -d)" 2>&1 >/dev/null) || rc=$?
    end=$(date +%s%N)
    [ "$rc" -eq 1 ] || { echo "FAIL: $what: exit status $rc, expected 1"; exit 1; }
    grep -q "^roadwise: $expect" <<<"$err" || { echo "FAIL: $what: no message '$expect' on stderr: $err"; exit 1; }
    echo "$what: exit 1 after $(((end - start) / 1000000)) ms: $(grep '^roadwise:' <<<"$err")"
}
check "no DISPLAY" "no display to show the game on" env -u DISPLAY
# A display number no X server listens on (none of the Xvfb tests uses it).
check "dead DISPLAY" "cannot open the display (DISPLAY=:7317)" env DISPLAY=:7317
echo "PASS"
