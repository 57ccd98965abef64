#!/usr/bin/env python3
"""Draws the small pictures of the colouring chooser from the pictures
themselves: every paintable region of canvasN in assets/scenes/colorir.json,
with its shape, place, size and scene colour, into
assets/art/colouring_thumb_<name>.svg. Run it again after changing a picture."""
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
NAMES = ["traffic_light", "car", "stop_sign", "bus", "bicycle", "crosswalk", "pedestrian_light",
         "ambulance", "house", "truck", "bump_sign", "cone", "motorbike", "school"]
PAD = 16


def shape(sprite):
    text = (ROOT / "assets" / "art" / f"{sprite}.svg").read_text()
    m = re.search(r'<svg[^>]*viewBox="([^"]+)"[^>]*>(.*)</svg>', text, re.S)
    if not m:
        sys.exit(f"{sprite}.svg: no viewBox")
    # thicker outlines, so they read at a quarter of the size
    inner = re.sub(r'stroke-width="4"', 'stroke-width="9"', m.group(2))
    return m.group(1), inner


def tint(inner, color):
    r, g, b = (round(255 * c) for c in color[:3])
    # the regions are white shapes tinted by their colour
    return inner.replace("#ffffff", f"#{r:02x}{g:02x}{b:02x}")


def thumb(canvas):
    parts, xs, ys = [], [], []
    for region in canvas.get("children", []):
        comps = {c["type"]: c for c in region.get("components", [])}
        if "dotcontrol" not in comps:
            continue
        w, h = comps["Rect"]["size"]
        x, y = region.get("position", [0, 0])
        view, inner = shape(comps["Image"]["sprite"])
        inner = tint(inner, comps["Image"].get("color", [1, 1, 1, 1]))
        parts.append(f'<svg x="{x - w / 2:g}" y="{y - h / 2:g}" width="{w:g}" height="{h:g}" '
                     f'viewBox="{view}" preserveAspectRatio="none" overflow="visible">{inner}</svg>')
        xs += [x - w / 2, x + w / 2]
        ys += [y - h / 2, y + h / 2]
    x0, y0 = min(xs) - PAD, min(ys) - PAD
    w, h = max(xs) - min(xs) + 2 * PAD, max(ys) - min(ys) + 2 * PAD
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
            f'viewBox="{x0:g} {y0:g} {w:g} {h:g}">{"".join(parts)}</svg>\n')


def main():
    scene = json.loads((ROOT / "assets" / "scenes" / "colorir.json").read_text())
    ui = next(o for o in scene["objects"] if o.get("name") == "ui")
    for k, name in enumerate(NAMES, start=1):
        canvas = next(c for c in ui["children"] if c.get("name") == f"canvas{k}")
        (ROOT / "assets" / "art" / f"colouring_thumb_{name}.svg").write_text(thumb(canvas))


if __name__ == "__main__":
    main()
