// Reading order, where the arrows lead, and the table of direct keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/focus.hpp"
#include "platform/engine/keys.hpp"
#include "platform/engine/object.hpp"

namespace {

using rw::FocusItem;
using rw::Key;

// Elements by name at screen centres (design pixels), all w x h, children of
// the group named before a '/'.
struct Layout {
    std::vector<std::shared_ptr<rw::Object>> keep;
    std::vector<FocusItem> items;
    rw::Object& group(const std::string& name) {
        for (auto& o : keep)
            if (o->name() == name) return *o;
        keep.push_back(std::make_shared<rw::Object>(name));
        return *keep.back();
    }
    void add(const std::string& path, float x, float y, float w = 100, float h = 60) {
        auto slash = path.find('/');
        keep.push_back(std::make_shared<rw::Object>(path.substr(slash + 1)));
        rw::Object& o = *keep.back();
        o.set_parent(&group(path.substr(0, slash)), false);
        items.push_back({&o, {x, y}, {w, h}, {x, y}, 0});
    }
    std::string names() const {
        std::string s;
        for (auto& it : items) s += (s.empty() ? "" : " ") + it.object->name();
        return s;
    }
    int at(const std::string& name) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].object->name() == name) return static_cast<int>(i);
        return -1;
    }
};

// A level list: a grid of three and two, a Menu button under it; and a
// palette beside a picture.
Layout grid() {
    Layout l;
    l.add("grid/b3", 500, 100);
    l.add("grid/b1", 100, 104);  // a few pixels lower: still the same row
    l.add("grid/b2", 300, 98);
    l.add("grid/b4", 100, 220);
    l.add("grid/b5", 300, 220);
    l.add("ui/menu", 640, 600, 200, 60);
    return l;
}

TEST(FocusOrder, RowsTopToBottomEachMirroredForRightToLeft) {
    Layout l = grid();
    rw::sort_reading_order(l.items, false);
    EXPECT_EQ(l.names(), "b1 b2 b3 b4 b5 menu");
    rw::sort_reading_order(l.items, true);
    EXPECT_EQ(l.names(), "b3 b2 b1 b5 b4 menu");
}

TEST(FocusOrder, ArrowsGoByPlaceAndFallBackToReadingOrder) {
    struct Case {
        const char* from;
        Key key;
        bool rtl;
        const char* to;
    };
    const Case cases[] = {
        {"b1", Key::Right, false, "b2"},
        {"b2", Key::Down, false, "b5"},
        {"b5", Key::Up, false, "b2"},
        {"b4", Key::Down, false, "menu"},
        // Right at the end of a row goes on in reading order, not up into another row.
        {"b5", Key::Right, false, "menu"},
        {"b3", Key::Right, false, "b4"},
        // Left at the start of the first row wraps to the last element.
        {"b1", Key::Left, false, "menu"},
        // Mirrored: at the row's end on the left, Left reads on; Right at its start wraps back.
        {"b1", Key::Left, true, "b5"},
        {"b3", Key::Right, true, "menu"},
        // Up and Down may cross to the nearest element of any row.
        {"menu", Key::Up, false, "b3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::string(rw::key_name(c.key)) + (c.rtl ? " rtl" : ""));
        Layout l = grid();
        rw::sort_reading_order(l.items, c.rtl);
        int to = rw::focus_toward(l.items, l.at(c.from), c.key, c.rtl);
        ASSERT_GE(to, 0);
        EXPECT_EQ(l.items[static_cast<std::size_t>(to)].object->name(), c.to);
    }
}

TEST(FocusOrder, SidewaysReachesAnotherGroupOffTheRow) {
    // A palette on the right, a picture's parts on the left, none on a shared row.
    Layout l;
    l.add("palette/red", 1075, 130, 90, 70);
    l.add("palette/orange", 1185, 130, 90, 70);
    l.add("picture/lamp", 470, 230, 90, 90);
    l.add("picture/pole", 470, 560, 40, 140);
    rw::sort_reading_order(l.items, false);
    EXPECT_EQ(l.items[static_cast<std::size_t>(rw::focus_toward(l.items, l.at("red"), Key::Left, false))].object->name(),
              "lamp");
    EXPECT_EQ(rw::focus_toward({}, 0, Key::Left, false), -1);
}

TEST(KeyTable, ReadsEntriesAndNamesEveryBadOne) {
    rw::KeyTable t;
    std::string err = t.parse(R"({"keys": [
        {"script": "Botaoandar", "key": "space"},
        {"script": "nosuchscript", "key": "space"},
        {"script": "btandarcontra", "key": "up", "button": "clique"},
        {"script": "btandarcontra", "key": "sideways", "button": "btcima"},
        {"script": "btandarcontra", "key": "tab", "button": "btcima"},
        {"script": "btandarcone", "key": "up", "when": {"nofield": 1}},
        {"script": "btandarcone", "key": "Down", "when": {"clique": 2}},
        {"script": "btandarcontra", "key": "up", "buton": "btcima"}
    ]})", "keys.json");
    for (const char* part : {"entry 2: no script type 'nosuchscript'", "entry 3: btandarcontra has no reference field 'clique'",
                             "entry 4: 'sideways'", "entry 5: 'tab'", "entry 6: btandarcone has no field 'nofield'",
                             "entry 8: unknown field 'buton'"})
        EXPECT_NE(err.find(part), std::string::npos) << part << " in: " << err;
    ASSERT_EQ(t.entries().size(), 2u);
    EXPECT_EQ(t.entries()[1].key, Key::Down);
    EXPECT_EQ(t.entries()[1].when.at(0).second, "2");
    EXPECT_NE(t.parse("[1, 2]", "keys.json").find("keys.json: expected"), std::string::npos);
    EXPECT_NE(t.parse("{", "keys.json").find("not valid JSON"), std::string::npos);
}

// A "when" holds plain values: one nested a hundred thousand deep (which
// once crashed the first key press of a level) or a list is refused with
// the entry named, and the table's other entries still count.
TEST(KeyTable, WhenValuesAreFlatAndDeepNestingIsRefused) {
    rw::KeyTable t;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string err = t.parse(R"({"keys": [{"script": "btandarcone", "key": "up", "when": {"clique": )" + deep + "}}]}",
                              "keys.json");
    EXPECT_NE(err.find("keys.json: not a key table file: nested 100004 levels deep"), std::string::npos) << err;
    EXPECT_TRUE(t.entries().empty());
    err = t.parse(R"({"keys": [{"script": "btandarcone", "key": "up", "when": {"clique": [1]}},
                              {"script": "btandarcone", "key": "down", "when": {"clique": {"a": 2}}},
                              {"script": "Botaoandar", "key": "space"}]})",
                  "keys.json");
    EXPECT_NE(err.find("entry 1: \"when\" value of 'clique' must be"), std::string::npos) << err;
    EXPECT_NE(err.find("entry 2: \"when\" value of 'clique' must be"), std::string::npos) << err;
    ASSERT_EQ(t.entries().size(), 1u);
}

TEST(KeyTable, TheGamesTableNamesLiveScriptsAndFields) {
    rw::KeyTable t;
    EXPECT_EQ(t.load(std::string(RW_SOURCE_ASSETS) + "/keys.json"), "");
    EXPECT_GE(t.entries().size(), 10u);
}

TEST(KeyNames, SdlNamesAnyCase) {
    EXPECT_EQ(rw::key_from_name("Return"), Key::Return);
    EXPECT_EQ(rw::key_from_name("LEFT SHIFT"), Key::Shift);
    EXPECT_EQ(rw::key_from_name("escape"), Key::Escape);
    EXPECT_FALSE(rw::key_from_name("f11"));
}

}  // namespace
