/*
 * Runs button click actions and keeps the playback state of sound sources. A click walks a copy of
 * the action list, calling code listeners directly and resolving scene-data actions through
 * object, script and command, with each failed lookup logged and skipped. Playback is only flags
 * and a clock here; the generation counter tells a mixer that something changed.
 */
#include "platform/engine/components.hpp"

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"

namespace rw {

bool Button::clickable() const {
    return enabled() && interactable && object().active_in_hierarchy();
}

bool Button::click() {
    if (!clickable()) return false;
    Engine& e = engine();
    // Copy: an action may add listeners or destroy this button's scene.
    auto actions = on_click;
    for (auto& a : actions) {
        if (a.fn) {
            auto fn = a.fn;
            e.call_guarded(fn, "click action of '" + object().path() + "'");
            continue;
        }
        auto target = a.target.lock();
        if (!target || target->destroyed()) {
            log("Button '" + object().path() + "': click action target is gone");
            continue;
        }
        Script* s = nullptr;
        // There is no break, so with two components of this type name the last one gets the
        // command.
        for (auto& c : target->components())
            if (c->type_name() == a.script) s = dynamic_cast<Script*>(c.get());
        if (!s) {
            log("Button '" + object().path() + "': no script " + a.script + " on '" + target->path() + "'");
            continue;
        }
        if (auto err = e.call_command(*s, a.command, a.arg); !err.empty())
            log("Button '" + object().path() + "': " + err);
    }
    return true;
}

void AudioSource::play() {
    if (clip.empty()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    ++generation_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    ++generation_;
}

void AudioSource::pause() {
    if (playing_ && !paused_) {
        paused_ = true;
        ++generation_;
    }
}

void AudioSource::set_clip(const std::string& name) {
    auto& lib = engine().clips;
    if (!lib.has(name)) {
        clip.clear();
        clip_length = 0;
    } else {
        clip = name;
        clip_length = lib.length(name);
    }
    stop();
}

void AudioSource::advance(float dt) {
    if (!playing_ || paused_) return;
    time_ += dt;
    // Only a source that does not loop ends: a 0.5 s clip advanced by 0.2 stops on the third call,
    // and a length of 0 stops on the first.
    if (!loop && time_ >= clip_length) {
        playing_ = false;
        time_ = 0;
        ++generation_;
    }
}

}  // namespace rw
