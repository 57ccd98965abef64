// Every #include "…" of src/ follows the layers of docs/architecture.md: a
// folder includes its own files, the layers below it that its layer may use,
// and, within its layer, only the folders listed here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of src/ and their layers, top to bottom.
const std::map<std::string, std::string> kLayerOf = {
    {"app", "app"},
    {"shell", "shell"},
    {"car", "game"},          {"pedestrian", "game"},     {"activities", "game"}, {"results", "game"},
    {"lessons", "game"},      {"languages", "game"},      {"sound_ads", "game"},
    {"level_kit", "level_kit"},
    {"base", "base"},
    {"platform/sdl", "backends"}, {"platform/headless", "backends"},
    {"platform/desktop", "backends"}, {"platform/web", "backends"},
    {"platform/engine", "engine"},
    {"platform/prefs", "services"}, {"platform/ads", "services"}, {"platform/app", "services"},
    {"platform/log", "services"},   {"platform/json", "services"},
};

// The layers each layer may include (its own layer only through kSameLayer).
const std::map<std::string, std::set<std::string>> kLayerUses = {
    {"app", {"shell", "game", "level_kit", "base", "backends", "engine", "services"}},
    {"shell", {"game", "level_kit", "base", "engine", "services"}},
    {"game", {"level_kit", "base", "engine", "services"}},
    {"level_kit", {"base", "engine", "services"}},
    {"base", {"engine", "services"}},
    {"backends", {"engine", "services"}},
    {"engine", {"services"}},
    {"services", {}},
};

// Folder -> folder of the same layer that it may include; never both ways.
const std::set<std::pair<std::string, std::string>> kSameLayer = {
    {"results", "languages"},       {"lessons", "languages"},
    {"platform/prefs", "platform/log"}, {"platform/prefs", "platform/json"},
    {"platform/app", "platform/log"},   {"platform/app", "platform/json"},
    {"platform/ads", "platform/log"},   {"platform/log", "platform/json"},  // the log's escaping reads UTF-8 as JSON does
    // The desktop's and the browser's sides of the window code.
    {"platform/desktop", "platform/sdl"}, {"platform/web", "platform/sdl"},
};

// The folder of a path below src/: "car/drive.hpp" -> "car",
// "platform/engine/x.hpp" -> "platform/engine"; "" for a file at the top.
std::string folder_of(const std::string& path) {
    auto first = path.find('/');
    if (first == std::string::npos) return "";
    std::string top = path.substr(0, first);
    if (top != "platform") return top;
    auto second = path.find('/', first + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

// Why `from` may not include `to`; "" when it may.
std::string refusal(const std::string& from, const std::string& to) {
    if (from == to) return "";
    auto fl = kLayerOf.find(from), tl = kLayerOf.find(to);
    if (fl == kLayerOf.end()) return "'" + from + "' is in no layer";
    if (tl == kLayerOf.end()) return "'" + to + "' is in no layer";
    if (fl->second == tl->second)
        return kSameLayer.count({from, to}) ? "" : from + " and " + to + " are both " + fl->second + " folders";
    if (kLayerUses.at(fl->second).count(tl->second)) return "";
    return "the " + fl->second + " layer (" + from + ") may not include the " + tl->second + " layer (" + to + ")";
}

struct Include {
    std::string file;  // below src/
    int line;
    std::string target;
};

std::vector<Include> includes_of(const fs::path& src) {
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
        std::ifstream in(e.path());
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            std::smatch m;
            if (std::regex_search(text, m, quoted))
                out.push_back({fs::relative(e.path(), src).generic_string(), n, m[1].str()});
        }
    }
    return out;
}

TEST(Layers, EveryIncludeOfSrcFollowsTheLayers) {
    const fs::path src = fs::path(RW_TEST_DIR).parent_path() / "src";
    auto all = includes_of(src);
    ASSERT_GT(all.size(), 100u) << "no includes read under " << src;
    for (const auto& inc : all) {
        std::string from = folder_of(inc.file);
        // A bare name is a file of the same folder.
        std::string to = inc.target.find('/') == std::string::npos ? from : folder_of(inc.target);
        std::string why = refusal(from, to);
        if (!why.empty()) ADD_FAILURE() << "src/" << inc.file << ":" << inc.line << ": #include \"" << inc.target << "\": " << why;
    }
}

TEST(Layers, TheTableKnowsEveryFolderAndAllowsNoCycle) {
    const fs::path src = fs::path(RW_TEST_DIR).parent_path() / "src";
    for (const auto& inc : includes_of(src))
        EXPECT_TRUE(kLayerOf.count(folder_of(inc.file))) << "src/" << inc.file << " is in no folder of the layers";
    for (const auto& [from, to] : kSameLayer) {
        EXPECT_EQ(kLayerOf.at(from), kLayerOf.at(to)) << from << " -> " << to;
        EXPECT_FALSE(kSameLayer.count({to, from})) << from << " and " << to << " may include each other";
    }
    EXPECT_NE(refusal("car", "shell"), "");
    EXPECT_NE(refusal("platform/sdl", "languages"), "");
    EXPECT_NE(refusal("languages", "lessons"), "");
    EXPECT_EQ(refusal("lessons", "languages"), "");
}

}  // namespace
