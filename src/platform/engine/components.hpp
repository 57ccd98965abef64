#pragma once
// The engine's own components. Scene data names them by type_name(); the
// runner reads their properties as OBJECT.Type.property.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/object.hpp"

namespace rw {

class Script;

// A picture in the world (lamps, cars, signs).
class SpriteDisplay : public Component {
public:
    static constexpr std::string_view kType = "Sprite";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<SpriteDisplay>(*this); }
    SpriteAsset sprite;
    Color color{};
    Vec2 size{1.0f, 1.0f};  // world units
    int order = 0;          // drawing order within the world
};

// Screen-space rectangle of a UI element, in design pixels (1280 x 720, y down),
// relative to the parent rectangle's centre (or the screen centre). An element
// whose place reads in a direction (a tile of a grid, a level button, the HUD,
// the result buttons) sets mirror_rtl: while the shown language reads right to
// left its offset from the parent's centre is mirrored left for right, and its
// children, placed from its centre, go with it.
class RectBox : public Component {
public:
    static constexpr std::string_view kType = "Rect";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<RectBox>(*this); }
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    bool mirror_rtl = false;
};

// A UI picture: sprite, tint and the pointer-hit flag. A picture that points
// the way of reading (an arrow meaning "next" or "back") sets flip_rtl: it is
// drawn mirrored while the shown language reads right to left.
class UiImage : public Component {
public:
    static constexpr std::string_view kType = "Image";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<UiImage>(*this); }
    SpriteAsset sprite;
    Color color{};
    bool raycast = true;  // the pointer can hit it
    bool flip_rtl = false;
};

class TextLabel : public Component {
public:
    static constexpr std::string_view kType = "Label";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<TextLabel>(*this); }
    std::string text;
    float font_size = 32.0f;
    Color color{0.1f, 0.1f, 0.1f, 1.0f};
    std::string align = "center";  // left | center | right
};

// A command bound to a button: a script on some object, and a command of it.
struct ClickAction {
    std::weak_ptr<Object> target;
    std::string script;   // script type name on target
    std::string command;  // command name of that script
    std::string arg;      // optional argument in text form
    std::function<void()> fn;  // set for actions added by code at run time
};

class Button : public Component {
public:
    static constexpr std::string_view kType = "Button";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Button>(*this); }
    bool interactable = true;
    bool pressed = false;  // the pointer is down on it (drawn pressed)
    bool takes_focus = true;  // coming up, it takes the keyboard focus (a speaker beside a text does not)
    std::vector<ClickAction> on_click;
    void add_listener(std::function<void()> fn) { on_click.push_back(ClickAction{{}, {}, {}, {}, std::move(fn)}); }
    // Whether a click reaches the actions: shown, enabled and interactable.
    bool clickable() const;
    // Runs the click actions (in order). Returns false when not clickable.
    bool click();
};

// A panel: a plain UI container with an optional background colour.
class Panel : public Component {
public:
    static constexpr std::string_view kType = "Panel";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Panel>(*this); }
    Color color{0, 0, 0, 0};
};

// A screen-space canvas drawn over the world; higher order draws later (on top).
class Canvas : public Component {
public:
    static constexpr std::string_view kType = "Canvas";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Canvas>(*this); }
    int order = 0;
    bool overlay = true;
};

// Material of a renderer: texture offset for scrolling backgrounds.
class Material : public Component {
public:
    static constexpr std::string_view kType = "Material";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Material>(*this); }
    Vec2 offset{};
};

// A sound source. Clips are resources by name with a length in seconds.
class AudioSource : public Component {
public:
    static constexpr std::string_view kType = "Audio";
    std::string_view type_name() const override { return kType; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<AudioSource>(*this); }
    std::string clip;      // resource name, empty for none
    float clip_length = 0; // seconds
    bool loop = false;
    float volume = 1.0f;
    bool play_on_start = false;
    bool speech = false;   // the game's voice: what it says, not a sound effect

    void play();
    void stop();
    void pause();
    bool is_playing() const { return playing_ && !paused_; }
    bool paused() const { return paused_; }
    float time() const { return time_; }
    // Gives the source a clip by name from the game's resources; an unknown
    // name leaves it with no clip.
    void set_clip(const std::string& name);
    // Advances playing time; a clip that is not looping ends after its length.
    void advance(float dt);
    // Bumped on every play/stop/pause, so a mixer backend can follow.
    unsigned generation() const { return generation_; }

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    unsigned generation_ = 0;
};

}  // namespace rw
