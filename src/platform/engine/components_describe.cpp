// Scene-data properties of the engine's own components. The loader and the
// runner read and write them through these descriptions (OBJECT.Button.interactable).
#include "platform/engine/animation.hpp"
#include "platform/engine/components.hpp"
#include "platform/engine/fields.hpp"
#include "platform/engine/physics.hpp"

namespace rw {

// The pointer is never read; its type alone selects this overload for the enum. The numbers must
// match the enumerators' values.
inline const EnumTable& enum_table(Body::Type*) {
    static const EnumTable t{{"dynamic", 0}, {"kinematic", 1}};
    return t;
}
inline const EnumTable& enum_table(Area::Kind*) {
    static const EnumTable t{{"box", 0}, {"polygon", 1}};
    return t;
}

namespace {
// Goes through enabled() and set_enabled() instead of a member pointer. Rect, Canvas, Material and
// Body do not call this, so their descriptions below offer no "enabled".
template <class C>
void enabled_property(Describe<C>& d) {
    // The word "template" is required because the type of d depends on C; without it the "<" would
    // parse as less-than.
    d.template property<bool>(
        "enabled", [](const C& c) { return c.enabled(); }, [](C& c, bool v) { c.set_enabled(v); });
}
}  // namespace

// The strings are the names that scene data uses, so renaming one breaks existing data even if the
// C++ member keeps its name. A plain member is bound with field; property is used where reading or
// writing must run code.
void register_engine_components() {
    register_component<SpriteDisplay>([](Describe<SpriteDisplay>& d) {
        d.field("sprite", &SpriteDisplay::sprite).field("color", &SpriteDisplay::color)
         .field("size", &SpriteDisplay::size).field("order", &SpriteDisplay::order);
        enabled_property(d);
    });
    register_component<RectBox>([](Describe<RectBox>& d) {
        d.field("size", &RectBox::size).field("pivot", &RectBox::pivot)
         .field("anchor_min", &RectBox::anchor_min).field("anchor_max", &RectBox::anchor_max)
         .field("mirror_rtl", &RectBox::mirror_rtl);
    });
    register_component<UiImage>([](Describe<UiImage>& d) {
        d.field("sprite", &UiImage::sprite).field("color", &UiImage::color).field("raycast", &UiImage::raycast)
         .field("flip_rtl", &UiImage::flip_rtl);
        enabled_property(d);
    });
    register_component<TextLabel>([](Describe<TextLabel>& d) {
        d.field("text", &TextLabel::text).field("font_size", &TextLabel::font_size)
         .field("color", &TextLabel::color).field("align", &TextLabel::align);
        enabled_property(d);
    });
    // The click actions are not described here, so on_click cannot be reached as a property
    // through this description.
    register_component<Button>([](Describe<Button>& d) {
        d.field("interactable", &Button::interactable).field("pressed", &Button::pressed)
         .field("takes_focus", &Button::takes_focus);
        enabled_property(d);
    });
    register_component<Panel>([](Describe<Panel>& d) {
        d.field("color", &Panel::color);
        enabled_property(d);
    });
    register_component<Canvas>([](Describe<Canvas>& d) {
        d.field("order", &Canvas::order).field("overlay", &Canvas::overlay);
    });
    register_component<Material>([](Describe<Material>& d) { d.field("offset", &Material::offset); });
    // An empty clip reads as "none", and writing "none" clears it, so the value survives a round
    // trip. Writing goes through set_clip, not the bare member. "playing" reads false while
    // paused, and writing false stops the source instead of pausing it.
    register_component<AudioSource>([](Describe<AudioSource>& d) {
        d.property<std::string>(
             "clip", [](const AudioSource& a) { return a.clip.empty() ? std::string("none") : a.clip; },
             [](AudioSource& a, const std::string& v) { a.set_clip(v == "none" ? std::string() : v); })
         .field("loop", &AudioSource::loop).field("volume", &AudioSource::volume)
         .field("play_on_start", &AudioSource::play_on_start).field("speech", &AudioSource::speech)
         .property<bool>("playing", [](const AudioSource& a) { return a.is_playing(); },
                         [](AudioSource& a, bool v) { v ? a.play() : a.stop(); });
        enabled_property(d);
    });
    // Scene data gives "controller" (and may give "state", applied after it);
    // the runner reads .Animator.state and sets either.
    register_component<Animator>([](Describe<Animator>& d) {
        // These setters return a text, empty on success, so the writer receives the problem and
        // nothing is logged here; that is why change_controller is used and not set_controller.
        // "none" stands for no controller in both directions. Setting "state" first would fail,
        // because play needs a controller. The "frame" setter always answers with its refusal and
        // changes nothing.
        d.property<std::string>(
             "controller", [](const Animator& a) { return a.controller().empty() ? std::string("none") : a.controller(); },
             [](Animator& a, const std::string& v) { return a.change_controller(v == "none" ? std::string() : v); })
         .property<std::string>("state", [](const Animator& a) { return a.state(); },
                                [](Animator& a, const std::string& v) { return a.play(v); })
         .property<int>("frame", [](const Animator& a) { return a.frame(); },
                        [](Animator&, int) { return std::string("frame is read only; set state to play a state"); });
        enabled_property(d);
    });
    // "type" is a plain field whose texts come from the Body::Type table above. Gravity scale and
    // frozen use the accessors, while velocity is written straight to the member.
    register_component<Body>([](Describe<Body>& d) {
        d.field("type", &Body::type)
         .property<float>("gravityScale", [](const Body& b) { return b.gravity_scale(); },
                          [](Body& b, float v) { b.set_gravity_scale(v); })
         .property<bool>("frozen", [](const Body& b) { return b.frozen(); },
                         [](Body& b, bool v) { b.set_frozen(v); })
         .field("velocity", &Body::velocity);
    });
    // Size, offset and path count go through their setters, so a write runs the area's own code;
    // kind and trigger are assigned directly.
    register_component<Area>([](Describe<Area>& d) {
        d.field("kind", &Area::kind).field("trigger", &Area::trigger)
         .property<Vec2>("size", [](const Area& a) { return a.size(); }, [](Area& a, Vec2 v) { a.set_size(v); })
         .property<Vec2>("offset", [](const Area& a) { return a.offset(); }, [](Area& a, Vec2 v) { a.set_offset(v); })
         .property<int>("pathCount", [](const Area& a) { return a.path_count(); },
                        [](Area& a, int n) -> std::string {
                            // Both ends are allowed: 0 and Area::kMaxPaths pass, while -1 and
                            // kMaxPaths + 1 return the message and leave the count as it was. The
                            // lambda spells out its return type because "return {}" gives the
                            // compiler nothing to deduce from.
                            if (n < 0 || n > Area::kMaxPaths)
                                return "expected 0 ... " + to_text(Area::kMaxPaths) + " paths, got " + to_text(n);
                            a.set_path_count(n);
                            return {};
                        });
        enabled_property(d);
    });
}

}  // namespace rw
