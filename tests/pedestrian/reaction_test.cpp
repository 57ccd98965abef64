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

// One row of the level table, and half of the test's parameter. The scenario stays a template
// until with_reaction fills it in, so the same row serves both the fast and the slow run.
struct Level {
    // Only labels the case in test names and failure messages. The level that runs is the one in
    // the scenario's own open line, so the two must be kept in step by hand, and each number used
    // once to keep test names unique.
    int number;
    std::string scenario;  // R stands for the reaction time
};

// Stopping R s after the subject comes up, and walking on R s after the go.
const std::string kStop = "wait R\nrelease @ui/btandar\n";
// The press is not released here, so the child keeps walking until a later release line. These
// string constants must stay above kLevels: they are built in order of definition, and the table
// concatenates them while it is being built.
const std::string kGo = "wait R\npress @ui/btandar\n";
// Both looks, one second each, in either order.
const std::string kLookUpDown =
    "press @ui/olharcima\nwait 1\nrelease @ui/olharcima\npress @ui/olharbaixo\nwait 1\nrelease @ui/olharbaixo\n";
// Level 4 uses this order on its island after looking up first at the kerb, so one run covers both
// orders.
const std::string kLookDownUp =
    "press @ui/olharbaixo\nwait 1\nrelease @ui/olharbaixo\npress @ui/olharcima\nwait 1\nrelease @ui/olharcima\n";
// A tap on an arrow R s after it comes up.
std::string choose(const std::string& arrow) { return "wait R\nclick @ui/" + arrow + "\n"; }
// Arrived, not lost, with all the stars.
std::string won(const std::string& controller) {
    // The controller differs by kind of level: colisaopedestre for 1 to 4, colisaorampa for 5 and
    // 6, colisaofaixa for 7 and 8. Two more frames run after the arrival before the panel and the
    // stars are read.
    return "until " + controller + ".chegou == true within 10\nframe 2\n"
           "expect @resultados/painelperdeu.Sprite.enabled == false\nexpect estrelas.ganhas == 3\n";
}

// Each wait for a cue has its own limit, which starts only after the previous reaction has been
// spent. In level 3 the car must be past the crossing once the stop and two one-second looks are
// done: 2.5 s after the buttons appear for a 0.5 s reaction, 4.5 s for a 2.5 s one, so the quick
// child gives the car the least time. In levels 7 and 8 walk stays released after the setabaixo
// tap, so that tap alone has to bring the child to the next arrow.
const std::vector<Level> kLevels = {
    {1, "open pedestre1\nframe\n"
        "# the lights and the waiting area are in view from the first frame\n"
        "expect @semaforos/s1.onscreen > 0.999\nexpect @cenario/espera1.onscreen > 0.999\n"
        "press @ui/btandar\n"
        "# in the waiting area the cars come: stopping then is still on the pavement\n"
        "until colisaopedestre.timer == true within 6\n" + kStop + "expect colisaopedestre.hitcount == 1\n"
        "until @semaforos/s1.Sprite.sprite == ped_light_green within 6\n" + kGo +
        "# across: the island is the second street's waiting area\n"
        "until colisaopedestre.pontuacao == 1 within 8\nuntil colisaopedestre.timer == true within 1\n" + kStop +
        "expect colisaopedestre.hitcount == 1\n"
        "until @semaforos/s4.Sprite.sprite == ped_light_green within 6\n" + kGo + won("colisaopedestre")},
    {2, "open pedestre2\nframe\n"
        "expect @semaforos/s1.onscreen > 0.999\nexpect @cenario/espera1.onscreen > 0.999\n"
        "press @ui/btandar\nuntil colisaopedestre.timer == true within 6\n" + kStop +
        "expect colisaopedestre.hitcount == 1\n"
        "until @semaforos/s1.Sprite.sprite == ped_light_green within 6\n" + kGo + won("colisaopedestre")},
    {3, "open pedestre3\nframe\n"
        "# the car waits in view up the road\n"
        "expect @veiculos/v1.onscreen > 0.999\n"
        "press @ui/btandar\n"
        "# in the waiting area the look buttons come up and the car sets off\n"
        "until @ui/olharbaixo.onscreen > 0.999 within 6\nexpect @veiculos/v1.Body.gravityScale == 0.2\n" + kStop +
        kLookUpDown +
        "# both looks done: the car has gone past the crossing, the arrow says go\n"
        "expect @veiculos/v1.y < -3.3\nuntil @cenario/siga1.onscreen > 0.999 within 0.1\n" + kGo +
        won("colisaopedestre")},
    {4, "open pedestre4\nframe\n"
        "expect @veiculos/v1.onscreen > 0.999\nexpect @veiculos/v2.onscreen > 0.999\n"
        "press @ui/btandar\nuntil @ui/olharbaixo.onscreen > 0.999 within 6\n" + kStop + kLookUpDown +
        "expect @veiculos/v1.y < -3.3\nuntil @cenario/siga1.onscreen > 0.999 within 0.1\n" + kGo +
        "# on the island the looks start again and the second car sets off\n"
        "until colisaopedestre.pontuacao == 1 within 8\nuntil @veiculos/v2.Body.gravityScale == 0.2 within 1\n" +
        kStop + "expect @ui/olharbaixo.onscreen > 0.999\n" + kLookDownUp +
        "expect @veiculos/v2.y < -3.3\nuntil @cenario/siga2.onscreen > 0.999 within 0.1\n" + kGo +
        won("colisaopedestre")},
    {5, "open pedestre5\nframe 2\n"
        "# the footbridge and the busy street are in view from the first step\n"
        "expect @cenario/passarela1.onscreen > 0.999\nexpect @veiculos/v3.onscreen > 0.5\n"
        "press @ui/btandar\n"
        "# at the foot of the footbridge the choice comes up\n"
        "until @ui/botabaixo.onscreen > 0.9 within 5\nrelease @ui/btandar\n" + choose("botacima") +
        "press @ui/btandar\n" + won("colisaorampa")},
    {6, "open pedestre6\nframe 2\n"
        "expect @cenario/passarela1.onscreen > 0.999\nexpect @cenario/passarela2.onscreen > 0.999\n"
        "press @ui/btandar\nuntil @ui/botabaixo.onscreen > 0.9 within 5\nrelease @ui/btandar\n" +
        choose("botacima") + "press @ui/btandar\nuntil @ui/botacima.onscreen > 0.999 within 6\n"
        "release @ui/btandar\n" + choose("botacima") + "press @ui/btandar\n" + won("colisaorampa")},
    {7, "open pedestre7\nframe\n"
        "# the crosswalk and the cars are in view from the first frame\n"
        "expect @cenario/faixa1.onscreen > 0.999\nexpect @veiculos/v5.onscreen > 0.999\n"
        "press @ui/btandar\n"
        "# away from the crosswalk: keep going\n"
        "until @ui/setalado.onscreen > 0.999 within 5\nrelease @ui/btandar\n" + choose("setalado") +
        "press @ui/btandar\n"
        "# at the crosswalk: cross on it (the first-time hint's hand covers a corner of the arrow)\n"
        "until @ui/setabaixo.onscreen > 0.8 within 5\nrelease @ui/btandar\n" + choose("setabaixo") +
        "# on the far side: keep going to the flag\n"
        "until @ui/setalado.onscreen > 0.999 within 5\n" + choose("setalado") + "press @ui/btandar\n" +
        won("colisaofaixa")},
    {8, "open pedestre8\nframe\n"
        "expect @cenario/faixa1.onscreen > 0.999\nexpect @cenario/faixa2.onscreen > 0.999\n"
        "press @ui/btandar\nuntil @ui/setalado.onscreen > 0.999 within 5\nrelease @ui/btandar\n" +
        choose("setalado") + "press @ui/btandar\nuntil @ui/setabaixo.onscreen > 0.8 within 5\n"
        "release @ui/btandar\n" + choose("setabaixo") + "until @ui/setalado.onscreen > 0.999 within 5\n" +
        choose("setalado") + "press @ui/btandar\n" + won("colisaofaixa")},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Level;
// without it a failing case would print the struct as raw bytes.
void PrintTo(const Level& l, std::ostream* os) { *os << "pedestre" << l.number; }

// Works on its own copy, so the shared table keeps its placeholders. With "2.5", the line "wait R"
// becomes "wait 2.5".
std::string with_reaction(std::string s, const std::string& r) {
    // Matching the space before and the line end after leaves a capital R inside a name alone. A
    // placeholder must therefore end its line. The search can resume at the same spot because the
    // number put in no longer matches.
    for (std::size_t at = s.find(" R\n"); at != std::string::npos; at = s.find(" R\n", at))
        s.replace(at + 1, 1, r);
    return s;
}

// Combine produces tuples, hence the parameter type. The reaction stays text because it is pasted
// into the scenario as written.
class PedestrianReaction : public ::testing::TestWithParam<std::tuple<Level, const char*>> {};

// The checks themselves are the expect and until lines of the scenario; the test sees only the
// runner's exit code.
TEST_P(PedestrianReaction, ObeyingWins) {
    const auto& [level, reaction] = GetParam();
    const auto r = rw_test::run_sim("--ads none", with_reaction(level.scenario, reaction));
    const auto fail = r.out.rfind("FAIL");
    // The message starts at the last FAIL in the output. With none, it shows the last 2000
    // characters: output of 5000 starts at 3000, output of 1500 is shown whole. The size check
    // keeps the unsigned subtraction from wrapping round.
    EXPECT_EQ(r.code, 0) << "level " << level.number << ", reacting after " << reaction << " s\n"
                         << (fail == std::string::npos ? r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0)
                                                       : r.out.substr(fail));
}

// Eight levels by two reactions make 16 cases; only the two ends of the range are run.
INSTANTIATE_TEST_SUITE_P(Levels, PedestrianReaction,
                         ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::Values("0.5", "2.5")),
                         [](const auto& info) {
                             // Test names may not contain a point, so "0.5" on level 1 gives
                             // level1_after_0_5s. A reaction written without a point, such as "1",
                             // would make replace throw; write "1.0".
                             std::string r = std::get<1>(info.param);
                             return "level" + std::to_string(std::get<0>(info.param).number) + "_after_" +
                                    r.replace(r.find('.'), 1, "_") + "s";
                         });

}  // namespace
