#pragma once
// Background music and mute. The music keeper plays one tune across every
// scene (it survives scene loads; later copies destroy themselves), pauses it
// in the car lessons and ducks it under the game's voice. The mute button
// toggles "volume" and applies it to the global listener every frame.
#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::sound_ads {

class musicafundo : public rw::Script {
    RW_SCRIPT(musicafundo)
public:
    rw::Ref<rw::AudioSource> musica;  // plays the tune
    float abaixada = 1.0f;            // share of the tune's volume: 1, down to 0.3 while the voice speaks

    void awake() override;
    void update() override;
    void on_destroy() override;

    // The registered keeper, or none.
    static musicafundo* keeper();

private:
    float volume_ = -1.0f;  // the tune's own volume, from the scene
    static std::weak_ptr<Object> keeper_object_;
    static musicafundo* keeper_;
};

class mute : public rw::Script {
    RW_SCRIPT(mute)
public:
    rw::Ref<rw::Button> mutar;    // toggles mute
    int clique = 0;               // "volume" at scene start and at each press (no rule reads it)
    int volumee = 0;              // "volume" in the latest frame or press
    rw::Ref<rw::UiImage> icone;   // the image on this object, found at scene start
    rw::SpriteAsset mutado;       // icon while muted
    rw::SpriteAsset desmutado;    // icon while the sound is on

    void start() override;
    void update() override;
    void volume();
};

}  // namespace rw::sound_ads
