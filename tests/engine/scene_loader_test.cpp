// The scene loader refuses broken scene files with file, object and field named,
// and a refused scene leaves the running scene in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/headless/sim_probe.hpp"
#include "platform/log/log.hpp"

namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rw::link_sim_probe();  // the probe script lives in the runner's library
        dir = std::filesystem::temp_directory_path() / ("rw_loader_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "prefabs");
        engine.scenes_dir = dir;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    std::string load_error(const std::string& text) {
        write("s", text);
        std::string err;
        auto s = rw::load_scene_file(engine, "s", err);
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
        auto err = load_error(c.text);
        EXPECT_NE(err.find(c.says), std::string::npos) << "scene: " << c.text << "\nerror: " << err;
    }
}

TEST_F(SceneLoaderTest, PrefabsInstanceWithOverridesAndLocalReferences) {
    std::ofstream(dir / "prefabs" / "panel.json") << R"({"name": "panel", "components": [{"type": "sim_probe", "other": "~/text", "value": 1}],
        "children": [{"name": "text", "components": [{"type": "Label", "text": "base"}]}]})";
    write("s", R"({"objects": [{"prefab": "panel", "name": "left", "position": [1, 2]},
        {"prefab": "panel", "name": "right", "override": {".": {"sim_probe": {"value": 3}}, "text": {"Label": {"text": "changed"}}}}]})");
    ASSERT_TRUE(engine.open_scene_now("s"));
    auto* left = engine.find_object("left");
    auto* right = engine.find_object("right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->world_position(), (rw::Vec2{1, 2}));
    auto field = [](rw::Object* o, const char* f) {
        auto* s = dynamic_cast<rw::Script*>(o->get_by_type_name("sim_probe"));
        return s->type_info().field(f)->print(*s);
    };
    EXPECT_EQ(field(left, "other"), "left/text");
    EXPECT_EQ(field(right, "other"), "right/text");
    EXPECT_EQ(field(left, "value"), "1");
    EXPECT_EQ(field(right, "value"), "3");
    EXPECT_EQ(engine.find_object("right/text")->get<rw::TextLabel>()->text, "changed");
}

TEST_F(SceneLoaderTest, RefusedSceneKeepsTheRunningOne) {
    write("good", R"({"objects": [{"name": "keep"}]})");
    write("bad", R"({"objects": [{"name": "x", "components": [{"type": "nosuch"}]}]})");
    ASSERT_TRUE(engine.open_scene_now("good"));
    rw::LogCapture log;
    engine.load_scene("bad");
    engine.frame(1.0f / 60);
    EXPECT_EQ(engine.active_scene_name(), "good");
    ASSERT_NE(engine.find_object("keep"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("scene 'bad' refused: "), std::string::npos);
    EXPECT_NE(log.lines()[0].find("unknown component or script 'nosuch'"), std::string::npos);
}

TEST_F(SceneLoaderTest, SceneNamesCannotLeaveTheScenesFolder) {
    std::string err;
    EXPECT_EQ(rw::load_scene_file(engine, "../etc/passwd", err), nullptr);
    EXPECT_NE(err.find("is not a scene name"), std::string::npos);
}

}  // namespace
