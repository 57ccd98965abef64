#!/usr/bin/python3
"""Subsets the game's Noto fonts to the characters its texts use, for the
browser build (Debian's fonttools; run by Debian's python3, which has it).

Every string in the text files and scenes, plus printable ASCII, makes the
character set; shaping features are kept whole, so Arabic joins and
Devanagari conjuncts still form. The CJK collection keeps its first three
faces (Japanese, Korean, Simplified Chinese) in their order, as the game
opens them by index. Files keep their names and folders under OUT_DIR.

    fonts.py ASSETS_DIR OUT_DIR FONT_FILE ...
"""
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

CJK_FACES = 3


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def characters(assets):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in ("text", "scenes"):
        for root, _, files in os.walk(os.path.join(assets, folder)):
            for name in files:
                if name.endswith(".json"):
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        for s in strings(json.load(f)):
                            chars.update(s)
    return {ord(c) for c in chars}


def subsetted(path, number, unicodes):
    font = TTFont(path, fontNumber=number, lazy=False)
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.font_number = number
    s = subset.Subsetter(opts)
    s.populate(unicodes=unicodes)
    s.subset(font)
    return font


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    assets, out_dir, *fonts = sys.argv[1:]
    unicodes = characters(assets)
    for path in fonts:
        out = os.path.join(out_dir, path.lstrip("/"))
        os.makedirs(os.path.dirname(out), exist_ok=True)
        if path.endswith(".ttc"):
            coll = TTCollection()
            coll.fonts = [subsetted(path, i, unicodes) for i in range(CJK_FACES)]
            coll.save(out, shareTables=False)
        else:
            subsetted(path, 0, unicodes).save(out)
        print(f"fonts: {out} {os.path.getsize(out) // 1024} KB ({os.path.getsize(path) // 1024} KB whole)")


if __name__ == "__main__":
    main()
