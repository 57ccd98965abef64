#!/bin/bash
# Pedestrian level screenshots: view, matters, win, loss in English and Arabic.
# Run from the top of the tree: tools/level_shots/pedestrian.sh
set -e
SIM=${SIM:-build/roadwise-sim}
OUT=${OUT:-docs/screenshots/levels}
T=$(mktemp -d)
shot() { # level lang moment scenario-body
  local n=$1 lang=$2 m=$3 body=$4 num
  case $lang in en) num=2;; ar) num=11;; de) num=12;; esac
  printf 'pref.set linguaa float %s\nopen pedestre%s\nframe\n%s\nshot %s/full.png\n' "$num" "$n" "$body" "$T" > $T/s.scn
  $SIM --ads none $T/s.scn > $T/log.txt 2>&1 || { echo "FAILED pedestre$n $lang $m"; grep -E "FAIL|error" $T/log.txt; return 1; }
  convert $T/full.png -resize 640x360 -colors 64 PNG8:$OUT/pedestre$n-$lang-$m.png
}
cross_light='press @ui/btandar
until colisaopedestre.timer == true within 6
wait 1.5
release @ui/btandar'
green_go='until @semaforos/s1.Sprite.sprite == ped_light_green within 6
wait 1
press @ui/btandar'
island='until colisaopedestre.pontuacao == 1 within 8
until colisaopedestre.timer == true within 1
wait 1
release @ui/btandar
until @semaforos/s4.Sprite.sprite == ped_light_green within 6
wait 1
press @ui/btandar'
looks='press @ui/btandar
until @ui/olharbaixo.onscreen > 0.999 within 6
wait 1.5
release @ui/btandar
press @ui/olharcima
wait 1
release @ui/olharcima
press @ui/olharbaixo
wait 1
release @ui/olharbaixo
until @cenario/siga1.shown == true within 1'
looks2='until colisaopedestre.pontuacao == 1 within 8
until @veiculos/v2.Body.gravityScale == 0.2 within 1
wait 1
release @ui/btandar
press @ui/olharbaixo
wait 1
release @ui/olharbaixo
press @ui/olharcima
wait 1
release @ui/olharcima
until @cenario/siga2.shown == true within 1
wait 1
press @ui/btandar'
lost='until colisaopedestre.hitcount == 2 within 10
until @resultados/painelperdeu.shown == true within 3
wait 0.3'
bridge='press @ui/btandar
until @ui/botabaixo.shown == true within 5
release @ui/btandar
wait 1.5'
up='click @ui/botacima
press @ui/btandar'
walkon='press @ui/btandar
until @ui/setalado.shown == true within 5
release @ui/btandar
wait 1
click @ui/setalado
press @ui/btandar'
atcross='until @ui/setabaixo.shown == true within 5
release @ui/btandar
wait 1.5'
farside='click @ui/setabaixo
until @ui/setalado.shown == true within 5
wait 0.5
click @ui/setalado
press @ui/btandar'
for lang in en ar; do
  shot 1 $lang view 'wait 0.5'
  shot 1 $lang matters "$cross_light"
  shot 1 $lang win "$cross_light
$green_go
$island
until colisaopedestre.chegou == true within 10
wait 1"
  shot 1 $lang loss "press @ui/btandar
$lost"
  shot 2 $lang view 'wait 0.5'
  shot 2 $lang matters "$cross_light"
  shot 2 $lang win "$cross_light
$green_go
until colisaopedestre.chegou == true within 10
wait 1"
  shot 2 $lang loss "press @ui/btandar
$lost"
  shot 3 $lang view 'press @ui/btandar
until @ui/olharbaixo.onscreen > 0.999 within 6'
  shot 3 $lang matters "$looks"
  shot 3 $lang win "$looks
wait 1
press @ui/btandar
until colisaopedestre.chegou == true within 10
wait 1"
  shot 3 $lang loss "press @ui/btandar
$lost"
  shot 4 $lang view 'press @ui/btandar
until @ui/olharbaixo.onscreen > 0.999 within 6'
  shot 4 $lang matters "$looks"
  shot 4 $lang win "$looks
wait 1
press @ui/btandar
$looks2
until colisaopedestre.chegou == true within 10
wait 1"
  shot 4 $lang loss "press @ui/btandar
$lost"
  for n in 5 6; do
    shot $n $lang view 'wait 1'
    shot $n $lang matters "$bridge"
    if [ $n = 5 ]; then win="$bridge
$up"; else win="$bridge
$up
until @ui/botacima.shown == true within 6
release @ui/btandar
wait 1
$up"; fi
    shot $n $lang win "$win
until colisaorampa.chegou == true within 8
wait 1"
    shot $n $lang loss "$bridge
click @ui/botabaixo
press @ui/btandar
until colisaorampa.hitcount == 2 within 5
until @resultados/painelperdeu.shown == true within 3
wait 0.3"
  done
  for n in 7 8; do
    shot $n $lang view 'wait 1'
    shot $n $lang matters "$walkon
$atcross"
    shot $n $lang win "$walkon
$atcross
$farside
until colisaofaixa.chegou == true within 8
wait 1"
    shot $n $lang loss "press @ui/btandar
until @ui/setabaixo.shown == true within 5
release @ui/btandar
wait 1
click @ui/setabaixo
until colisaofaixa.hitcount == 2 within 5
until @resultados/painelperdeu.shown == true within 3
wait 0.3"
  done
done
echo done
