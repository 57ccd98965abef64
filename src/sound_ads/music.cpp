/*
 * One registered keeper drives the tune each frame from the active scene's name and whether the
 * engine is speaking. The mute button works apart from it: a press only writes the preference, and
 * its `update` turns that into listener volume, pause and icon, so the tune's own volume is left
 * alone.
 */
#include "sound_ads/music.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::sound_ads {

std::weak_ptr<Object> musicafundo::keeper_object_;
musicafundo* musicafundo::keeper_ = nullptr;

namespace {
constexpr float kDucked = 0.3f;      // the tune's share under speech
constexpr float kDuckSpeed = 4.0f;   // shares a second: down or up in about a fifth of a second
}  // namespace

void musicafundo::describe(Describe<musicafundo>& d) {
    d.field("musica", &musicafundo::musica).field("abaixada", &musicafundo::abaixada);
}

musicafundo* musicafundo::keeper() {
    // The weak pointer guards the raw one: `keeper_` is handed out only while its object exists
    // and is not marked destroyed.
    auto o = keeper_object_.lock();
    return (o && !o->destroyed()) ? keeper_ : nullptr;
}

void musicafundo::awake() {
    if (keeper()) {
        // The tune already playing goes on; this copy goes.
        engine().destroy(object());
        return;
    }
    keeper_ = this;
    keeper_object_ = object().weak_from_this();
    object().keep_across_loads();
}

void musicafundo::on_destroy() {
    // A surplus copy leaves through here too, and must not unregister the keeper.
    if (keeper_ == this) {
        keeper_ = nullptr;
        keeper_object_.reset();
    }
}

void musicafundo::update() {
    const std::string& scene = engine().active_scene_name();
    // Matches exactly "aprenda1" to "aprenda9"; a longer name such as "aprenda10" fails the size
    // test.
    bool car_lesson = scene.size() == 8 && scene.compare(0, 7, "aprenda") == 0 && scene[7] >= '1' && scene[7] <= '9';
    if (car_lesson) {
        musica->pause();
    } else if (!musica->is_playing()) {
        musica->play();
    }
    // Under the voice the tune steps down, and back up once it is silent.
    if (volume_ < 0.0f) volume_ = musica->volume;
    const float target = engine().speaking() ? kDucked : 1.0f;
    const float step = kDuckSpeed * dt();
    // Moves one step and stops at the target without overshooting: at 60 frames a second a step is
    // about 0.067, so 1 to 0.3 takes about 11 frames.
    abaixada = abaixada < target ? std::min(target, abaixada + step) : std::max(target, abaixada - step);
    musica->volume = volume_ * abaixada;
}

void mute::describe(Describe<mute>& d) {
    d.field("mutar", &mute::mutar)
        .field("clique", &mute::clique)
        .field("volumee", &mute::volumee)
        .field("icone", &mute::icone)
        .field("mutado", &mute::mutado)
        .field("desmutado", &mute::desmutado)
        .command("volume", &mute::volume);
}

void mute::start() {
    mutar->add_listener([this] { volume(); });
    clique = prefs().get_int(progress::kVolume, 0);
    icone.set(object().get<UiImage>());
}

void mute::volume() {
    clique = prefs().get_int(progress::kVolume, 0);
    // A value never written reads 0 and counts as sound on, so the first press gives 2 (muted),
    // the next 1, then 2 again.
    int state = clique == 2 ? 1 : 2;
    prefs().set_int(progress::kVolume, state);
    volumee = state;
}

void mute::update() {
    volumee = prefs().get_int(progress::kVolume, 0);
    Listener& l = engine().listener;
    bool muted = volumee == 2;
    l.volume = muted ? 0.0f : 1.0f;
    l.paused = muted;
    icone->sprite = muted ? mutado : desmutado;
}

RW_REGISTER_SCRIPT(musicafundo)
RW_REGISTER_SCRIPT(mute)

}  // namespace rw::sound_ads
