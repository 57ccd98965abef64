#!/usr/bin/env python3
"""Lays out the browser build's data and page (run by scripts/web).

STAGE gets the files the game reads, at the paths it reads them:
/roadwise/{scenes,anim,text,settings.json,keys.json} from the assets,
/roadwise/art (the PNGs of tools/web/art.py), /roadwise/audio (the sound
effects, the music and clips.json), and the subset fonts at their Debian
paths. What is spoken stays out of the pack: SITE/narration/N.bin holds
language N's clips (lessons, ending, spoken captions; the prefixes are the
build's, cmake/assets.cmake) one after another and N.json their names and
places, so a language is fetched, in one piece, when it is first shown. The page's files are copied, and
sw.js is given the list of files to keep offline and a version made from
their contents.

    site.py stage ROOT BUILD_AUDIO ART_PNGS FONTS STAGE SITE
    site.py page ROOT SITE
"""
import hashlib
import json
import os
import re
import shutil
import sys


def prefixes(root):
    text = open(os.path.join(root, "cmake", "assets.cmake"), encoding="utf-8").read()
    return re.search(r"set\(RW_NARRATION_PREFIXES ([^)]*)\)", text).group(1).split()


def stage(root, audio, art, fonts, out, site):
    shutil.rmtree(out, ignore_errors=True)
    game = os.path.join(out, "roadwise")
    assets = os.path.join(root, "assets")
    for d in ("scenes", "anim", "text"):
        shutil.copytree(os.path.join(assets, d), os.path.join(game, d))
    for f in ("settings.json", "keys.json"):
        shutil.copy(os.path.join(assets, f), game)
    shutil.copytree(art, os.path.join(game, "art"))
    shutil.copytree(fonts, out, dirs_exist_ok=True)

    langs = prefixes(root)
    with open(os.path.join(audio, "clips.json"), encoding="utf-8") as f:
        clips = json.load(f)
    spoken = {n: set() for n in range(1, len(langs) + 1)}
    for name, clip in clips.items():
        for n, p in enumerate(langs, 1):
            if re.fullmatch(p + r"(\d|ped\d)|final" + p, name) or name.startswith(p + "_"):
                spoken[n].add(clip["file"])
    said = set().union(*spoken.values())
    in_pack = os.path.join(game, "audio")
    narration = os.path.join(site, "narration")
    os.makedirs(in_pack)
    shutil.rmtree(narration, ignore_errors=True)
    os.makedirs(narration)
    for f in os.listdir(audio):
        if f == "clips.json" or (f.endswith(".ogg") and f not in said):
            shutil.copy(os.path.join(audio, f), in_pack)
    # One file a language: its clips one after another, N.json their places.
    for n, files in spoken.items():
        index, offset = [], 0
        with open(os.path.join(narration, f"{n}.bin"), "wb") as out:
            for name in sorted(files):
                with open(os.path.join(audio, name), "rb") as f:
                    data = f.read()
                out.write(data)
                index.append([name, offset, len(data)])
                offset += len(data)
        with open(os.path.join(narration, f"{n}.json"), "w", encoding="utf-8") as f:
            json.dump(index, f)
    print(f"site: {len(said)} spoken clips in {len(langs)} languages, each fetched when first shown")


def page(root, site):
    src = os.path.join(root, "src", "platform", "web", "page")
    for f in os.listdir(src):
        if f != "sw.js":
            shutil.copy(os.path.join(src, f), site)
    keep, digest = [], hashlib.sha256()
    for f in sorted(os.listdir(site)):
        path = os.path.join(site, f)
        if os.path.isfile(path) and f != "sw.js":
            keep.append(f)
            with open(path, "rb") as fh:
                digest.update(f.encode() + b"\0" + fh.read())
    sw = open(os.path.join(src, "sw.js"), encoding="utf-8").read()
    sw = sw.replace("@VERSION@", "roadwise-" + digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + keep))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "stage" and len(sys.argv) == 8:
        stage(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "page":
        page(*sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
