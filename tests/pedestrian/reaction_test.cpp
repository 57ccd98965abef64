// A child's timing on every pedestrian level: each scenario reads the moment
// its subject is on the screen (the runner's .onscreen, a light turning green,
// the look buttons coming up, the arrows at a choice) and reacts R seconds
// later; every reaction from 0.5 s to 2.5 s wins with all the stars.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../support/sim_run.hpp"

namespace {

struct Level {
    int number;
    const char* scenario;  // R stands for the reaction time
};

const std::vector<Level> kLevels = {
    {1, R"(open pedestre1
frame
# the lights and the waiting area are in view from the first frame
expect @semaforos/s1.onscreen > 0.999
expect @cenario/espera1.onscreen > 0.999
press @ui/btandar
# in the waiting area: the cars come; stop R s later, still on the pavement
until colisaopedestre.timer == true within 6
wait R
release @ui/btandar
expect colisaopedestre.hitcount == 1
until @semaforos/s1.Sprite.sprite == ped_light_green within 6
wait R
press @ui/btandar
# across: the island is the second street's waiting area
until colisaopedestre.pontuacao == 1 within 8
until colisaopedestre.timer == true within 1
wait R
release @ui/btandar
expect colisaopedestre.hitcount == 1
until @semaforos/s4.Sprite.sprite == ped_light_green within 6
wait R
press @ui/btandar
until colisaopedestre.chegou == true within 10
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
    {2, R"(open pedestre2
frame
expect @semaforos/s1.onscreen > 0.999
expect @cenario/espera1.onscreen > 0.999
press @ui/btandar
until colisaopedestre.timer == true within 6
wait R
release @ui/btandar
expect colisaopedestre.hitcount == 1
until @semaforos/s1.Sprite.sprite == ped_light_green within 6
wait R
press @ui/btandar
until colisaopedestre.chegou == true within 10
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
    {3, R"(open pedestre3
frame
# the car waits in view up the road
expect @veiculos/v1.onscreen > 0.999
press @ui/btandar
# in the waiting area the look buttons come up and the car sets off
until @ui/olharbaixo.onscreen > 0.999 within 6
expect @veiculos/v1.Body.gravityScale == 0.2
wait R
release @ui/btandar
press @ui/olharcima
wait 1
release @ui/olharcima
press @ui/olharbaixo
wait 1
release @ui/olharbaixo
# both looks done: the car has gone past the crossing, the arrow says go
expect @veiculos/v1.y < -3.3
until @cenario/siga1.onscreen > 0.999 within 0.1
wait R
press @ui/btandar
until colisaopedestre.chegou == true within 10
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
    {4, R"(open pedestre4
frame
expect @veiculos/v1.onscreen > 0.999
expect @veiculos/v2.onscreen > 0.999
press @ui/btandar
until @ui/olharbaixo.onscreen > 0.999 within 6
wait R
release @ui/btandar
press @ui/olharcima
wait 1
release @ui/olharcima
press @ui/olharbaixo
wait 1
release @ui/olharbaixo
expect @veiculos/v1.y < -3.3
until @cenario/siga1.onscreen > 0.999 within 0.1
wait R
press @ui/btandar
# on the island the looks start again and the second car sets off
until colisaopedestre.pontuacao == 1 within 8
until @veiculos/v2.Body.gravityScale == 0.2 within 1
wait R
release @ui/btandar
expect @ui/olharbaixo.onscreen > 0.999
press @ui/olharbaixo
wait 1
release @ui/olharbaixo
press @ui/olharcima
wait 1
release @ui/olharcima
expect @veiculos/v2.y < -3.3
until @cenario/siga2.onscreen > 0.999 within 0.1
wait R
press @ui/btandar
until colisaopedestre.chegou == true within 10
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
    {5, R"(open pedestre5
frame 2
# the footbridge and the busy street are in view from the first step
expect @cenario/passarela1.onscreen > 0.999
expect @veiculos/v3.onscreen > 0.5
press @ui/btandar
# at the foot of the footbridge the choice comes up
until @ui/botabaixo.onscreen > 0.9 within 5
release @ui/btandar
wait R
click @ui/botacima
press @ui/btandar
until colisaorampa.chegou == true within 5
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
    {6, R"(open pedestre6
frame 2
expect @cenario/passarela1.onscreen > 0.999
expect @cenario/passarela2.onscreen > 0.999
press @ui/btandar
until @ui/botabaixo.onscreen > 0.9 within 5
release @ui/btandar
wait R
click @ui/botacima
press @ui/btandar
until @ui/botacima.onscreen > 0.999 within 6
release @ui/btandar
wait R
click @ui/botacima
press @ui/btandar
until colisaorampa.chegou == true within 6
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
    {7, R"(open pedestre7
frame
# the crosswalk and the cars are in view from the first frame
expect @cenario/faixa1.onscreen > 0.999
expect @veiculos/v5.onscreen > 0.999
press @ui/btandar
# away from the crosswalk: keep going
until @ui/setalado.onscreen > 0.999 within 5
release @ui/btandar
wait R
click @ui/setalado
press @ui/btandar
# at the crosswalk: cross on it (the first-time hint's hand covers a corner of the arrow)
until @ui/setabaixo.onscreen > 0.8 within 5
release @ui/btandar
wait R
click @ui/setabaixo
# on the far side: keep going to the flag
until @ui/setalado.onscreen > 0.999 within 5
wait R
click @ui/setalado
press @ui/btandar
until colisaofaixa.chegou == true within 6
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
    {8, R"(open pedestre8
frame
expect @cenario/faixa1.onscreen > 0.999
expect @cenario/faixa2.onscreen > 0.999
press @ui/btandar
until @ui/setalado.onscreen > 0.999 within 5
release @ui/btandar
wait R
click @ui/setalado
press @ui/btandar
until @ui/setabaixo.onscreen > 0.8 within 5
release @ui/btandar
wait R
click @ui/setabaixo
until @ui/setalado.onscreen > 0.999 within 5
wait R
click @ui/setalado
press @ui/btandar
until colisaofaixa.chegou == true within 6
frame 2
expect @resultados/painelperdeu.Sprite.enabled == false
expect estrelas.ganhas == 3
)"},
};

void PrintTo(const Level& l, std::ostream* os) { *os << "pedestre" << l.number; }

std::string with_reaction(std::string s, const std::string& r) {
    for (std::size_t at = s.find(" R\n"); at != std::string::npos; at = s.find(" R\n", at))
        s.replace(at + 1, 1, r);
    return s;
}

class PedestrianReaction : public ::testing::TestWithParam<std::tuple<Level, const char*>> {};

TEST_P(PedestrianReaction, ObeyingWins) {
    const auto& [level, reaction] = GetParam();
    const auto r = rw_test::run_sim("--ads none", with_reaction(level.scenario, reaction));
    const auto fail = r.out.rfind("FAIL");
    EXPECT_EQ(r.code, 0) << "level " << level.number << ", reacting after " << reaction << " s\n"
                         << (fail == std::string::npos ? r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0)
                                                       : r.out.substr(fail));
}

INSTANTIATE_TEST_SUITE_P(Levels, PedestrianReaction,
                         ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::Values("0.5", "2.5")),
                         [](const auto& info) {
                             std::string r = std::get<1>(info.param);
                             return "level" + std::to_string(std::get<0>(info.param).number) + "_after_" +
                                    r.replace(r.find('.'), 1, "_") + "s";
                         });

}  // namespace
