#include "platform/log/log.hpp"

#include <gtest/gtest.h>

// Every line reaches the sinks as one line of printable text; letters of
// every script and backslashes pass as they are.
TEST(Log, ControlCharactersAndBrokenBytesAreEscapedInEveryLine) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"scene: menu", "scene: menu"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"esc \x1b[31mred\x1b[0m", "esc \\x1b[31mred\\x1b[0m"},
        {std::string("nul \0 del \x7f", 11), "nul \\x00 del \\x7f"},
        {"c1 \xc2\x9b" "2J next \xc2\x85", "c1 \\u009b2J next \\u0085"},
        {"bad \xff\xfe and cut \xe3\x81", "bad \\xff\\xfe and cut \\xe3\\x81"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"日本語 العربية हिन्दी Ελληνικά \xc2\xa0 C:\\path", "日本語 العربية हिन्दी Ελληνικά \xc2\xa0 C:\\path"},
    };
    for (const auto& [raw, written] : table) {
        rw::LogCapture log;
        rw::log(raw);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], written);
        EXPECT_EQ(rw::escape_log_line(raw), written);
    }
}
