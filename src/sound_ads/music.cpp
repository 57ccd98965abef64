#include "sound_ads/music.hpp"

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::sound_ads {

std::weak_ptr<Object> musicafundo::keeper_object_;
musicafundo* musicafundo::keeper_ = nullptr;

void musicafundo::describe(Describe<musicafundo>& d) { d.field("musica", &musicafundo::musica); }

musicafundo* musicafundo::keeper() {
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
    if (keeper_ == this) {
        keeper_ = nullptr;
        keeper_object_.reset();
    }
}

void musicafundo::update() {
    const std::string& scene = engine().active_scene_name();
    bool car_lesson = scene.size() == 8 && scene.compare(0, 7, "aprenda") == 0 && scene[7] >= '1' && scene[7] <= '9';
    if (car_lesson) {
        musica->pause();
    } else if (!musica->is_playing()) {
        musica->play();
    }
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
