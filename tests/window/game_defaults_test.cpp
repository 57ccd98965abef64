// The window's defaults: no advertisement unless a test asks for one, and
// --help tells every default.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/sdl/game.hpp"

using rw::sdl::kGameUsage;
using rw::sdl::parse_game_options;

TEST(GameDefaults, NoAdvertisementUnlessAskedFor) {
    auto p = parse_game_options({});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->ads, rw::ads::Fill::None);
    EXPECT_EQ(parse_game_options({"--ads", "fill"}).options->ads, rw::ads::Fill::Fill);
    EXPECT_EQ(parse_game_options({"--ads", "slow"}).options->ads, rw::ads::Fill::Slow);
    EXPECT_EQ(parse_game_options({"--ads", "fail-show"}).options->ads, rw::ads::Fill::FailShow);
}

// Every option's entry (its line and the indented lines under it) names its
// default; --help, --help-testing and --version only print and quit. The
// testing options (--ads among them) are listed by --help-testing alone, so
// the man page made from --help shows the options for playing.
TEST(GameDefaults, HelpStatesEveryDefault) {
    for (const char* opt : {"--ads", "--scene ", "--screenshot", "--bench", "--log-ui"}) {
        EXPECT_EQ(std::string(kGameUsage).find(opt), std::string::npos) << opt;
        EXPECT_NE(std::string(rw::sdl::kTestingUsage).find(opt), std::string::npos) << opt;
    }
    EXPECT_EQ(parse_game_options({"--help-testing"}).message, rw::sdl::kTestingUsage);
    std::istringstream in(std::string(kGameUsage) + rw::sdl::kTestingUsage);
    std::string line, option, entry;
    std::string section;
    auto check = [&] {
        if (option.empty() || option == "--help" || option == "--help-testing" || option == "--version") return;
        EXPECT_NE(entry.find("default"), std::string::npos) << option << ":\n" << entry;
    };
    while (std::getline(in, line)) {
        if (line.rfind("  --", 0) == 0) {
            check();
            option = line.substr(2, line.find(' ', 2) - 2);
            entry = line;
            if (option == "--ads") {
                EXPECT_NE(section.find("testing"), std::string::npos) << section;
            }
        } else if (line.rfind("    ", 0) == 0) {
            entry += "\n" + line;
        } else {
            check();
            option.clear();
            if (!line.empty()) section = line;
        }
    }
    check();
    EXPECT_NE(std::string(rw::sdl::kTestingUsage).find("--ads MODE"), std::string::npos);
    EXPECT_NE(std::string(rw::sdl::kTestingUsage).find("default: none"), std::string::npos);
}

// --opt=VALUE is --opt VALUE; a switch given a value, or an empty value, is refused.
TEST(GameDefaults, OptionValuesMayFollowAnEqualsSign) {
    auto p = parse_game_options(
        {"--lang=pt-BR", "--windowed=800x600", "--data-dir=/tmp/a=b", "--ads=fill", "--mute", "--profile=ana"});
    ASSERT_TRUE(p.options) << p.message;
    EXPECT_EQ(p.options->profile, "ana");
    EXPECT_EQ(p.options->lang, "pt-BR");
    EXPECT_EQ(p.options->width, 800);
    EXPECT_EQ(p.options->height, 600);
    EXPECT_EQ(p.options->data_dir->string(), "/tmp/a=b");
    EXPECT_EQ(p.options->ads, rw::ads::Fill::Fill);
    EXPECT_TRUE(p.options->mute);
    EXPECT_EQ(parse_game_options({"--lang", "--x=y"}).options->lang, "--x=y");  // a value may hold '='
    for (std::vector<std::string> bad : {std::vector<std::string>{"--mute=yes"}, {"--lang="}, {"--help=x"},
                                         {"--windowed=big"}, {"--nonsense=1"}, {"--profile="}})
        EXPECT_EQ(parse_game_options(bad).exit_code, 2) << bad[0];
}
