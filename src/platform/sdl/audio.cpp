/*
 * Keeps the sound device in step with the audio sources of the live objects, one pass per frame.
 * Until open succeeds, sync returns at once. A pass first applies the listener's pause, then
 * compares each source's generation with the one kept in its Track and starts, pauses or halts on
 * a difference, sets volumes, and finally drops tracks whose source was not met. start takes its
 * decoded clip from chunk and its channel from free_channel. Who holds a channel is written in
 * both Track::channel and channel_owner_, and counts only while the two agree.
 */
#include "platform/sdl/audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/json/data_file.hpp"
#include "platform/log/log.hpp"

namespace rw::sdl {

namespace {
constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;
constexpr long kSweepFrames = 600;  // how often clips nobody names are freed
}  // namespace

// A failed or muted open leaves open_ false and has already undone its own steps, so there is
// nothing to close. Channels are halted before the chunks they read from are freed.
Mixer::~Mixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::open(bool mute) {
    if (mute) {
        log("audio: muted (--mute); the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("audio: no audio device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(std::string("audio: no audio device (") + Mix_GetError() + "); the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // Indexed by channel number, so its size must stay equal to the number of allocated channels;
    // free_channel grows both together.
    channel_owner_.assign(kChannels, nullptr);
    // SDL_mixer marks a paused channel with the tick of the pause, so a pause
    // in SDL's first millisecond (tick 0) would not hold: let that tick pass.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    log(std::string("audio: playing through the ") + (driver ? driver : "default") + " audio driver");
    return true;
}

// The returned chunk stays owned by chunks_. Null means an empty name, a clip that failed for
// good, or a file not there yet; only the last is read again on a later call.
Mix_Chunk* Mixer::chunk(Engine& e, const std::string& clip) {
    if (clip.empty()) return nullptr;
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    if (bad_clips_.count(clip)) return nullptr;
    auto file = e.clips.file(clip);
    // Clips are read as every data file is (read_data_file), then decoded.
    constexpr std::size_t kMaxClipBytes = std::size_t{64} << 20;
    std::string bytes, problem = "not in the clip manifest";
    Mix_Chunk* c = nullptr;
    if (!file.empty() && read_data_file(file, kMaxClipBytes, bytes, problem) == ReadResult::Ok) {
        // SDL_RWFromConstMem does not copy, so bytes must outlive the decoding, which is complete
        // when this call returns. The final 1 makes the loader close the stream.
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!c) problem = Mix_GetError();
    }
    // This matches the message text exactly: if read_data_file worded it differently, an absent
    // file would land in bad_clips_ and never be retried.
    if (!c && !file.empty() && problem == "there is no such file") {
        // Not there yet (a browser fetches a language's narration when it is
        // first shown): tried again when next played, and told once.
        if (absent_clips_.insert(clip).second) log("audio: clip '" + clip + "' is not here yet (" + file.string() + ")");
        return nullptr;
    }
    if (!c) {
        bad_clips_[clip] = true;
        log("audio: clip '" + clip + "' cannot be played (" + (file.empty() ? problem : file.string() + ": " + problem) +
            ")");
        return nullptr;
    }
    chunks_[clip] = c;
    return c;
}

// Returns the lowest idle channel; a paused one still counts as playing and is not taken. When all
// are busy the pool doubles, 32 to 64 to 128 to 256, and the first new channel, numbered n, is
// returned. At 256 the answer is -1.
int Mixer::free_channel() {
    int n = static_cast<int>(channel_owner_.size());
    for (int ch = 0; ch < n; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (n >= kMaxChannels) return -1;
    int grown = std::min(kMaxChannels, n * 2);
    Mix_AllocateChannels(grown);
    channel_owner_.resize(static_cast<std::size_t>(grown), nullptr);
    return n;
}

// A track's channel number can be stale, since a finished channel may have gone to another source;
// the owner entry decides.
int Mixer::channel_of(const AudioSource& a) const {
    auto it = tracks_.find(&a);
    if (it == tracks_.end()) return -1;
    int ch = it->second.channel;
    if (ch < 0 || ch >= static_cast<int>(channel_owner_.size()) || channel_owner_[static_cast<std::size_t>(ch)] != &a)
        return -1;
    return ch;
}

// The test for negative numbers matters because SDL_mixer takes -1 as all channels and would
// return a count.
bool Mixer::channel_playing(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel) != 0; }
bool Mixer::channel_paused(int channel) const { return open_ && channel >= 0 && Mix_Paused(channel) != 0; }

// src is only compared, not read, because sync also passes addresses of sources that are gone. A
// channel since taken by another source plays on; only the track is reset.
void Mixer::halt(const AudioSource* src, Track& t) {
    if (t.channel >= 0 && t.channel < static_cast<int>(channel_owner_.size())) {
        auto& owner = channel_owner_[static_cast<std::size_t>(t.channel)];
        if (owner == src) {
            Mix_HaltChannel(t.channel);
            owner = nullptr;
        }
    }
    t.channel = -1;
    t.paused = false;
    t.volume = -1;
}

void Mixer::start(Engine& e, const AudioSource& a, Track& t) {
    halt(&a, t);
    Mix_Chunk* c = chunk(e, a.clip);
    if (!c) return;
    int ch = free_channel();
    if (ch < 0) {
        if (!told_full_) log("audio: every channel is busy; a sound was skipped");
        told_full_ = true;
        return;
    }
    Mix_PlayChannel(ch, c, a.loop ? -1 : 0);
    // t.paused stays false here, so sync resumes this channel when the listener's pause ends.
    if (listener_paused_) Mix_Pause(ch);
    channel_owner_[static_cast<std::size_t>(ch)] = &a;
    t.channel = ch;
    t.clip = a.clip;
    t.paused = false;
    // The channel may still have its last user's volume; -1 matches no real level, so sync sets it
    // in the same pass.
    t.volume = -1;
}

void Mixer::drop_unused_clips(Engine& e) {
    std::set<std::string> wanted;
    for (Object* o : e.all_objects())
        for (auto* a : o->get_all<AudioSource>())
            if (!a->clip.empty()) wanted.insert(a->clip);
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        // A clip still sounding after its source was given another name is kept until a later
        // sweep. Mix_GetChunk can name a chunk that has ended, hence the Mix_Playing test.
        for (int ch = 0; ch < static_cast<int>(channel_owner_.size()); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) playing = true;
        if (!wanted.count(it->first) && !playing) {
            Mix_FreeChunk(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void Mixer::sync(Engine& e) {
    if (!open_) return;
    ++frames_;
    // The listener's pause holds every channel.
    if (e.listener.paused != listener_paused_) {
        listener_paused_ = e.listener.paused;
        if (listener_paused_) {
            Mix_Pause(-1);
        } else {
            for (auto& [src, t] : tracks_)
                if (channel_of(*src) >= 0 && !t.paused) Mix_Resume(t.channel);
        }
    }
    float master = std::clamp(e.listener.volume, 0.0f, 1.0f);
    std::set<const AudioSource*> live;
    for (Object* o : e.all_objects()) {
        for (auto* a : o->get_all<AudioSource>()) {
            live.insert(a);
            auto it = tracks_.find(a);
            // An expired owner locks to null and so differs too. Without this check a new source
            // at a reused address would inherit the old generation and channel.
            if (it != tracks_.end() && it->second.owner.lock().get() != o) {
                // The address belongs to a new source now.
                halt(it->first, it->second);
                tracks_.erase(it);
                it = tracks_.end();
            }
            if (it == tracks_.end()) {
                Track t;
                t.owner = o->weak_from_this();
                it = tracks_.emplace(a, std::move(t)).first;
                if (!a->clip.empty()) chunk(e, a->clip);  // decode early: no hitch at its first play
            }
            Track& t = it->second;
            if (a->generation() != t.generation) {
                t.generation = a->generation();
                if (a->is_playing()) {
                    start(e, *a, t);
                } else if (a->paused()) {
                    if (channel_of(*a) >= 0) Mix_Pause(t.channel);
                    t.paused = true;
                } else {
                    halt(a, t);
                }
            } else if (a->is_playing() && a->loop && channel_of(*a) < 0 && t.clip == a->clip) {
                // Looping was switched on after a one-shot start ended on the device.
                start(e, *a, t);
            }
            int ch = channel_of(*a);
            if (ch >= 0) {
                // With MIX_MAX_VOLUME at 128, a source at 0.5 under a listener at 0.5 gives 32.
                int vol = static_cast<int>(std::lround(MIX_MAX_VOLUME * std::clamp(a->volume, 0.0f, 1.0f) * master));
                if (vol != t.volume) {
                    Mix_Volume(ch, vol);
                    t.volume = vol;
                }
            }
        }
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (!live.count(it->first)) {
            halt(it->first, it->second);
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
    if (frames_ % kSweepFrames == 0) drop_unused_clips(e);
}

}  // namespace rw::sdl
