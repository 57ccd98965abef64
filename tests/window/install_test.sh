#!/usr/bin/env bash
# cmake --install puts the game, its data, the desktop entry, icons, metainfo
# and man page under a prefix, and the installed binary runs from anywhere on
# the data beside it (PREFIX/share/roadwise), not on the build or source tree.
#
#   install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work/elsewhere"

fail() {
    echo "FAIL: $*"
    [ -f "$work/game.log" ] && tail -n 20 "$work/game.log"
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
for f in bin/roadwise share/roadwise/scenes/menu.json share/roadwise/art/btn_plain.svg share/roadwise/anim \
         share/roadwise/text/01-pt.json share/roadwise/keys.json share/roadwise/audio/clips.json share/roadwise/audio/music.ogg \
         share/applications/org.roadwise.roadwise.desktop share/icons/hicolor/scalable/apps/org.roadwise.roadwise.svg \
         share/icons/hicolor/256x256/apps/org.roadwise.roadwise.png share/metainfo/org.roadwise.roadwise.metainfo.xml \
         share/man/man6/roadwise.6.gz etc/roadwise/settings.json; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -q "^Exec=roadwise$" "$prefix/share/applications/org.roadwise.roadwise.desktop" || fail "the desktop entry does not start roadwise"

# The parent's settings file is read over the shipped one: a key it gets
# wrong is named in the log with that file.
printf '{"web_address": "http://not-https.example.org/"}\n' >"$prefix/etc/roadwise/settings.json"

cd "$work/elsewhere"
SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$prefix/bin/roadwise" --data-dir "$work/data" --scene menu --screenshot "$work/menu.png" --shot-delay 0.3 \
    --log "$work/game.log" || fail "the installed game exited with $?"
grep -qx "assets: $prefix/share/roadwise" "$work/game.log" || fail "the installed game did not use its own data: $(grep '^assets:' "$work/game.log")"
grep -q "^scene: menu" "$work/game.log" || fail "the menu did not open"
grep -qF "settings: \"$prefix/etc/roadwise/settings.json\": \"web_address\"" "$work/game.log" ||
    fail "the installed game did not read $prefix/etc/roadwise/settings.json"
grep -q "^audio: clip .* cannot be played\|no clip manifest" "$work/game.log" && fail "the installed sounds are missing"
[ -s "$work/menu.png" ] || fail "no screenshot"
echo "PASS"
