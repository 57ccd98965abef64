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
// default; --help and --version only print and quit. --ads is listed among
// the testing options and says so.
TEST(GameDefaults, HelpStatesEveryDefault) {
    std::istringstream in(kGameUsage);
    std::string line, option, entry;
    std::string section;
    auto check = [&] {
        if (option.empty() || option == "--help" || option == "--version") return;
        EXPECT_NE(entry.find("default"), std::string::npos) << option << ":\n" << entry;
    };
    while (std::getline(in, line)) {
        if (line.rfind("  --", 0) == 0) {
            check();
            option = line.substr(2, line.find(' ', 2) - 2);
            entry = line;
            if (option == "--ads") {
                EXPECT_NE(section.find("Testing"), std::string::npos) << section;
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
    EXPECT_NE(std::string(kGameUsage).find("--ads MODE"), std::string::npos);
    EXPECT_NE(std::string(kGameUsage).find("default: none"), std::string::npos);
}
