#pragma once
// Scene files: assets/scenes/NAME.json, prefabs in assets/scenes/prefabs/NAME.json.
//
//   {"objects": [OBJECT, ...]}
//   OBJECT = {"name": "car", "tag": "", "active": true, "position": [x, y],
//             "rotation": 0, "scale": [1, 1], "survive": false,
//             "components": [{"type": "Sprite", "sprite": "car"},
//                            {"type": "colisao", "hitcount": 0, "btvoltarmenu": "ui/back"}],
//             "children": [OBJECT, ...]}
//          | {"prefab": "result_panels", "name": "...", "position": [...], "active": ..., "tag": ...,
//             "override": {"child/path": {"TYPE": {"field": value}}}}
//
// A reference is an object path: "a/b" from the scene root, "." for the own
// object, "~/a" (or "~") from the root of the enclosing prefab instance; a
// part ".." steps up to the parent ("~/../a": beside the instance, so a prefab
// included by another reaches its includer's objects; "./.." the own parent);
// a suffix "#N" picks the Nth component of the referenced kind on that object.
// Override paths name the prefab's own objects and take no "..".
// Buttons take "onClick": [{"target": PATH, "script": TYPE, "command": NAME, "arg": TEXT}].
// Polygon areas take "paths": [[[x, y], ...], ...].
//
// Limits: objects nest at most 64 deep, prefabs include prefabs at most 16
// deep, and a scene builds at most kMaxSceneObjects objects in all (a prefab
// counts each time it is included), so prefabs that include others twice
// over cannot build tens of thousands of bodies; --check-scenes refuses such
// a scene as loading does.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rw {

class Engine;
class Scene;

// Far more than any scene of the game builds (the largest about 190).
inline constexpr std::size_t kMaxSceneObjects = 4096;

// Builds the scene NAME from engine.scenes_dir; no script hooks run. On any
// problem returns nullptr and sets error to "FILE: WHERE: WHAT".
std::unique_ptr<Scene> load_scene_file(Engine& engine, const std::string& name, std::string& error);

// Loads every scene file of engine.scenes_dir; returns one line per problem.
std::vector<std::string> check_scenes(Engine& engine);

// Every scene name (file stem) in engine.scenes_dir, sorted.
std::vector<std::string> scene_names(const Engine& engine);

}  // namespace rw
