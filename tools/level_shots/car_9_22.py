#!/usr/bin/env python3
"""Screenshots of car levels 9 to 22 at four moments, in English and Arabic.
Run from the top of the tree: tools/level_shots/car_9_22.py [OUT [LEVEL ...]]"""
import os, subprocess, sys, tempfile
SIM = os.environ.get("SIM", "build/roadwise-sim")
OUT = sys.argv[1] if len(sys.argv) > 1 else "docs/screenshots/levels"
TMP = tempfile.mkdtemp()
only = [int(a) for a in sys.argv[2:]]
LANGS = {"en": 2, "ar": 11}
def kind(n):
    if 9 <= n <= 13: return "lombada"
    if n in (14, 15): return "cone"
    if n in (16, 17): return "contra"
    if 18 <= n <= 20: return "emer"
    return "rota"
BUMPS = {9: ["b", "b"], 10: ["b", "b", "b"], 11: ["z"], 12: ["z", "b", "z"], 13: ["z", "b", "b"]}
WRONG = {16: ["UP", "LOW"], 17: ["UP", "LOW", "UP", "LOW"]}
def play(n, shots):
    """Obeying play; shots: dict moment->path; takes view and matters at the first subject."""
    k = kind(n); s = [f"open cena{n}", "frame"]
    if k == "lombada":
        nb = nz = 0
        for i, t in enumerate(BUMPS[n]):
            if t == "b":
                nb += 1; subj, past = f"@cenario/lombada{nb}", f"@cenario/lombada{nb}.x < -8.5"
                mid = f"@cenario/lombada{nb}.x < -5.2"
            else:
                nz += 1; subj, past = f"@cenario/placa20_{nz}", f"@cenario/fim20_{nz}.x < -7.5"
                mid = f"@cenario/placa20_{nz}.x < -3"
            s += [f"until {subj}.onscreen >= 0.999 within 40"]
            if i == 0: s += [f"shot {shots['view']}"]
            s += ["wait 1", "press @ui/andar", f"until {mid} within 40"]
            if i == 0: s += [f"shot {shots['matters']}"]
            s += [f"until {past} within 40", "release @ui/andar"]
        s += ["until colisaolombada.chegou == true within 60"]
        lose = [f"open cena{n}", "until colisaolombada.fim == true within 60"]
    elif k == "cone":
        z = 2 if n == 14 else 3
        for i in range(1, z + 1):
            s += [f"until @cenario/cones{i}.onscreen >= 0.999 within 40"]
            if i == 1: s += [f"shot {shots['view']}"]
            s += ["wait 1", "click @ui/faixa"]
            if i == 1: s += ["until @cenario/cones1.x < -4.5 within 20", f"shot {shots['matters']}"]
        s += ["until carrocone.chegou == true within 60"]
        lose = [f"open cena{n}", "until carrocone.fim == true within 60"]
    elif k == "contra":
        for i, w in enumerate(WRONG[n], start=1):
            btn = "cima" if w == "UP" else "baixo"
            s += [f"until @cenario/proibido{i}.onscreen >= 0.999 within 40"]
            if i == 1: s += [f"shot {shots['view']}"]
            s += [f"until carrocontra.parar{i} == true within 20", "wait 1"]
            if i == 1: s += [f"shot {shots['matters']}"]
            s += [f"click @ui/{btn}"]
        s += ["until carrocontra.chegou == true within 60"]
        lose = [f"open cena{n}", "until carrocontra.parar1 == true within 30", "wait 1", "click @ui/baixo",
                "until carrocontra.fim == true within 20"]
    elif k == "emer":
        s += ["press @ui/andar"]
        for i in range(1, n - 16):
            v = f"@cenario/obstaculos/o{i}"
            s += [f"until {v}.onscreen >= 0.999 within 40", f"until {v}.y <= 2.925 within 5"]
            if i == 1: s += [f"shot {shots['view']}"]
            s += ["wait 1", "release @ui/andar"]
            if i == 1: s += [f"until {v}.y < -1.6 within 10", f"shot {shots['matters']}"]
            s += [f"until @cenario/l{i}.Sprite.sprite == light_head_green within 10", "press @ui/andar"]
        s += ["until colisaoemer.chegou == true within 60"]
        lose = [f"open cena{n}", "press @ui/andar", "until colisaoemer.hitcount >= 2 within 60"]
    else:
        s += ["press @ui/andar"]
        for i in range(n - 19):
            v = f"@cenario/obstaculos/o{i + 1}"
            s += [f"until @cenario/anel{i}.onscreen >= 0.999 within 40"]
            if i == 0: s += [f"shot {shots['view']}"]
            s += ["wait 1", "release @ui/andar"]
            if i == 0: s += [f"until {v}.y < -1.5 within 10", f"shot {shots['matters']}"]
            s += [f"until {v}.y < -3.3 within 10", "wait 0.5", "press @ui/andar"]
        s += ["until colisaoemerrota.chegou == true within 60"]
        lose = [f"open cena{n}", "press @ui/andar", "until colisaoemerrota.hitcount >= 2 within 60"]
    s += ["wait 1.5", f"shot {shots['win']}"]
    s += lose + ["until @resultados/painelperdeu.shown == true within 3", "wait 0.3", f"shot {shots['loss']}"]
    return s
for n in (only or range(9, 23)):
    for lang, num in LANGS.items():
        raw = {m: f"{TMP}/raw-{n}-{lang}-{m}.png" for m in ("view", "matters", "win", "loss")}
        lines = ["pref.set levell int 22", f"pref.set linguaa float {num}"] + play(n, raw)
        r = subprocess.run([SIM], input="\n".join(lines) + "\n", capture_output=True, text=True)
        bad = [l for l in r.stdout.splitlines() if l.startswith(("FAIL", "error"))]
        if r.returncode or bad: print(n, lang, r.returncode, bad)
        for m, p in raw.items():
            dst = os.path.join(OUT, f"cena{n}-{lang}-{m}.png")
            subprocess.run(["convert", p, "-resize", "640x360", "-colors", "64", "PNG8:" + dst], check=True)
            os.remove(p)
