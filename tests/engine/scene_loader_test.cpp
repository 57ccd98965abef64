// The scene loader refuses broken scene files with file, object and field named,
// and a refused scene leaves the running scene in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/engine/engine.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/headless/sim_probe.hpp"
#include "platform/log/log.hpp"

namespace {

// Writes small scene, prefab and controller files into a temporary folder, loads them, and checks
// either the error text or the objects that were built. SetUp points the engine's scenes_dir at
// that folder. Refused scenes mostly go through load_error, which writes s.json, expects no scene
// and hands back the message, while scenes that should load are opened by the tests themselves.
// Files stay until TearDown, so a later load in the same test still sees the prefabs written
// before it.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rw::link_sim_probe();  // the probe script lives in the runner's library
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests in one process share the path, which works because TearDown empties it between
        // them.
        dir = std::filesystem::temp_directory_path() / ("rw_loader_" + std::to_string(::getpid()));
        // An output stream does not create missing folders, and write() does not check for
        // failure, so the folders must exist first.
        std::filesystem::create_directories(dir / "prefabs");
        engine.scenes_dir = dir;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The name may carry a folder, as in "prefabs/p1". The temporary stream closes at the end of
    // the statement, so the text is on disk before a loader reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    std::string load_error(const std::string& text) {
        write("s", text);
        std::string err;
        auto s = rw::load_scene_file(engine, "s", err);
        // A non-fatal check, so the message is still returned and the caller can show it when a
        // scene loads by mistake.
        EXPECT_EQ(s, nullptr);
        return err;
    }
    std::filesystem::path dir;
    rw::Engine engine;
};

TEST_F(SceneLoaderTest, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The malformed case counts line and column from 1: on its second line the brace after the
    // stray comma is the 16th character, hence 2:16.
    const Case cases[] = {
        {R"({"objects": [{"name": "a", "components": [{"type": "nosuchscript"}]}]})",
         "s.json: object 'a': unknown component or script 'nosuchscript'"},
        {R"({"objects": [{"name": "a", "components": [{"type": "sim_probe", "speed": 1}]}]})",
         "s.json: object 'a': sim_probe: unknown field 'speed'"},
        {R"({"objects": [{"name": "a", "components": [{"type": "sim_probe", "frames": "many"}]}]})",
         "s.json: object 'a': sim_probe.frames: expected an int, got a string"},
        {R"({"objects": [{"name": "a", "components": [{"type": "sim_probe", "value": true}]}]})",
         "s.json: object 'a': sim_probe.value: expected a number, got a bool"},
        {R"({"objects": [{"name": "a", "components": [{"type": "sim_probe", "other": "b/c"}]}]})",
         "s.json: object 'a': sim_probe.other: dangling reference: no object 'b/c'"},
        {R"({"objects": [{"name": "a", "components": [{"type": "sim_probe", "button": "."}]}]})",
         "s.json: object 'a': sim_probe.button: object 'a' has no Button"},
        {R"({"objects": [{"name": "a"}, {"name": "a"}]})", "s.json: object 'a': duplicate object name"},
        {R"({"objects": [{"name": "a", "children": [{"name": "b"}, {"name": "b"}]}]})",
         "s.json: object 'a/b': duplicate object name"},
        {"{\"objects\": [\n  {\"name\": \"a\",}\n]}", "s.json:2:16: malformed JSON"},
        {R"({"objects": [{"name": "a", "colour": 1}]})", "s.json: object 'a': unknown key 'colour'"},
        {R"({"objects": [{"name": "a.b"}]})", "object name 'a.b' may not contain"},
        {R"({"objects": [{"prefab": "missing"}]})", "prefab 'missing': no file"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Button", "onClick": [{"target": ".", "script": "sim_probe", "command": "bump"}]}]}]})",
         "Button.onClick: object 'a' has no script sim_probe"},
        {R"({"objects": [{"name": "a", "components": [{"type": "sim_probe"}, {"type": "Button", "onClick": [{"script": "sim_probe", "command": "fly"}]}]}]})",
         "Button.onClick: sim_probe has no command 'fly'"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Area", "paths": [[[0, 0], [1, 0]]]}]}]})",
         "Area: paths[0]: a path needs at least 3 points"},
    };
    for (const auto& c : cases) {
        // Searched for rather than compared whole, because a message can begin with the full path
        // of the temporary folder.
        auto err = load_error(c.text);
        EXPECT_NE(err.find(c.says), std::string::npos) << "scene: " << c.text << "\nerror: " << err;
    }
}

TEST_F(SceneLoaderTest, PrefabsInstanceWithOverridesAndLocalReferences) {
    // The reference "~/text" is written once in the prefab but has to bind inside each instance,
    // to left/text and to right/text.
    std::ofstream(dir / "prefabs" / "panel.json") << R"({"name": "panel", "components": [{"type": "sim_probe", "other": "~/text", "value": 1}],
        "children": [{"name": "text", "components": [{"type": "Label", "text": "base"}]}]})";
    write("s", R"({"objects": [{"prefab": "panel", "name": "left", "position": [1, 2]},
        {"prefab": "panel", "name": "right", "override": {".": {"sim_probe": {"value": 3}}, "text": {"Label": {"text": "changed"}}}}]})");
    ASSERT_TRUE(engine.open_scene_now("s"));
    auto* left = engine.find_object("left");
    auto* right = engine.find_object("right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->world_position(), (rw::Vec2{1, 2}));
    // Reads a field by name through the script's type information and prints it, so numbers are
    // compared as text and a reference as the path of its object.
    auto field = [](rw::Object* o, const char* f) {
        auto* s = dynamic_cast<rw::Script*>(o->get_by_type_name("sim_probe"));
        return s->type_info().field(f)->print(*s);
    };
    EXPECT_EQ(field(left, "other"), "left/text");
    EXPECT_EQ(field(right, "other"), "right/text");
    // Only the right instance overrides the value, so the left one must keep the prefab's 1.
    EXPECT_EQ(field(left, "value"), "1");
    EXPECT_EQ(field(right, "value"), "3");
    EXPECT_EQ(engine.find_object("right/text")->get<rw::TextLabel>()->text, "changed");
}

// ".." steps up to the parent, so a prefab included by another reaches the
// includer's objects; an override still names only the prefab's own.
TEST_F(SceneLoaderTest, DotDotStepsUpToTheParent) {
    // The scene names this instance 'a' under 'top', so the inner prefab's root ends up at
    // top/a/inner, with mark beside it.
    std::ofstream(dir / "prefabs" / "outer.json") << R"({"name": "outer", "children": [{"name": "mark"}, {"prefab": "inner"}]})";
    const std::string scene = R"({"objects": [{"name": "top", "children": [{"prefab": "outer", "name": "a"}]}]})";
    struct Case {
        const char* ref;
        const char* bound;  // the path bound, or nullptr: the reference dangles
    };
    // For "~/leaf/../../mark" the walk starts at top/a/inner, goes down to leaf, back up to inner,
    // up to top/a and then down to mark. "~/../../.." climbs through top/a and top and then runs
    // out of parents.
    const Case cases[] = {
        {"~/../mark", "top/a/mark"}, {"~/leaf/../../mark", "top/a/mark"}, {"./..", "top/a"}, {"~/../..", "top"},
        {"~/../../..", nullptr},  // a root object has no parent
        {"../top", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        // Only the inner prefab changes from case to case. The quote just before the raw string's
        // closing delimiter belongs to the JSON and opens the reference's value.
        std::ofstream(dir / "prefabs" / "inner.json") << R"({"name": "inner", "components": [{"type": "sim_probe", "other": ")"
                                                      << c.ref << R"("}], "children": [{"name": "leaf"}]})";
        write("s", scene);
        std::string err;
        auto s = rw::load_scene_file(engine, "s", err);
        if (!c.bound) {
            EXPECT_EQ(s, nullptr);
            // The file named is the prefab in which the reference is written, while the object is
            // named by its full path in the scene.
            EXPECT_NE(err.find("inner.json: object 'top/a/inner': sim_probe.other: dangling reference: no object '" +
                               std::string(c.ref) + "'"),
                      std::string::npos) << err;
            continue;
        }
        ASSERT_TRUE(s) << err;
        auto* probe = dynamic_cast<rw::Script*>(s->find("top/a/inner")->get_by_type_name("sim_probe"));
        EXPECT_EQ(probe->type_info().field("other")->print(*probe), c.bound);
    }
    // Here mark does have a sim_probe, so the override is refused only because its path leaves the
    // prefab. The inner prefab on disk still holds the last case's dangling "../top", yet the
    // message expected is the override's.
    auto err = load_error(R"({"objects": [{"name": "top", "children": [{"name": "mark", "components": [{"type": "sim_probe"}]},
        {"prefab": "outer", "override": {"../mark": {"sim_probe": {"value": 2}}}}]}]})");
    EXPECT_NE(err.find("prefab 'top/outer': override: no object '../mark' in the prefab"), std::string::npos) << err;
}

TEST_F(SceneLoaderTest, RefusedSceneKeepsTheRunningOne) {
    write("good", R"({"objects": [{"name": "keep"}]})");
    write("bad", R"({"objects": [{"name": "x", "components": [{"type": "nosuch"}]}]})");
    ASSERT_TRUE(engine.open_scene_now("good"));
    // Capturing starts once the good scene is open, so the single line counted below belongs to
    // the refused load.
    rw::LogCapture log;
    engine.load_scene("bad");
    // load_scene only requests the change, which is applied at the end of a frame. Without this
    // frame the test would pass the name check with nothing tried.
    engine.frame(1.0f / 60);
    EXPECT_EQ(engine.active_scene_name(), "good");
    ASSERT_NE(engine.find_object("keep"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("scene 'bad' refused: "), std::string::npos);
    EXPECT_NE(log.lines()[0].find("unknown component or script 'nosuch'"), std::string::npos);
}

TEST_F(SceneLoaderTest, PrefabsThatIncludeEachOtherAreRefusedNamingTheFiles) {
    struct Case {
        std::map<std::string, std::string> prefabs;
        const char* says;
    };
    // The chain is printed up to the repeated file. For a and b the blame falls on b.json, because
    // its entry closes the circle by including a again.
    const Case cases[] = {
        {{{"self", R"({"name": "self", "children": [{"prefab": "self"}]})"}},
         "self.json: prefab 'self': prefabs include each other: prefabs/self.json -> prefabs/self.json"},
        {{{"a", R"({"name": "a", "children": [{"prefab": "b"}]})"}, {"b", R"({"name": "b", "children": [{"prefab": "a"}]})"}},
         "b.json: prefab 'a': prefabs include each other: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
    };
    for (const auto& c : cases) {
        for (const auto& [name, text] : c.prefabs) std::ofstream(dir / "prefabs" / (name + ".json")) << text;
        // The map is sorted by key, so this is "a" in the two-file case, which fixes where the
        // printed chain starts.
        const std::string first = c.prefabs.begin()->first;
        auto err = load_error(R"({"objects": [{"prefab": ")" + first + R"("}]})");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // The same prefab twice side by side, or nested in another, is no cycle.
    std::ofstream(dir / "prefabs" / "leaf.json") << R"({"name": "leaf"})";
    // The two instances need names of their own, since siblings with the same name are refused as
    // duplicates.
    std::ofstream(dir / "prefabs" / "pair.json")
        << R"({"name": "pair", "children": [{"prefab": "leaf", "name": "l1"}, {"prefab": "leaf", "name": "l2"}]})";
    write("ok", R"({"objects": [{"prefab": "pair"}, {"prefab": "leaf"}]})");
    std::string err;
    EXPECT_NE(rw::load_scene_file(engine, "ok", err), nullptr) << err;
}

// Numbers the physics cannot take are refused at load, with file, object and
// field named, instead of failing an assertion in the running game.
TEST_F(SceneLoaderTest, NonFiniteAndOutOfRangeNumbersAreRefused) {
    struct Case {
        const char* object;
        const char* says;
    };
    // The values fail at different stages. 1e400 does not fit a double, so the parser stops before
    // an object is known and none is named. 1e39 fits a double but not a float, and 1e7 fits both
    // and is still refused. 4294967296 is 2^32, one past what 32 bits hold. 18446744073709551615
    // is reported ending in 616 because a double rounds it to 2^64.
    const Case cases[] = {
        {R"({"name": "a", "position": [1e39, 0]})", "s.json: object 'a': position: x: 1e+39 is out of range"},
        {R"({"name": "a", "scale": [1, -2e9]})", "s.json: object 'a': scale: y: -2e+09 is out of range"},
        {R"({"name": "a", "rotation": 1e300})", "s.json: object 'a': rotation: 1e+300 is out of range"},
        {R"({"name": "a", "position": [1e400, 0]})", "s.json: malformed JSON: number overflow"},
        {R"({"name": "a", "components": [{"type": "Area", "size": [-9223372036854775808, 1]}]})",
         "s.json: object 'a': Area.size: x: -9223372036854775808 is out of range"},
        {R"({"name": "a", "components": [{"type": "Area", "paths": [[[0, 0], [1e7, 0], [0, 1]]]}]})",
         "s.json: object 'a': Area: paths[0]: 1e+07 is out of range"},
        {R"({"name": "a", "components": [{"type": "Body", "gravityScale": 1e30}]})",
         "s.json: object 'a': Body.gravityScale: 1e+30 is out of range"},
        {R"({"name": "a", "components": [{"type": "Body", "velocity": [0, 18446744073709551615]}]})",
         "s.json: object 'a': Body.velocity: y: 18446744073709551616 is out of range"},
        {R"({"name": "a", "components": [{"type": "sim_probe", "frames": 4294967296}]})",
         "s.json: object 'a': sim_probe.frames: 4294967296 is out of range for an int"},
        {R"({"name": "a", "components": [{"type": "Area", "pathCount": 2000000000}]})",
         "s.json: object 'a': Area.pathCount: expected 0 ... 1024 paths, got 2000000000"},
    };
    for (const auto& c : cases) {
        auto err = load_error(std::string(R"({"objects": [)") + c.object + "]}");
        EXPECT_NE(err.find(c.says), std::string::npos) << c.object << "\nerror: " << err;
    }
    // The accepting side: a million in either direction is still a valid position, and a negative
    // gravity scale is allowed.
    write("fine", R"({"objects": [{"name": "a", "position": [-1000000, 1000000], "components": [{"type": "Body", "gravityScale": -0.3}]}]})");
    std::string err;
    EXPECT_NE(rw::load_scene_file(engine, "fine", err), nullptr) << err;
}

TEST_F(SceneLoaderTest, DeepNestingIsRefusedWithAClearError) {
    // Builds the given number of objects, each the only child of the one before, with a leaf
    // innermost. Each level adds two JSON levels, an object and its children list.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "n", "children": [)";
            close += "]}";
        }
        return R"({"objects": [)" + open + R"({"name": "leaf"})" + close + "]}";
    };
    // The outer object and list give 2 levels, 20000 objects give 40000 and the leaf gives 1,
    // which makes 40003.
    EXPECT_NE(load_error(nested(20000)).find("s.json: nested 40003 levels deep"), std::string::npos);
    // 64 wrapping objects plus the leaf are 65 deep, one over the limit. The text is only 131 JSON
    // levels deep, so it is the object limit that answers.
    EXPECT_NE(load_error(nested(64)).find("objects nested more than 64 deep"), std::string::npos);
    write("ok", nested(40));
    std::string err;
    EXPECT_NE(rw::load_scene_file(engine, "ok", err), nullptr) << err;
}

// The file at fault is the one named first.
// Prefabs that include the next one twice, sixteen deep, would build 65,536
// bodies (Box2D's broad phase once crashed on them): the whole scene's object
// count is capped, so loading and --check-scenes refuse it, naming the
// scene. A scene of bodies just under the cap opens and runs.
TEST_F(SceneLoaderTest, ObjectsAScenePrefabsBuildAreCapped) {
    const std::string box = R"("components": [{"type": "Body", "gravityScale": 1.0},
                                                {"type": "Area", "kind": "box", "size": [1.0, 1.0]}])";
    // p1 to p15 each include the next prefab twice and p16 is the box itself. That doubles fifteen
    // times, to 32,768 boxes and 65,535 objects in all, from sixteen tiny files.
    for (int k = 1; k <= 16; ++k) {
        const std::string next = "p" + std::to_string(k + 1);
        write("prefabs/p" + std::to_string(k),
              k == 16 ? R"({"name": "box", )" + box + "}"
                      : R"({"name": "p", "children": [{"prefab": ")" + next + R"(", "name": "a"}, {"prefab": ")" + next +
                            R"(", "name": "b"}]})");
    }
    const std::string err = load_error(R"({"objects": [{"prefab": "p1", "name": "boxes"}]})");
    // The path is left open after 'boxes/a/' because the exact object depends on the cap. It does
    // show that the cap is reached while the first branch is still being built.
    EXPECT_NE(err.find("s.json: the scene builds more than " + std::to_string(rw::kMaxSceneObjects) +
                       " objects (the next is 'boxes/a/"),
              std::string::npos) << err;
    // The folder holds one scene, so exactly one problem is expected, worded as the loader words
    // it. The prefab files are not reported as scenes of their own.
    const auto problems = rw::check_scenes(engine);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], err);

    std::string many = R"({"objects": [)";
    // Builds exactly as many objects as the cap allows, so the cap itself must be accepted. They
    // are laid out in rows of 64: object 63 is at (63, 0) and object 64 at (0, 1), so the boxes do
    // not all start on one spot.
    for (std::size_t i = 0; i < rw::kMaxSceneObjects; ++i)
        many += (i ? ", " : "") + std::string(R"({"name": "b)") + std::to_string(i) + R"(", "position": [)" +
                std::to_string(i % 64) + ", " + std::to_string(i / 64) + "], " + box + "}";
    // Overwrites the refused s.json, otherwise the check below would still report it.
    write("s", many + "]}");
    EXPECT_TRUE(rw::check_scenes(engine).empty());
    ASSERT_TRUE(engine.open_scene_now("s"));
    // Half a second of game time, so the physics really steps with this many bodies.
    for (int f = 0; f < 30; ++f) engine.frame(1.0f / 60.0f);
}

TEST_F(SceneLoaderTest, ErrorsBlameTheFileAtFault) {
    std::ofstream(dir / "prefabs" / "panel.json") << R"({"name": "panel"})";
    auto err = load_error(R"({"objects": [{"prefab": "panel", "name": "bad.name"}]})");
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the path. The bad name is written in the scene, so the scene is blamed and not
    // the prefab.
    EXPECT_EQ(err.rfind((dir / "s.json").string() + ": prefab 'panel': object name 'bad.name'", 0), 0u) << err;

    // Animator controllers are read from the anim folder under assets_dir, which SetUp does not
    // set.
    engine.assets_dir = dir;
    std::filesystem::create_directories(dir / "anim");
    std::ofstream(dir / "anim" / "logo_broken.json") << R"({"states": [{"name": "a", "frames": ["x"], "frame_length": 1e400}]})";
    err = load_error(R"({"objects": [{"name": "logo", "components": [{"type": "Animator", "controller": "logo_broken"}]}]})");
    EXPECT_EQ(err.rfind((dir / "anim" / "logo_broken.json").string() + ": malformed JSON", 0), 0u) << err;
    // The scene that names the broken controller comes later in the message, so the reader can
    // find both ends of the reference.
    EXPECT_NE(err.find("named by " + (dir / "s.json").string() + ": object 'logo': Animator.controller"),
              std::string::npos) << err;
}

TEST_F(SceneLoaderTest, SceneNamesCannotLeaveTheScenesFolder) {
    std::string err;
    EXPECT_EQ(rw::load_scene_file(engine, "../etc/passwd", err), nullptr);
    // The complaint has to be about the name itself, not about a file that could not be found.
    EXPECT_NE(err.find("is not a scene name"), std::string::npos);
}

}  // namespace
