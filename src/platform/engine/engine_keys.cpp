// Keys and the keyboard focus (see engine.hpp and focus.hpp).
//
// A key goes, in this order:
// - Escape: puts a carried item back, else it is the back key of this frame.
// - Space, Up, Down, Left, Right: to the control the key table gives it in this
//   scene (held while the key is down), except while the focus rests on
//   elements that came up and took it (a result panel): then as below, until
//   the focus is moved back onto a level control. An arrow the level's
//   controls use does nothing while none of them can take it.
// - Tab (Shift+Tab backwards) and the arrows: move the focus; the first such
//   key only shows it, on the scene's first direct-key control or else on the
//   first element in reading order of the topmost layer.
// - Space and Return: hold the focused element as a finger would; letting go
//   clicks a button or taps a script. An element that can be dragged is picked
//   up instead, and the next Space or Return on an element that takes drops
//   drops it there; the carried picture follows the focus.
// The focus ring shows from the first key (a direct key too) until the
// pointer is used. Elements that come up while it shows (a result panel, the
// next question) take the focus, the topmost layer's first, unless they are
// direct-key controls or buttons that take no focus (speakers); when the
// focused element goes, the focus moves to the nearest one left.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/engine/each_script.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/focus.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw {

namespace {

constexpr int kNoOrder = -1000000;
constexpr float kArabic = 11.0f;  // language number of Arabic

int index_of(const std::vector<FocusItem>& items, const Object* o) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].object == o) return static_cast<int>(i);
    return -1;
}

bool is_control(const Object& o, const std::vector<Object*>& controls) {
    return std::find(controls.begin(), controls.end(), &o) != controls.end();
}

}  // namespace

void Engine::key_down(Key k) {
    input_.push_back([this, k] { on_key_down(k); });
}

void Engine::key_up(Key k) {
    input_.push_back([this, k] { on_key_up(k); });
}

void Engine::release_keys() {
    input_.push_back([this] {
        for (int i = 0; i < kKeyCount; ++i) {
            key_is_down_[i] = false;
            if (auto t = key_target_[i].lock()) {
                key_target_[i].reset();
                end_hold(*t, key_holder(static_cast<Key>(i)), key_pos_[i], false);
            }
        }
    });
}

Object* Engine::focused() const { return focus_shown_ ? focused_.lock().get() : nullptr; }

KeyTable& Engine::key_table() {
    if (!keys_) {
        keys_ = std::make_unique<KeyTable>();
        auto file = assets_dir / "keys.json";
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            log("keys: no key table at " + file.string() + "; levels take no direct keys");
        } else if (auto err = keys_->load(file); !err.empty()) {
            log("keys: " + err);
        }
    }
    return *keys_;
}

bool Engine::right_to_left() const {
    auto* p = try_service<Prefs>();
    return p && p->get_float("linguaa", 0.0f) == kArabic;
}

std::vector<Script*> Engine::live_scripts() const {
    std::vector<Script*> out;
    for (Object* o : all_objects())
        for (Script* s : scripts_of(*o))
            if (shown_script(*s)) out.push_back(s);
    return out;
}

void Engine::reset_keys_for_scene() {
    holds_.clear();
    focused_.reset();
    carried_.reset();
    last_items_.clear();
    has_last_centre_ = false;
    focus_popped_ = false;
    focus_rect_.reset();
    for (auto& t : key_target_) t.reset();
}

void Engine::on_key_down(Key k) {
    int i = static_cast<int>(k);
    if (key_is_down_[i]) return;  // a repeat, or a second device on the same key
    key_is_down_[i] = true;
    if (k == Key::Shift) return;
    if (k == Key::Escape) {
        if (carried()) cancel_carry();
        else back_this_frame_ = true;
        return;
    }
    if (is_control_key(k) && !carried()) {
        auto scripts = live_scripts();
        bool level_key = !focused() || !focus_popped_;
        if (Object* t = key_table().target(k, scripts); t && level_key) {
            key_target_[i] = t->weak_from_this();
            key_by_focus_[i] = false;
            key_pos_[i] = screen_position(*t);
            log("keys: " + std::string(key_name(k)) + " holds '" + t->path() + "'");
            begin_hold(*t, key_holder(k), key_pos_[i]);
            // The ring shows on the level's control from now on, so that a
            // panel that comes up takes it and the same key answers there.
            if (!focus_shown_) show_focus();
            return;
        }
        // A key of this level's controls never moves the focus while they are
        // hidden (the look buttons before the kerb): Left pressed early does nothing.
        if (level_key && k != Key::Space && key_table().claims(k, scripts)) return;
    }
    if (k == Key::Space || k == Key::Return) activate_focused(k);
    else move_focus(k);
}

void Engine::on_key_up(Key k) {
    int i = static_cast<int>(k);
    if (!key_is_down_[i]) return;
    key_is_down_[i] = false;
    if (auto t = key_target_[i].lock()) {
        key_target_[i].reset();
        log("keys: " + std::string(key_name(k)) + " lets go of '" + t->path() + "'");
        end_hold(*t, key_holder(k), key_pos_[i], true);
    }
}

void Engine::show_focus() {
    focus_shown_ = true;
    last_items_.clear();
    update_focus();
}

void Engine::move_focus(Key k) {
    auto items = focus_candidates(*this, carried() != nullptr, right_to_left());
    int at = index_of(items, focused());
    if (at < 0) {  // the first key shows the focus where it is
        show_focus();
        return;
    }
    int n = static_cast<int>(items.size());
    int to = at;
    if (k == Key::Tab) to = key_is_down_[static_cast<int>(Key::Shift)] ? (at + n - 1) % n : (at + 1) % n;
    else to = focus_toward(items, at, k, right_to_left());
    if (to < 0 || to == at) return;
    // A focused element held by Space or Return lets go, without a click, as
    // the focus leaves it (a control held by its direct key stays held).
    for (Key h : {Key::Space, Key::Return}) {
        int hi = static_cast<int>(h);
        auto t = key_target_[hi].lock();
        if (t && key_by_focus_[hi] && t.get() == items[static_cast<std::size_t>(at)].object) {
            key_target_[hi].reset();
            end_hold(*t, key_holder(h), key_pos_[hi], false);
        }
    }
    const FocusItem& next = items[static_cast<std::size_t>(to)];
    focused_ = next.object->weak_from_this();
    if (is_control(*next.object, key_table().targets(live_scripts()))) focus_popped_ = false;
    if (auto item = carried_.lock())
        each_script(*item, [&](Script& s) { call_hook(s, [&] { s.on_drag(PointerEvent{next.hit}); }); });
    update_focus();
}

void Engine::activate_focused(Key k) {
    auto items = focus_candidates(*this, carried() != nullptr, right_to_left());
    int at = index_of(items, focused());
    if (at < 0) {
        show_focus();
        return;
    }
    const FocusItem& f = items[static_cast<std::size_t>(at)];
    Object& o = *f.object;
    if (carried()) {
        drop_carried(o, f.hit);
        return;
    }
    auto* b = o.get<Button>();
    if (!b && (pointer_hooks_of(o) & kHookDragBegin)) {
        begin_hold(o, kCarryHolder, f.hit);
        carried_ = o.weak_from_this();
        log("keys: picked up '" + o.path() + "'");
        each_script(o, [&](Script& s) { call_hook(s, [&] { s.on_drag_begin(PointerEvent{f.hit}); }); });
        if (!o.destroyed()) each_script(o, [&](Script& s) { call_hook(s, [&] { s.on_drag(PointerEvent{f.hit}); }); });
        update_focus();
        return;
    }
    int i = static_cast<int>(k);
    key_target_[i] = o.weak_from_this();
    key_by_focus_[i] = true;
    key_pos_[i] = f.hit;
    log("keys: " + std::string(key_name(k)) + " holds '" + o.path() + "'");
    begin_hold(o, key_holder(k), f.hit);
}

void Engine::drop_carried(Object& cell, Vec2 pos) {
    auto item = carried_.lock();
    carried_.reset();
    if (!item) return;
    auto cell_ref = cell.weak_from_this();
    log("keys: dropped '" + item->path() + "' on '" + cell.path() + "'");
    each_script(*item, [&](Script& s) { call_hook(s, [&] { s.on_drag(PointerEvent{pos}); }); });
    // The drop goes to the cell before the drag end goes to the item, as with the pointer.
    if (auto c = cell_ref.lock(); c && !c->destroyed())
        each_script(*c, [&](Script& s) { call_hook(s, [&] { s.on_drop(PointerEvent{pos}); }); });
    if (!item->destroyed()) each_script(*item, [&](Script& s) { call_hook(s, [&] { s.on_drag_end(PointerEvent{pos}); }); });
    if (!item->destroyed()) end_hold(*item, kCarryHolder, pos, false);
}

void Engine::cancel_carry() {
    auto item = carried_.lock();
    carried_.reset();
    if (!item || item->destroyed()) return;
    Vec2 pos = screen_position(*item);
    each_script(*item, [&](Script& s) { call_hook(s, [&] { s.on_drag_end(PointerEvent{pos}); }); });
    if (!item->destroyed()) end_hold(*item, kCarryHolder, pos, false);
}

void Engine::update_focus() {
    focus_rect_.reset();
    if (auto item = carried_.lock(); item && (item->destroyed() || !item->active_in_hierarchy())) cancel_carry();
    if (!focus_shown_) return;
    bool carrying = carried() != nullptr;
    auto items = focus_candidates(*this, carrying, right_to_left());
    bool fresh = carrying != last_carrying_ || last_items_.empty();
    std::vector<std::weak_ptr<Object>> now;
    // The level's direct-key controls, found only when an element is new or
    // the focus has no place yet: most frames need neither.
    std::optional<std::vector<Object*>> found_controls;
    auto controls = [&]() -> const std::vector<Object*>& {
        if (!found_controls) found_controls = key_table().targets(live_scripts());
        return *found_controls;
    };
    int first_new = -1;
    for (std::size_t j = 0; j < items.size(); ++j) {
        Object* o = items[j].object;
        now.push_back(o->weak_from_this());
        bool known = std::any_of(last_items_.begin(), last_items_.end(), [o](auto& w) { return w.lock().get() == o; });
        // A level's own controls (look buttons, arrows) come and go with their keys; they never take the
        // focus, nor does a button that says it should not (a speaker beside a text).
        const Button* b = o->get<Button>();
        if (known || is_control(*o, controls()) || (b && !b->takes_focus)) continue;
        if (first_new < 0 || items[j].order > items[static_cast<std::size_t>(first_new)].order)
            first_new = static_cast<int>(j);
    }
    last_items_ = std::move(now);
    last_carrying_ = carrying;
    if (items.empty()) return;
    int at = index_of(items, focused_.lock().get());
    if (!fresh && first_new >= 0) {
        at = first_new;  // what has just come up (a result panel, the next question) takes the focus
        focus_popped_ = true;
    } else if (at < 0 && has_last_centre_) {
        // The focused element went: the nearest one to where it was.
        float best = 0;
        for (std::size_t j = 0; j < items.size(); ++j) {
            float dx = items[j].centre.x - last_centre_.x, dy = items[j].centre.y - last_centre_.y;
            if (at < 0 || dx * dx + dy * dy < best) {
                at = static_cast<int>(j);
                best = dx * dx + dy * dy;
            }
        }
    } else if (at < 0) {
        // First shown: the level's own control, else the first element of the topmost layer.
        int top = kNoOrder;
        for (auto& it : items) top = std::max(top, it.order);
        for (std::size_t j = 0; j < items.size() && at < 0; ++j)
            if (is_control(*items[j].object, controls())) at = static_cast<int>(j);
        for (std::size_t j = 0; j < items.size() && at < 0; ++j)
            if (items[j].order == top) at = static_cast<int>(j);
    }
    const FocusItem& f = items[static_cast<std::size_t>(at)];
    focused_ = f.object->weak_from_this();
    last_centre_ = f.centre;
    has_last_centre_ = true;
    focus_rect_ = ScreenRect{f.centre, f.size};
    if (logged_focus_.lock().get() != f.object) {
        logged_focus_ = focused_;
        log("keys: focus on '" + f.object->path() + "'");
    }
}

}  // namespace rw
