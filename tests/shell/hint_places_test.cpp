// Where the first-time hint stands, on every level that shows one, in English
// and in Arabic (mirrored HUD), over a whole bob of the hand: the hand, the
// key cap and the gesture's word lie wholly on the 1280x720 screen and off
// the caption of the control they point at; the fingertip touches the
// control; the banner, the score, the hearts and the child or car are no
// less in view with the hint than without it. Each case runs in the headless
// runner on the game's own scenes and reads the places as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/sim_run.hpp"

namespace {

const char* const kHintKeys[] = {"dicaandar",   "dicadevagar", "dicafaixa", "dicatrocarfaixa",
                                 "dicacaminhar", "dicaolhar",   "dicasetas"};

struct Hint {
    std::string scene;
    std::string key;      // the hint shown (every other one already seen)
    std::string control;  // the control it points at
    std::string caption;  // the control's caption ("" when it has none)
    std::string before;   // what brings the hint up, before it shows
    std::string after;    // and once it shows
    std::vector<std::string> keep;  // the banner, the score, the hearts, the child or car
};

void PrintTo(const Hint& h, std::ostream* os) { *os << h.scene << " " << h.key; }

const std::string kWalk = "press @ui/btandar\n";
const std::string kStand = "release @ui/btandar\n";

std::vector<Hint> hints() {
    std::vector<Hint> out;
    for (int n = 1; n <= 22; ++n) {
        const std::string scene = "cena" + std::to_string(n);
        const auto first = out.size();
        if (n >= 9 && n <= 13)
            out.push_back({scene, "dicadevagar", "ui/andar", "ui/andar/texto", "", ""});
        else if (n == 14 || n == 15)
            out.push_back({scene, "dicatrocarfaixa", "ui/faixa", "ui/faixa/texto", "", ""});
        else if (n == 16 || n == 17)  // the lane buttons come up at the first junction
            out.push_back({scene, "dicafaixa", "ui/cima", "", "", ""});
        else
            out.push_back({scene, "dicaandar", "ui/andar", "ui/andar/texto", "", ""});
        for (auto i = first; i < out.size(); ++i) {
            out[i].keep = {"@ui/voltar", "@ui/titulo", "@ui/dica", "@ui/pontos", "@ui/coracao1", "@car"};
            if (n <= 8) out[i].keep.push_back("@ui/coracao2");
            if (n >= 9 && n <= 13) out[i].keep.push_back("@ui/velocimetro");
        }
    }
    for (int n = 1; n <= 8; ++n) {
        const std::string scene = "pedestre" + std::to_string(n);
        const auto first = out.size();
        out.push_back({scene, "dicacaminhar", "ui/btandar", "ui/btandar/legenda", "", ""});
        if (n == 3 || n == 4)  // the look buttons come up in the waiting area
            out.push_back({scene, "dicaolhar", "ui/olharcima", "", kWalk, kStand});
        if (n == 5 || n == 6)  // the choice at the foot of the footbridge
            out.push_back({scene, "dicasetas", "ui/botacima", "ui/botacima/legenda", kWalk, kStand});
        if (n == 7 || n == 8)  // cross or walk on, at the first stop: the cross arrow's hint
            out.push_back({scene, "dicasetas", "ui/setabaixo", "ui/setabaixo/legenda", kWalk, kStand});
        for (auto i = first; i < out.size(); ++i)
            out[i].keep = {"@ui/voltar", "@ui/cabecalho", "@ui/pontos", "@ui/coracao1", "@pedestre"};
    }
    return out;
}

// A box on the screen, y down.
struct Box {
    float x0, y0, x1, y1;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

bool overlaps(const Box& a, const Box& b) {
    constexpr float kSlack = 0.5f;
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

bool on_screen(const Box& b) { return b.x0 >= -0.5f && b.y0 >= -0.5f && b.x1 <= 1280.5f && b.y1 <= 720.5f; }

float gap(const Box& a, const Box& b) {
    return std::max({a.x0 - b.x1, b.x0 - a.x1, a.y0 - b.y1, b.y0 - a.y1, 0.0f});
}

const std::string kHand = "@resultados/ui/dicas/mao";
const std::string kCap = "@resultados/ui/dicas/tecla";
const std::string kWord = "@resultados/ui/dicas/tecla/gesto";
constexpr int kSamples = 36;  // every 4 frames: 2.4 s, a whole hold and several taps

std::string scenario(const Hint& h, int language) {
    std::ostringstream s;
    s << "pref.set linguaa float " << language << "\n";
    for (const char* k : kHintKeys)
        if (h.key != k) s << "pref.set " << k << " int 1\n";
    s << "open " << h.scene << "\nframe\n" << h.before << "until dicas.dica == " << h.key << " within 40\n" << h.after;
    std::vector<std::string> boxes{kHand, kCap, kWord, "@" + h.control};
    if (!h.caption.empty()) boxes.push_back("@" + h.caption);
    for (int i = 0; i < kSamples; ++i) {
        s << "expect dicas.dica == " << h.key << "\n";
        for (const auto& b : boxes) s << "get " << b << ".screenx\nget " << b << ".screeny\nget " << b << ".Rect.size\n";
        // how much of each is in view with the hint, then without it
        for (const auto& k : h.keep) s << "get " << k << ".onscreen\n";
        s << "set " << kHand << ".shown false\nset " << kCap << ".shown false\n";
        for (const auto& k : h.keep) s << "get " << k << ".onscreen\n";
        s << "frame 4\n";
    }
    return s.str();
}

// Every answer of `get`, in order, by path.
std::map<std::string, std::vector<std::string>> answers(const std::string& out) {
    std::map<std::string, std::vector<std::string>> a;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        auto eq = line.find(" = ");
        if (eq == std::string::npos || line.rfind("log: ", 0) == 0) continue;
        a[line.substr(0, eq)].push_back(line.substr(eq + 3));
    }
    return a;
}

class HintPlaces : public ::testing::TestWithParam<std::tuple<Hint, int>> {};

TEST_P(HintPlaces, OnScreenOffTheCaptionTouchingTheControlAndClearOfTheHud) {
    const auto& [h, language] = GetParam();
    auto r = rw_test::run_sim("--ads none", scenario(h, language));
    ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    auto a = answers(r.out);
    auto box = [&](const std::string& o, int i) {
        const float x = std::stof(a[o + ".screenx"].at(i)), y = std::stof(a[o + ".screeny"].at(i));
        const std::string size = a[o + ".Rect.size"].at(i);
        const float w = std::stof(size), hgt = std::stof(size.substr(size.find(',') + 1));
        return Box{x - w / 2, y - hgt / 2, x + w / 2, y + hgt / 2};
    };
    float closest = 1e9f;
    for (int i = 0; i < kSamples; ++i) {
        const Box control = box("@" + h.control, i);
        for (const std::string& part : {kHand, kCap, kWord}) {
            const Box b = box(part, i);
            EXPECT_TRUE(on_screen(b)) << part << " " << b << " at sample " << i;
            if (!h.caption.empty()) {
                const Box caption = box("@" + h.caption, i);
                EXPECT_FALSE(overlaps(b, caption)) << part << " " << b << " over the caption " << caption << " at sample " << i;
            }
        }
        closest = std::min(closest, gap(box(kHand, i), control));
        for (const auto& k : h.keep) {
            const auto& seen = a[k + ".onscreen"];
            EXPECT_EQ(seen.at(2 * i), seen.at(2 * i + 1)) << k << " covered by the hint at sample " << i;
        }
    }
    EXPECT_LE(closest, 2.0f) << "the hand never touches " << h.control;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HintPlaces, ::testing::Combine(::testing::ValuesIn(hints()), ::testing::Values(2, 11)),
                         [](const auto& info) {
                             const Hint& h = std::get<0>(info.param);
                             return h.scene + "_" + h.key + (std::get<1>(info.param) == 11 ? "_ar" : "_en");
                         });

}  // namespace
