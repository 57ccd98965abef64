#!/usr/bin/env bash
# The Debian package as a family gets it: its contents and metadata, an
# install with apt, the installed game started from the desktop entry's
# command under Xvfb until the menu is drawn, the car level list opening with
# no advertisement in between, and a clean removal.
#
#   tests/package/package_test.sh [DEB]     (default: build/package/roadwise_*.deb)
#
# Installs into the system: needs root or sudo. Removes the package at the end
# (also on failure) when it was not installed before. Leaves its log and
# screenshots in $RW_PACKAGE_TEST_DIR (default /tmp/roadwise-package-test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=${1:-$(ls "$root"/build/package/roadwise_*.deb 2>/dev/null | head -n 1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "FAIL: no package; make one with scripts/package"; exit 1; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
work=${RW_PACKAGE_TEST_DIR:-/tmp/roadwise-package-test}
rm -rf "$work"
mkdir -p "$work/tree" "$work/elsewhere"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
id=org.roadwise.roadwise
log=$work/game.log

fail() {
    echo "FAIL: $*"
    [ -f "$log" ] && { echo "--- last lines of the game's log ($log):"; tail -n 20 "$log"; }
    exit 1
}

# --- Contents and metadata -------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents.txt"
for f in /usr/bin/roadwise /usr/share/roadwise/settings.json /usr/share/roadwise/scenes/menu.json \
         /usr/share/roadwise/scenes/splash.json /usr/share/roadwise/art/roadwise_icon.svg \
         /usr/share/roadwise/text/01-pt.json /usr/share/roadwise/text/14-co.json \
         /usr/share/roadwise/audio/clips.json /usr/share/roadwise/audio/music.ogg /usr/share/roadwise/audio/enped4.ogg \
         /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/48x48/apps/$id.png \
         /usr/share/icons/hicolor/64x64/apps/$id.png /usr/share/icons/hicolor/128x128/apps/$id.png \
         /usr/share/icons/hicolor/256x256/apps/$id.png /usr/share/man/man6/roadwise.6.gz \
         /usr/share/doc/roadwise/copyright /usr/share/doc/roadwise/changelog.gz; do
    grep -qxF "$f" "$work/contents.txt" || fail "the package lacks $f"
done
[ "$(grep -c '^/usr/share/roadwise/audio/.*\.ogg$' "$work/contents.txt")" -ge 182 ] || fail "the package lacks narration clips"
grep -qE '^/usr/share/roadwise/anim/.+' "$work/contents.txt" || fail "the package has no animations"
stray=$(grep -vE '^/usr/?$|^/usr/(bin|share)(/|$)' "$work/contents.txt" || true)
[ -z "$stray" ] || fail "files outside /usr/bin and /usr/share: $stray"
grep -qE '(^|/)(rw_tests|roadwise-sim|rw_bench)$' "$work/contents.txt" && fail "test programs in the package"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 librsvg2-2 libbox2d2 libfribidi0 libstdc++6 libc6 \
         fonts-noto-core fonts-noto-cjk; do
    [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = roadwise ] || fail "the package is not named roadwise"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "the package is not in section education"
dpkg-deb -f "$deb" Homepage | grep -q '^https://' || fail "no https Homepage"
echo "contents: $(wc -l <"$work/contents.txt") paths; Depends: $depends"

lintian_rc=0
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || lintian_rc=$?
grep -v "running with root privileges" "$work/lintian.txt" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian finds errors or warnings in the package"

# The metadata as unpacked from the package: the desktop entry, the metainfo
# and the whole tree (launchable, icons) pass their validators.
dpkg-deb -x "$deb" "$work/tree"
desktop-file-validate "$work/tree/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$work/tree/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$work/tree" || fail "appstreamcli validate-tree"
for size in 48 64 128 256; do
    got=$(identify -format "%wx%h" "$work/tree/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done
# The man page is the game's own --help: every option is in it.
zcat "$work/tree/usr/share/man/man6/roadwise.6.gz" >"$work/roadwise.6"
for opt in lang data-dir mute fullscreen windowed log version help ads scene screenshot; do
    grep -qF -- "\\fB$(printf '%s' "--$opt" | sed 's/-/\\-/g')\\fR" "$work/roadwise.6" || fail "the man page lacks --$opt"
done
grep -q '^\.SH FILES' "$work/roadwise.6" || fail "the man page has no FILES section"

# --- Install ---------------------------------------------------------------
was_installed=false
dpkg-query -W -f='${Status}' roadwise 2>/dev/null | grep -q "install ok installed" && was_installed=true
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    $was_installed || apt_get purge roadwise >/dev/null 2>&1 || true
}
trap cleanup EXIT
apt_get install --reinstall "$deb" >"$work/apt-install.log" 2>&1 || { tail -n 20 "$work/apt-install.log"; fail "apt-get install"; }
[ "$(command -v roadwise)" = /usr/bin/roadwise ] || fail "roadwise is not /usr/bin/roadwise on PATH"
desktop-file-validate /usr/share/applications/$id.desktop || fail "desktop-file-validate on the installed entry"
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml || fail "appstreamcli validate on the installed metainfo"
roadwise --help | grep -q -- "--ads MODE .*" || fail "the installed game's --help"
if command -v man >/dev/null; then man -w roadwise >/dev/null 2>&1 || fail "man roadwise finds no page"; fi
echo "installed"

# --- Start it as the desktop entry does, under Xvfb -----------------------------
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop)
[ "$exec_line" = roadwise ] || fail "unexpected Exec=$exec_line"
cat >"$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Runs inside xvfb-run: start, wait for the menu, open the car level list.
set -euo pipefail
work=$1
log=$work/game.log
cd "$work/elsewhere"
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy roadwise --data-dir "$work/data" --log "$log" --log-ui &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wait_for() {
    local waited=0
    until grep -qE "$1" "$log" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { echo "the game exited while waiting for: $1"; exit 1; }
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $(($2 * 10)) ] || { echo "no '$1' within $2 s"; exit 1; }
    done
}
wait_for "^window: 'menu' first drawn" 60
sleep 0.5
import -window root "$work/menu.png"
read -r x y < <(grep -E "^ui: button .* does .*carregatela\.telalistacarro" "$log" | tail -n 1 |
                sed -E 's/.* at window ([0-9]+),([0-9]+) .*/\1 \2/')
win=$(xdotool search --name '^roadwise$' | head -n 1)
xdotool mousemove --window "$win" "$x" "$y" click 1
wait_for "^window: 'telacarro' first drawn" 15
sleep 0.3
import -window root "$work/list.png"
kill -TERM "$pid"
wait "$pid"
trap - EXIT
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$work/run.sh" "$work" || fail "the installed game did not reach the car level list"
grep -qx "assets: /usr/share/roadwise" "$log" || fail "the installed game did not use its own data: $(grep '^assets:' "$log")"
grep -q "^audio: clip .* cannot be played\|no clip manifest" "$log" && fail "the installed sounds are missing"
grep -q "^ads: interstitial card shown" "$log" && fail "an advertisement card was shown"
[ -f "$work/data/progress.json" ] || fail "no progress file in the data dir"
n=$(convert "$work/menu.png" -format "%k" info:)
[ "$n" -gt 40 ] || fail "the menu screenshot has only $n colours: blank"
echo "started: menu drawn ($n colours), car level list opened with no advertisement"

# --- Remove ----------------------------------------------------------------
if ! $was_installed; then
    apt_get purge roadwise >"$work/apt-remove.log" 2>&1 || fail "apt-get purge"
    for f in /usr/bin/roadwise /usr/share/roadwise /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml; do
        [ ! -e "$f" ] || fail "still there after removal: $f"
    done
    [ -f "$work/data/progress.json" ] || fail "removing the game removed the child's progress"
    echo "removed"
fi
trap - EXIT
echo "PASS"
