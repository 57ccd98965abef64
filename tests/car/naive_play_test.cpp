// Naive play on every car level: a child who never touches the controls, or
// who holds the drive button from the first frame and never lets go, does not
// lose in the first five seconds (the lesson's sign, light or vehicle has
// been on screen by then). Each level runs in the headless runner on the
// game's own scenes.
#include <gtest/gtest.h>

#include <string>

#include "../support/sim_run.hpp"

namespace {

struct Level {
    int n;
    const char* hold;  // the control a child would hold down ("" when there is none to hold)
};

// Levels 16 and 17 have no control until the first junction.
const Level kLevels[] = {
    {1, "ui/andar"},  {2, "ui/andar"},  {3, "ui/andar"},  {4, "ui/andar"},  {5, "ui/andar"},  {6, "ui/andar"},
    {7, "ui/andar"},  {8, "ui/andar"},  {9, "ui/andar"},  {10, "ui/andar"}, {11, "ui/andar"}, {12, "ui/andar"},
    {13, "ui/andar"}, {14, "ui/faixa"}, {15, "ui/faixa"}, {16, ""},         {17, ""},         {18, "ui/andar"},
    {19, "ui/andar"}, {20, "ui/andar"}, {21, "ui/andar"}, {22, "ui/andar"},
};

std::string scenario(const Level& l, bool hold) {
    std::string s = "pref.set levell int 22\nopen cena" + std::to_string(l.n) + "\n";
    if (hold && *l.hold) s += std::string("press @") + l.hold + "\n";
    // The lose panel latches a loss, so one look at five seconds sees any earlier one.
    s += "wait 5\nexpect @resultados/painelperdeu.shown == false\n";
    return s;
}

class NaivePlay : public ::testing::TestWithParam<Level> {};

TEST_P(NaivePlay, NeverTouchingLosesNoSoonerThanFiveSeconds) {
    auto r = rw_test::run_sim("", scenario(GetParam(), false));
    EXPECT_EQ(r.code, 0) << "cena" << GetParam().n << "\n" << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
}

TEST_P(NaivePlay, HoldingFromTheStartLosesNoSoonerThanFiveSeconds) {
    auto r = rw_test::run_sim("", scenario(GetParam(), true));
    EXPECT_EQ(r.code, 0) << "cena" << GetParam().n << "\n" << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
}

INSTANTIATE_TEST_SUITE_P(CarLevels, NaivePlay, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "cena" + std::to_string(info.param.n); });

}  // namespace
