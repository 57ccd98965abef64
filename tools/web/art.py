#!/usr/bin/env python3
"""Rasterises the SVG art for the browser build with librsvg's rsvg-convert.

Each picture is made at the largest size the scenes draw it at (design pixels,
from `roadwise-sim --art-sizes`) as NAME.png and at twice that as NAME@2x.png
for dense screens. A picture no scene names directly (one a script swaps in)
is made at its own size. Sizes are rounded up and capped per side.

    art.py SIZES.json ART_DIR OUT_DIR
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

MAX_SIDE = 4096


def own_size(svg_path):
    with open(svg_path, encoding="utf-8") as f:
        head = f.read(4096)
    tag = re.search(r"<svg\b[^>]*>", head, re.S)
    if tag:
        w = re.search(r'\bwidth="([\d.]+)(px)?"', tag.group(0))
        h = re.search(r'\bheight="([\d.]+)(px)?"', tag.group(0))
        if w and h:
            return float(w.group(1)), float(h.group(1))
        vb = re.search(r'viewBox="[\d.\-]+[ ,]+[\d.\-]+[ ,]+([\d.]+)[ ,]+([\d.]+)"', tag.group(0))
        if vb:
            return float(vb.group(1)), float(vb.group(2))
    return 100.0, 100.0


def fit(w, h, scale):
    w, h = max(1, round(w * scale)), max(1, round(h * scale))
    k = min(1.0, MAX_SIDE / max(w, h))
    return max(1, int(w * k)), max(1, int(h * k))


def render(svg, w, h, out):
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", out, svg], check=True)
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sizes_file, art_dir, out_dir = sys.argv[1:]
    with open(sizes_file, encoding="utf-8") as f:
        sizes = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    jobs = []
    for name in sorted(n[:-4] for n in os.listdir(art_dir) if n.endswith(".svg")):
        svg = os.path.join(art_dir, name + ".svg")
        w, h = sizes.get(name) or own_size(svg)
        for scale, suffix in ((1, ""), (2, "@2x")):
            pw, ph = fit(w, h, scale)
            jobs.append((svg, pw, ph, os.path.join(out_dir, name + suffix + ".png")))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for f in [pool.submit(render, *j) for j in jobs]:
            f.result()
    print(f"art: {len(jobs)} pictures in {out_dir}")


if __name__ == "__main__":
    main()
