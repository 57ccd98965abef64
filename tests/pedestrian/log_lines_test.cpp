// The pedestrian scripts' log lines, read from the headless runner's output
// over the pedestrian test scenes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/headless/runner.hpp"

namespace {

std::string run(const std::string& scenario) {
    std::istringstream in(scenario);
    std::ostringstream out;
    const int code = rw::sim_main({"--scenes", RW_TEST_DIR "/pedestrian/scenes"}, in, out);
    EXPECT_EQ(code, 0) << out.str();
    return out.str();
}

// How many times the log line was written, exactly.
int count(const std::string& out, const std::string& line) {
    const std::string needle = "log: " + line + "\n";
    int n = 0;
    for (auto at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1))
        if (at == 0 || out[at - 1] == '\n') ++n;
    return n;
}

}  // namespace

TEST(PedestrianLog, LookButtons) {
    // The done line is written in every frame of a hold once it has lasted a second.
    auto out = run(
        "open crossing\nframe\ncontact colisaopedestre obstaculo31\n"
        "press @ui/olharcima\nwait 0.9\nrelease @ui/olharcima\n"
        "press @ui/olharcima\nwait 1\nframe 2\nrelease @ui/olharcima\n"
        "press @ui/olharbaixo\nwait 1\nrelease @ui/olharbaixo\n");
    EXPECT_EQ(count(out, "pressionou"), 3);
    EXPECT_EQ(count(out, "olhoucima"), 3);
    EXPECT_EQ(count(out, "olhoubaixo"), 1);
    EXPECT_GT(count(out, "naoolhouuuuuuuuuuuuuuu"), 0);
    EXPECT_EQ(count(out, "olhouuuuuuuuuuuuuuu"), 1);
}

TEST(PedestrianLog, CrossingController) {
    auto out = run(
        "open crossing\nframe 3\ncontact colisaopedestre veiculo\nframe\n"
        "contact colisaopedestre score\ncontact colisaopedestre obstaculo2\ncontact colisaopedestre obstaculo3\n"
        "frame\ncontact colisaopedestre chao\ncontact colisaopedestre chao\n");
    EXPECT_EQ(count(out, "hitcount:    0"), 3);
    EXPECT_EQ(count(out, "hitcount:    1"), 1);
    EXPECT_EQ(count(out, "hitcount:    2"), 1);
    EXPECT_EQ(count(out, "colidiu score"), 1);
    EXPECT_EQ(count(out, "obstaculo2"), 1);
    EXPECT_EQ(count(out, "obstaculo3"), 1);
    // One loss line: the fourth contact raises the count to 4, not 2.
    out = run("open crossing\nframe\ncontact colisaopedestre a\ncontact colisaopedestre b\ncontact colisaopedestre c\n");
    EXPECT_EQ(count(out, "gravidadeobstaculo"), 1);
    EXPECT_EQ(count(out, "Colidiu"), 0);
}

TEST(PedestrianLog, CrosswalkAndFootbridge) {
    // The loss test runs on every contact while the count stays at 2.0.
    auto out = run(
        "open crosswalk\nframe\ncontact colisaofaixa obstaculo3\ncontact colisaofaixa obs5\n"
        "contact colisaofaixa veiculo\ncontact colisaofaixa score\n");
    EXPECT_EQ(count(out, "obstaculo3"), 1);
    EXPECT_EQ(count(out, "gravidadeobstaculo"), 3);
    EXPECT_EQ(count(out, "hitcount:    0"), 1);
    // Both arrows of the footbridge write the same line.
    out = run(
        "open footbridge\nframe\ncontact colisaorampa obstaculo21\nclick @ui/botacima\n"
        "contact colisaorampa obstaculo21\nclick @ui/botabaixo\n");
    EXPECT_EQ(count(out, "apertoucima"), 2);
}
