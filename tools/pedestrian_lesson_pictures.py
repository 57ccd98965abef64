#!/usr/bin/env python3
"""Draws the pictures of the four pedestrian lessons from the pedestrian
levels' own art, seen from above as the levels are, with the same buttons:
assets/art/lesson_aprendapedestre1.svg ... 4.svg. Run it again after changing
the level art."""
import re
from pathlib import Path

ART = Path(__file__).resolve().parent.parent / "assets" / "art"
W, H = 520, 260


def place(name, x, y, w, h, extra=""):
    """The picture `name` stretched into the box (x, y, w, h) of the lesson picture."""
    text = (ART / f"{name}.svg").read_text()
    m = re.search(r'<svg[^>]*viewBox="([^"]+)"[^>]*>(.*)</svg>', text, re.S)
    inner = re.sub(r'id="(\w+)"', lambda k: f'id="{name}_{k.group(1)}"', m.group(2))
    inner = re.sub(r'url\(#(\w+)\)', lambda k: f'url(#{name}_{k.group(1)})', inner)
    return (f'<svg x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" viewBox="{m.group(1)}" '
            f'preserveAspectRatio="none"{extra}>{inner}</svg>')


def picture(parts):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<clipPath id="c"><rect width="{W}" height="{H}" rx="18"/></clipPath>'
            f'<g clip-path="url(#c)">{"".join(parts)}</g></svg>\n')


def grass():
    return [place("bg_grass", 0, 0, W, H)]


def crossing():
    """A street across the pavement, its zebra and the yellow waiting line."""
    return grass() + [
        place("ped_pavement", 0, 100, W, 70),
        place("ped_street", 150, 0, 80, H), place("ped_zebra", 150, 100, 80, 70),
        place("ped_wait_line", 262, 100, 18, 70),
    ]


# 1: the pedestrian light: wait at the yellow line for the green walking figure
light = crossing() + [
    place("ped_light_green", 236, 40, 28, 56), place("ped_light_green", 236, 174, 28, 56),
    place("car_side_red", 160, 10, 34, 54),
    place("ped_walk1", 282, 88, 36, 72),
    place("btn_walk", 400, 180, 105, 75),
]
# 2: look both ways: at the line the two look buttons beside the child, one ring full
look = crossing() + [
    place("car_side_blue", 160, 6, 34, 54),
    place("ped_look_up", 282, 88, 36, 72),
    place("btn_look_up_done", 276, 12, 72, 72), place("look_ring_8", 276, 12, 72, 72),
    place("btn_look_down", 276, 178, 72, 72), place("look_ring_3", 276, 178, 72, 72),
]
# 3: the footbridge over a busy street, and the button that goes up
bridge = grass() + [
    place("ped_pavement", 0, 190, W, 45),
    place("ped_street", 200, 0, 86, H),
    place("car_side_red", 212, 20, 34, 54), place("truck_top", 240, 130, 38, 80),
    place("ped_footbridge", 140, 100, 206, 103),
    place("ped_walk_up1", 350, 150, 30, 60),
    place("btn_go_up", 392, 40, 120, 46),
]
# 4: the crosswalk: cross on the zebra, not beside it
zebra = grass() + [
    place("ped_buildings", 0, 0, W, 46),
    place("ped_pavement", 0, 46, W, 36),
    place("ped_road", 0, 82, W, 92), place("ped_zebra_across", 200, 82, 74, 92),
    place("ped_pavement", 0, 174, W, 36),
    place("ped_buildings", 0, 210, W, 50),
    place("car_side_blue", 60, 104, 34, 54, ' transform="rotate(90 77 131)"'),
    place("ped_walk_down1", 220, 36, 30, 60),
    place("btn_go_down", 380, 214, 120, 46),
]
for k, parts in enumerate((light, look, bridge, zebra), start=1):
    (ART / f"lesson_aprendapedestre{k}.svg").write_text(picture(parts))
