#pragma once
// Sound through SDL_mixer: every AudioSource of the live objects is followed
// once per frame. A source whose generation() changed is brought to its new
// state: playing starts its clip from the beginning on a channel of its own
// (looping when it loops), paused pauses that channel, stopped (or a clip
// that ended) halts it. Its volume times the listener's volume is applied
// every frame; the listener's pause pauses every channel and its end resumes
// the ones that are not paused themselves. A source whose object is gone is
// halted.
//
// Clips are decoded once (music, effects and narration alike) and kept while
// a live source names them or a channel plays them. With no audio device, or
// with --mute, nothing is opened, the game runs silent, and the log says so
// once.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"

namespace rw::sdl {

class Mixer {
public:
    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the audio device (SDL's audio subsystem is started here). Returns
    // false, after one log line, when the game has to run silent.
    bool open(bool mute);
    bool active() const { return open_; }

    // Follows the sources; call once per frame after Engine::frame.
    void sync(Engine& engine);

    // What a source is doing on the device (tests): -1 no channel.
    int channel_of(const AudioSource& a) const;
    bool channel_playing(int channel) const;
    bool channel_paused(int channel) const;
    std::size_t clips_loaded() const { return chunks_.size(); }

private:
    struct Track {
        std::weak_ptr<Object> owner;
        unsigned generation = 0;
        int channel = -1;
        std::string clip;
        int volume = -1;
        bool paused = false;
    };
    Mix_Chunk* chunk(Engine& e, const std::string& clip);
    void start(Engine& e, const AudioSource& a, Track& t);
    void halt(const AudioSource* src, Track& t);
    int free_channel();
    void drop_unused_clips(Engine& e);

    bool open_ = false;
    bool listener_paused_ = false;
    std::map<const AudioSource*, Track> tracks_;
    std::vector<const AudioSource*> channel_owner_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, bool> bad_clips_;
    std::set<std::string> absent_clips_;  // files missing so far, logged once
    long frames_ = 0;
    bool told_full_ = false;
};

}  // namespace rw::sdl
