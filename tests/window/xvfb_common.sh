# Shared by the Xvfb tests: sourced as `. xvfb_common.sh "$0" "$@"`. Run as
# SCRIPT ROADWISE_BINARY WORK_DIR, the test starts itself again inside
# xvfb-run; inside it sets bin, work and log (the game's log in WORK_DIR), and
# gives fail MESSAGE, wait_for PATTERN SECONDS (waits for a line of the log
# matching the grep -E pattern while the game, $pid, runs) and quit_and_pass.
if [ "${2:-}" != "--inner" ]; then
    rm -rf "$3"
    mkdir -p "$3"
    exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" bash "$1" --inner "$2" "$3"
fi
bin=$3
work=$4
log=$work/game.log
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

fail() {
    echo "FAIL: $*"
    echo "--- last lines of the game's log ($log):"
    tail -n 30 "$log" 2>/dev/null || true
    exit 1
}

wait_for() {
    local pattern=$1 limit=$2 waited=0
    until grep -qE "$pattern" "$log" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || fail "the game exited while waiting for: $pattern"
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $((limit * 10)) ] || fail "no '$pattern' within ${limit}s"
    done
}

# Ends the test: the game quits cleanly on SIGTERM.
quit_and_pass() {
    kill -TERM "$pid"
    local rc=0
    wait "$pid" || rc=$?
    trap - EXIT
    [ "$rc" -eq 0 ] || fail "the game exited with $rc on SIGTERM"
    echo "PASS"
}
