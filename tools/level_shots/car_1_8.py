#!/usr/bin/env python3
"""Screenshots of car levels 1 to 8 at four moments, in English and Arabic.
Run from the top of the tree: tools/level_shots/car_1_8.py [OUT [LEVEL ...]]
The win is the play of tests/car/levels/cenaN.scn that reacts 0.5 s after seeing."""
import os, subprocess, sys, tempfile
SIM = os.environ.get("SIM", "build/roadwise-sim")
OUT = sys.argv[1] if len(sys.argv) > 1 else "docs/screenshots/levels"
only = [int(a) for a in sys.argv[2:]]
TMP = tempfile.mkdtemp()
G = "colisao.semaforo1.sprite == light_head_green"
# the subject, and what is on the road when it matters for an obeying child
L = {1: ("@cenario/placa_pare", "@cenario/obstaculos/o1.y < -1.5"),
     2: ("@cenario/placa_pare", "@cenario/obstaculos/o3.y < -1.5"),
     3: ("@cenario/obstaculos/o2", "@cenario/obstaculos/o2.y > -2"),
     4: ("@cenario/obstaculos/o2", "@cenario/obstaculos/o2.y < -1.5"),
     5: ("@cenario/l1", "@cenario/obstaculos/o1.y < -1.5"),
     6: ("@cenario/l1", "@cenario/obstaculos/o1.y < -1.5"),
     7: ("@cenario/l1", "colisao.temposemaforo >= 3.5"),
     8: ("@cenario/l1", "@cenario/obstaculos/o3.y < -1.5")}
LANGS = {"en": 2, "ar": 11}
def win(n):
    t = open(f"tests/car/levels/cena{n}.scn").read().split("\n")
    i = t.index("# Reacting 0.5 s after seeing it.")
    j = next(k for k in range(i, len(t)) if t[k].startswith("until colisao.chegou"))
    return t[i + 1:j + 1]
for n in (only or L):
    subj, matters = L[n]
    for lang, num in LANGS.items():
        raw = {m: f"{TMP}/{m}.png" for m in ("view", "matters", "win", "loss")}
        s = [f"pref.set linguaa float {num}", "pref.set levell int 22", f"open cena{n}", "frame", "press @ui/andar",
             f"until {subj}.onscreen >= 0.999 within 30", f"shot {raw['view']}", "wait 1.5", "release @ui/andar",
             f"until {matters} within 20", f"shot {raw['matters']}"] + win(n) + [
             "wait 1", f"shot {raw['win']}", f"open cena{n}", "frame", "press @ui/andar",
             "until @resultados/painelperdeu.shown == true within 30", "wait 0.3", f"shot {raw['loss']}"]
        r = subprocess.run([SIM], input="\n".join(s) + "\n", capture_output=True, text=True)
        bad = [l for l in r.stdout.splitlines() if l.startswith(("FAIL", "error"))]
        if r.returncode or bad: print(n, lang, r.returncode, bad)
        for m, p in raw.items():
            subprocess.run(["convert", p, "-resize", "640x360", "-colors", "64",
                            "PNG8:" + os.path.join(OUT, f"cena{n}-{lang}-{m}.png")], check=True)
            os.remove(p)
