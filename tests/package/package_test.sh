#!/usr/bin/env bash
# The Debian packages as a distribution and a family get them:
#   - the contents and metadata of both packages (roadwise, arch any: the
#     program and what a desktop needs of it; roadwise-data, arch all,
#     Multi-Arch foreign: the data), the conffile, the dependencies;
#   - lintian --pedantic on the source and binary packages, hardening-check
#     on the program, the desktop entry, metainfo, icons and man page;
#   - a second build in another folder, later and under another umask,
#     compared byte for byte with the first;
#   - an install with apt, the installed game started from the desktop
#     entry's command under Xvfb until the menu is drawn (its window class is
#     the entry's StartupWMClass), the car level list opened with no
#     advertisement in between; the game once more in Japanese with
#     fontconfig not finding the Noto CJK fonts; a clean removal.
#
#   tests/package/package_test.sh [DIR]   (default: build/package, made by scripts/package)
#
# RW_STAND_IN_FONTS=DIR adds a folder of fonts to the run without the Noto CJK
# fonts (a Japanese font from another package, say), to see it stand in.
#
# Installs into the system: needs root or sudo. Removes the packages at the
# end (also on failure) when they were not installed before. Leaves its log,
# the second build and screenshots in $RW_PACKAGE_TEST_DIR (default
# /tmp/roadwise-package-test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(cd "${1:-$root/build/package}" 2>/dev/null && pwd) || { echo "FAIL: no package folder; make one with scripts/package"; exit 1; }
work=${RW_PACKAGE_TEST_DIR:-/tmp/roadwise-package-test}
rm -rf "$work"
mkdir -p "$work/tree" "$work/data-tree" "$work/elsewhere"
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
one() { # the one file matching a pattern in $dir
    local found=("$dir"/$1)
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "expected one $1 in $dir"
    echo "${found[0]}"
}
deb=$(one "roadwise_*_$(dpkg --print-architecture).deb")
data_deb=$(one "roadwise-data_*_all.deb")
changes=$(one "roadwise_*.changes")
version=$(dpkg-deb -f "$deb" Version)

# --- Contents and metadata -------------------------------------------------
paths() { dpkg-deb -c "$1" | awk '{print $NF}' | sed 's|^\./|/|'; }
paths "$deb" >"$work/contents.txt"
paths "$data_deb" >"$work/data-contents.txt"
for f in /usr/bin/roadwise /etc/roadwise/settings.json \
         /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/48x48/apps/$id.png \
         /usr/share/icons/hicolor/64x64/apps/$id.png /usr/share/icons/hicolor/128x128/apps/$id.png \
         /usr/share/icons/hicolor/256x256/apps/$id.png /usr/share/man/man6/roadwise.6.gz \
         /usr/share/doc/roadwise/copyright /usr/share/doc/roadwise/changelog.gz; do
    grep -qxF "$f" "$work/contents.txt" || fail "roadwise lacks $f"
done
for f in /usr/share/roadwise/settings.json /usr/share/roadwise/keys.json /usr/share/roadwise/scenes/menu.json \
         /usr/share/roadwise/scenes/splash.json /usr/share/roadwise/art/roadwise_icon.svg \
         /usr/share/roadwise/text/01-pt.json /usr/share/roadwise/text/14-co.json \
         /usr/share/roadwise/audio/clips.json /usr/share/roadwise/audio/music.ogg /usr/share/roadwise/audio/enped4.ogg \
         /usr/share/doc/roadwise-data/copyright; do
    grep -qxF "$f" "$work/data-contents.txt" || fail "roadwise-data lacks $f"
done
[ "$(grep -c '^/usr/share/roadwise/audio/.*\.ogg$' "$work/data-contents.txt")" -ge 182 ] || fail "roadwise-data lacks narration clips"
grep -qE '^/usr/share/roadwise/anim/.+' "$work/data-contents.txt" || fail "roadwise-data has no animations"
grep -q '^/usr/share/roadwise/' "$work/contents.txt" && fail "roadwise carries data that belongs in roadwise-data"
data_stray=$(grep -vE '^/$|^/usr/?$|^/usr/share/?$|^/usr/share/(roadwise|doc)(/|$)' "$work/data-contents.txt" || true)
[ -z "$data_stray" ] || fail "roadwise-data carries files outside /usr/share/roadwise: $data_stray"
stray=$(grep -vE '^/$|^/usr/?$|^/usr/(bin|share)(/|$)|^/etc/?$|^/etc/roadwise(/|$)' "$work/contents.txt" || true)
[ -z "$stray" ] || fail "files outside /usr/bin, /usr/share and /etc/roadwise: $stray"
grep -qE '(^|/)(rw_tests|roadwise-sim|rw_bench|rw_sfx|rw_narrate)$' "$work/contents.txt" "$work/data-contents.txt" && fail "test or build programs in a package"

field() { dpkg-deb -f "$1" "$2"; }
has() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
depends=$(field "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 librsvg2-2 libbox2d2 libfribidi0 libfontconfig1 \
         libstdc++6 libc6 fonts-noto-core "roadwise-data (= $version)"; do
    has "$depends" "$p" || fail "Depends lacks $p: $depends"
done
has "$depends" fonts-noto-cjk && fail "fonts-noto-cjk is a hard dependency: $depends"
has "$(field "$deb" Recommends)" fonts-noto-cjk || fail "fonts-noto-cjk is not recommended"
[ "$(field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "roadwise is not built for this architecture"
[ "$(field "$data_deb" Architecture)" = all ] || fail "roadwise-data is not Architecture: all"
[ "$(field "$data_deb" Multi-Arch)" = foreign ] || fail "roadwise-data is not Multi-Arch: foreign"
[ "$(field "$deb" Section)" = education ] || fail "roadwise is not in section education"
field "$deb" Homepage | grep -q '^https://' || fail "no https Homepage"
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles 2>/dev/null | grep -qx /etc/roadwise/settings.json ||
    fail "/etc/roadwise/settings.json is not a conffile"
echo "contents: roadwise $(wc -l <"$work/contents.txt") paths, roadwise-data $(wc -l <"$work/data-contents.txt") paths"
echo "sizes: roadwise $(field "$deb" Installed-Size) KiB, roadwise-data $(field "$data_deb" Installed-Size) KiB installed"
echo "Depends: $depends"
echo "Recommends: $(field "$deb" Recommends)"

# --- Lintian and hardening-check -------------------------------------------------
lintian_rc=0
lintian --pedantic --info --fail-on error,warning,info,pedantic "$changes" >"$work/lintian.txt" 2>&1 || lintian_rc=$?
grep -v "running with root privileges" "$work/lintian.txt" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian --pedantic finds problems in the packages"
overridden=$(cat "$root"/debian/*lintian-overrides "$root"/debian/source/lintian-overrides 2>/dev/null | grep -c '^[a-z]' || true)
echo "lintian --pedantic: clean (with $overridden tags overridden, each with its reason, in debian/)"

dpkg-deb -x "$deb" "$work/tree"
dpkg-deb -x "$data_deb" "$work/data-tree"
# Control-flow protection is compiled in (debian/rules), but a program shows
# it only when every object linked in carries it, and Debian 12's own C
# library start files (Scrt1.o, crti.o, crtn.o) do not: hardening-check
# cannot see it in any program linked on Debian 12, so it is not asked for.
hardening-check --nocfprotection "$work/tree/usr/bin/roadwise" >"$work/hardening.txt" 2>&1 ||
    { cat "$work/hardening.txt"; fail "hardening-check"; }
sed 's/^/  /' "$work/hardening.txt"

# The metadata as unpacked from the package: the desktop entry, the metainfo
# and the whole tree (launchable, icons) pass their validators.
desktop-file-validate "$work/tree/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$work/tree/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$work/tree" || fail "appstreamcli validate-tree"
for size in 48 64 128 256; do
    got=$(identify -format "%wx%h" "$work/tree/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done
wm_class=$(sed -n 's/^StartupWMClass=//p' "$work/tree/usr/share/applications/$id.desktop")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
# The man page is the game's own --help: every option for playing is in its
# OPTIONS section, and the testing options are not; it tells the keys, the
# environment, the exit status and the files.
zcat "$work/tree/usr/share/man/man6/roadwise.6.gz" >"$work/roadwise.6"
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$work/roadwise.6" >"$work/options.6"
man_opt() { grep -qF -- "\\fB$(printf '%s' "--$1" | sed 's/-/\\-/g')\\fR" "$2"; }
for opt in lang data-dir mute fullscreen windowed log renderer version help help-testing; do
    man_opt "$opt" "$work/options.6" || fail "the man page's OPTIONS lack --$opt"
done
for opt in ads scenes scene screenshot shot-scene shot-delay bench bench-frames log-ui; do
    man_opt "$opt" "$work/options.6" && fail "the testing option --$opt is in the man page's OPTIONS"
done
for section in KEYS ENVIRONMENT '"EXIT STATUS"' FILES; do
    grep -q "^\.SH $section" "$work/roadwise.6" || fail "the man page has no $section section"
done
for word in F11 Escape Tab Space controller LANGUAGE LC_ALL XDG_DATA_HOME /etc/roadwise/settings.json; do
    grep -q -- "$word" "$work/roadwise.6" || fail "the man page never mentions $word"
done
echo "validators: desktop entry, metainfo, icons, man page (OPTIONS, KEYS, ENVIRONMENT, EXIT STATUS, FILES)"

# --- Reproducible: the same packages from another folder, later, another umask
second=$work/second-build
echo "reproducibility: building again in $second with umask 0077"
(umask 0077 && RW_PACKAGE_DIR=$second "$root/scripts/package" >"$work/second-build.log" 2>&1) ||
    { tail -n 20 "$work/second-build.log"; fail "the second build failed"; }
for first in "$dir"/*.deb; do
    name=$(basename "$first")
    [ -f "$second/$name" ] || fail "the second build made no $name"
    if ! cmp -s "$first" "$second/$name"; then
        # What differs: file modes, owners and times, then file contents.
        diff <(dpkg-deb --fsys-tarfile "$first" | tar -tvf -) \
             <(dpkg-deb --fsys-tarfile "$second/$name" | tar -tvf -) | head -n 10 || true
        diff <(dpkg-deb -I "$first" md5sums) <(dpkg-deb -I "$second/$name" md5sums) | head -n 10 || true
        fail "$name differs between the two builds"
    fi
    echo "  $name: identical, sha256 $(sha256sum "$first" | cut -c1-16)..."
done

# --- Install ---------------------------------------------------------------
was_installed=false
dpkg-query -W -f='${Status}' roadwise 2>/dev/null | grep -q "install ok installed" && was_installed=true
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    $was_installed || apt_get purge roadwise roadwise-data >/dev/null 2>&1 || true
}
trap cleanup EXIT
apt_get install --reinstall "$deb" "$data_deb" >"$work/apt-install.log" 2>&1 || { tail -n 20 "$work/apt-install.log"; fail "apt-get install"; }
[ "$(command -v roadwise)" = /usr/bin/roadwise ] || fail "roadwise is not /usr/bin/roadwise on PATH"
desktop-file-validate /usr/share/applications/$id.desktop || fail "desktop-file-validate on the installed entry"
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml || fail "appstreamcli validate on the installed metainfo"
roadwise --help | grep -q -- "--help-testing" || fail "the installed game's --help"
roadwise --help-testing | grep -q -- "--ads MODE" || fail "the installed game's --help-testing"
dpkg-query -W -f='${Conffiles}\n' roadwise | grep -q /etc/roadwise/settings.json || fail "the conffile is not registered"
if command -v man >/dev/null; then man -w roadwise >/dev/null 2>&1 || fail "man roadwise finds no page"; fi
echo "installed"

# --- Start it as the desktop entry does, under Xvfb -----------------------------
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop)
[ "$exec_line" = roadwise ] || fail "unexpected Exec=$exec_line"
cat >"$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Runs inside xvfb-run: start, wait for the menu, open the car level list;
# then the menu in Japanese with fontconfig not finding the Noto CJK fonts.
set -euo pipefail
work=$1
wm_class=$2
log=$work/game.log
cd "$work/elsewhere"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
wait_for() {
    local waited=0
    until grep -qE "$1" "$3" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { echo "the game exited while waiting for: $1"; exit 1; }
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $(($2 * 10)) ] || { echo "no '$1' within $2 s"; exit 1; }
    done
}
roadwise --data-dir "$work/data" --log "$log" --log-ui &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wait_for "^window: 'menu' first drawn" 60 "$log"
sleep 0.5
import -window root "$work/menu.png"
xdotool search --class "^$wm_class\$" >/dev/null || { echo "no window of class $wm_class"; exit 1; }
read -r x y < <(grep -E "^ui: button .* does .*carregatela\.telalistacarro" "$log" | tail -n 1 |
                sed -E 's/.* at window ([0-9]+),([0-9]+) .*/\1 \2/')
win=$(xdotool search --name '^roadwise$' | head -n 1)
xdotool mousemove --window "$win" "$x" "$y" click 1
wait_for "^window: 'telacarro' first drawn" 15 "$log"
sleep 0.3
import -window root "$work/list.png"
kill -TERM "$pid"
wait "$pid"

# Japanese (language 5) with the system's fontconfig set-up less the Noto
# CJK fonts, as if fonts-noto-cjk were not installed.
mkdir -p "$work/ja-data" "$work/fc-cache"
printf '{"version": 1, "entries": {"linguaa": {"float": 5.0}, "pegoulingua": {"int": 2}}}\n' >"$work/ja-data/progress.json"
cat >"$work/fonts-without-cjk.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  ${RW_STAND_IN_FONTS:+<dir>$RW_STAND_IN_FONTS</dir>}
  <selectfont><rejectfont><glob>/usr/share/fonts/opentype/noto/Noto*CJK*</glob></rejectfont></selectfont>
  <cachedir>$work/fc-cache</cachedir>
</fontconfig>
CONF
FONTCONFIG_FILE=$work/fonts-without-cjk.conf roadwise --data-dir "$work/ja-data" --log "$work/ja.log" --scene menu &
pid=$!
wait_for "^window: 'menu' first drawn" 60 "$work/ja.log"
sleep 0.5
import -window root "$work/menu-ja-without-cjk.png"
kill -TERM "$pid"
wait "$pid"
trap - EXIT
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$work/run.sh" "$work" "$wm_class" ||
    fail "the installed game did not reach the car level list"
grep -qx "assets: /usr/share/roadwise" "$log" || fail "the installed game did not use its own data: $(grep '^assets:' "$log")"
grep -q "^audio: clip .* cannot be played\|no clip manifest" "$log" && fail "the installed sounds are missing"
grep -q "^ads: interstitial card shown" "$log" && fail "an advertisement card was shown"
grep -q "^settings:" "$log" && fail "the installed settings are refused: $(grep '^settings:' "$log")"
[ -f "$work/data/progress.json" ] || fail "no progress file in the data dir"
n=$(convert "$work/menu.png" -format "%k" info:)
[ "$n" -gt 40 ] || fail "the menu screenshot has only $n colours: blank"
echo "started: menu drawn ($n colours), window class $wm_class, car level list opened with no advertisement"
ja_line=$(grep "^text: no Noto Sans CJK JP font" "$work/ja.log") || fail "no log line for the missing Japanese font: $(grep '^text:' "$work/ja.log")"
echo "without the Noto CJK fonts: $ja_line"
echo "  (screenshot: $work/menu-ja-without-cjk.png)"

# --- Remove ----------------------------------------------------------------
if ! $was_installed; then
    apt_get purge roadwise roadwise-data >"$work/apt-remove.log" 2>&1 || fail "apt-get purge"
    for f in /usr/bin/roadwise /usr/share/roadwise /etc/roadwise /usr/share/applications/$id.desktop \
             /usr/share/metainfo/$id.metainfo.xml; do
        [ ! -e "$f" ] || fail "still there after removal: $f"
    done
    [ -f "$work/data/progress.json" ] || fail "removing the game removed the child's progress"
    echo "removed"
fi
trap - EXIT
echo "PASS"
