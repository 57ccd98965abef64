// Naive play on every pedestrian level: a child who never touches anything, or
// who holds the walk button from the first frame, must not lose sooner than
// 5 s after the first frame.
#include <gtest/gtest.h>

#include <string>

#include "../support/sim_run.hpp"

namespace {

struct NaivePlay {
    int level;
    bool hold_walk;  // hold the walk button from the first frame
};

class PedestrianNaivePlay : public ::testing::TestWithParam<NaivePlay> {};

TEST_P(PedestrianNaivePlay, NoLossInTheFirstFiveSeconds) {
    const auto [level, hold] = GetParam();
    std::string scn = "open pedestre" + std::to_string(level) + "\nframe\n";
    if (hold) scn += "press @ui/btandar\n";
    // 5 s after the first frame: the lose panel has not come up
    scn += "wait 4.98\nexpect @resultados/painelperdeu.Sprite.enabled == false\n";
    const auto r = rw_test::run_sim("--ads none", scn);
    EXPECT_EQ(r.code, 0) << "level " << level << (hold ? " holding walk" : " untouched") << "\n"
                         << r.out.substr(r.out.rfind("FAIL") == std::string::npos ? r.out.size() : r.out.rfind("FAIL"));
}

INSTANTIATE_TEST_SUITE_P(Levels, PedestrianNaivePlay,
                         ::testing::Values(NaivePlay{1, false}, NaivePlay{1, true}, NaivePlay{2, false},
                                           NaivePlay{2, true}, NaivePlay{3, false}, NaivePlay{3, true},
                                           NaivePlay{4, false}, NaivePlay{4, true}, NaivePlay{5, false},
                                           NaivePlay{5, true}, NaivePlay{6, false}, NaivePlay{6, true},
                                           NaivePlay{7, false}, NaivePlay{7, true}, NaivePlay{8, false},
                                           NaivePlay{8, true}),
                         [](const auto& info) {
                             return "level" + std::to_string(info.param.level) +
                                    (info.param.hold_walk ? "_holding_walk" : "_untouched");
                         });

}  // namespace
