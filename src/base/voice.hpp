#pragma once
// voz: the game's voice, the one player of everything the game says aloud:
// a lesson's narration and every spoken caption (fala). It sits on an object
// with an audio source marked as speech and says clips one after another.
//
// A scene has one voice: a lesson's narration source (the narrator puts the
// voice there), or an object "voz" made the first time something is said.
// A text that comes up by itself waits for what is being said to end; one
// that interrupts (a result panel, a quiz's answer, a speaker button pressed)
// cuts what was asked for in earlier frames and goes before what came up by
// itself in the same frame. While the sound is muted ("volume"
// 2) the voice says nothing and stops at once.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::base {

class voz : public rw::Script {
    RW_SCRIPT(voz)
public:
    std::string dizendo;  // the clip being said ("" when silent)
    int fila = 0;         // clips waiting after it

    // The voice of the active scene: the first voz there; else one on the
    // first speech source of the scene; else a new object "voz" with one.
    static voz& of_scene();
    // The voice of the active scene when it has one already, else none.
    static voz* existing();
    // The voice on the object of `source`, made there when missing; the
    // source becomes a speech source.
    static voz& on(AudioSource& source);

    // Says `clips` in turn for `owner` (the text that asks; it may be none).
    // A clip the game does not have is passed over.
    void say(const std::vector<std::string>& clips, Object* owner, bool interrupt);
    // What `owner` asked for and is not said yet, or is being said, stops.
    void forget(const Object* owner);
    void stop();

    void update() override;

private:
    struct Line {
        std::string clip;
        std::weak_ptr<Object> owner;
        long frame = -1;
        bool interrupt = false;
    };
    AudioSource& source() const;
    void next();
    void show_state();
    std::deque<Line> queue_;
    Line now_;
    AudioSource* source_ = nullptr;
};

}  // namespace rw::base
