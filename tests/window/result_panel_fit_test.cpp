// The result panels with the real Noto fonts and the window's own layout: in
// every prefab the reason's picture, the title and the reason's line lie one
// above the other and all above the buttons, inside the panel, and the
// buttons are at least 96 pixels tall; and every loss reason, title and
// button caption of the fourteen languages is drawn whole in its box, at a
// readable size.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "languages/legenda.hpp"
#include "platform/sdl/text.hpp"
#include "results/motivo.hpp"

namespace {

namespace fs = std::filesystem;
using namespace rw::sdl;
using nlohmann::json;

struct Box {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "[" << b.x0 << "," << b.y0 << " .. " << b.x1 << "," << b.y1 << "]";
}

// Every UI element of a result prefab by path, in design pixels: a UI
// position is an offset from the parent's rectangle (the screen's centre
// for the canvas); world panels by their sprite, 64 pixels a unit, y up.
struct Layout {
    std::map<std::string, Box> box;
    std::map<std::string, float> font;
};

json read_json(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

void walk(const json& o, const std::string& parent, float cx, float cy, Layout& out) {
    if (o.contains("prefab")) {
        // An included prefab is its root object, with the include's name and place.
        json body = read_json(fs::path(RW_SOURCE_ASSETS) / "scenes" / "prefabs" / (o["prefab"].get<std::string>() + ".json"));
        for (const char* key : {"name", "position"})
            if (o.contains(key)) body[key] = o[key];
        walk(body, parent, cx, cy, out);
        return;
    }
    const std::string path = parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
    auto pos = o.value("position", std::vector<float>{0, 0});
    float x = cx, y = cy;
    for (const auto& c : o.value("components", json::array())) {
        const std::string type = c.value("type", "");
        if (type == "Rect") {
            auto s = c.value("size", std::vector<float>{100, 100});
            x = cx + pos[0];
            y = cy + pos[1];
            out.box[path] = {x - s[0] / 2, y - s[1] / 2, x + s[0] / 2, y + s[1] / 2};
        } else if (type == "Sprite") {
            auto s = c.value("size", std::vector<float>{1, 1});
            float wx = 640 + pos[0] * 64, wy = 360 - pos[1] * 64;
            out.box[path] = {wx - s[0] * 32, wy - s[1] * 32, wx + s[0] * 32, wy + s[1] * 32};
        } else if (type == "Label") {
            out.font[path] = c.value("font_size", 32.0f);
        }
    }
    for (const auto& child : o.value("children", json::array())) walk(child, path, x, y, out);
}

Layout layout_of(const fs::path& prefab) {
    json d = read_json(prefab);
    Layout l;
    for (const auto& child : d.at("children")) walk(child, "", 640, 360, l);
    return l;
}

bool inside(const Box& a, const Box& b) { return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1; }

std::vector<fs::path> result_prefabs() {
    std::vector<fs::path> out;
    for (const auto& f : fs::directory_iterator(fs::path(RW_SOURCE_ASSETS) / "scenes" / "prefabs"))
        if (f.path().filename().string().rfind("shell_results_", 0) == 0 && f.path().stem() != "shell_results_ui")
            out.push_back(f.path());
    return out;
}

TEST(ResultPanels, TheReasonLiesAboveTheButtonsInsideThePanel) {
    auto prefabs = result_prefabs();
    ASSERT_EQ(prefabs.size(), 9u);
    for (const auto& p : prefabs) {
        SCOPED_TRACE(p.filename().string());
        Layout l = layout_of(p);
        const Box panel = l.box.at("painelperdeu"), won = l.box.at("painelganhou");
        const Box picture = l.box.at("ui/motivo/figura"), title = l.box.at("ui/textoperdeu");
        const Box line = l.box.at("ui/motivo/texto");
        const Box retry = l.box.at("ui/botaoretry"), next = l.box.at("ui/botaoretry/avancarfase");
        EXPECT_LE(picture.y1, title.y0) << picture << " " << title;
        EXPECT_LE(title.y1, line.y0) << title << " " << line;
        EXPECT_LE(line.y1, retry.y0) << "the reason runs under the retry button: " << line << " " << retry;
        EXPECT_LE(line.y1, next.y0) << line << " " << next;
        EXPECT_LE(l.box.at("ui/estrela1").y1, l.box.at("ui/textoganhou").y0);
        for (const Box& b : {picture, title, line, retry, next}) EXPECT_TRUE(inside(b, panel)) << b << " in " << panel;
        EXPECT_TRUE(inside(l.box.at("ui/estrela2"), won));
        EXPECT_GE(retry.h(), 96.0f);
        EXPECT_GE(next.h(), 96.0f);
        EXPECT_LE(retry.x1, next.x0) << "the buttons overlap";
    }
}

class ResultTexts : public ::testing::Test {
protected:
    void SetUp() override {
        for (Face f : {Face::Sans, Face::Arabic, Face::Devanagari, Face::Japanese})
            if (font_file(f).path.empty()) GTEST_SKIP() << "the Noto fonts are not installed";
    }
    // The text drawn in its box as the window draws a label.
    void expect_whole(const std::string& text, const Box& box, float font) {
        SCOPED_TRACE(text);
        const int px = static_cast<int>(font);
        TextLayout t = layout_text(fonts, text, box.w(), box.h(), px, Align::Center, std::min(px, 8));
        EXPECT_TRUE(t.fits);
        EXPECT_GE(t.px, px * 6 / 10) << "shrunk past reading size";
        EXPECT_LE(t.height, box.h());
        EXPECT_LE(t.width, box.w());
    }
    TtfFonts fonts;
};

TEST_F(ResultTexts, EveryReasonTitleAndCaptionIsWholeInEveryLanguage) {
    const fs::path assets = RW_SOURCE_ASSETS;
    Layout l = layout_of(assets / "scenes" / "prefabs" / "shell_results_colisao.json");
    for (int language = 1; language <= 14; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        fonts.set_language(language);
        auto caption = [&](const std::string& key) {
            const std::string* c = rw::caption_for(assets, language, key);
            EXPECT_NE(c, nullptr) << key;
            return c ? *c : std::string();
        };
        for (const auto& r : rw::results::loss_reasons())
            expect_whole(caption("motivo" + std::string(r.id)), l.box.at("ui/motivo/texto"), l.font.at("ui/motivo/texto"));
        expect_whole(caption("voceperdeu"), l.box.at("ui/textoperdeu"), l.font.at("ui/textoperdeu"));
        expect_whole(caption("voceganhou"), l.box.at("ui/textoganhou"), l.font.at("ui/textoganhou"));
        expect_whole(caption("repetir"), l.box.at("ui/botaoretry/caption"), l.font.at("ui/botaoretry/caption"));
        expect_whole(caption("proximafase"), l.box.at("ui/botaoretry/avancarfase/caption"),
                     l.font.at("ui/botaoretry/avancarfase/caption"));
    }
}

}  // namespace
