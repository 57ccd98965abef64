/*
 * Switches the five lamps and the five stop areas as groups, from a timer that the calling
 * controller advances.
 */
#include "car/five_lamp_light.hpp"

#include <array>

namespace rw::car {

bool FiveLampLight::show_before_green(float stops_on_until) {
    if (temposemaforo <= 1.0f) show_lamps(amarelo);
    // This also holds after 5.0: at 5.2 the lamps turn red here, so the caller must show green
    // after this call.
    if (temposemaforo >= 1.0f) show_lamps(vermelho);
    if (temposemaforo <= stops_on_until) enable_stops(true);
    return temposemaforo >= 5.0f;
}

void FiveLampLight::show_lamps(const rw::SpriteAsset& lamp) {
    for (auto* l : {&semaforo1, &semaforo2, &semaforo3, &semaforo4, &semaforo5}) (*l)->sprite = lamp;
}

void FiveLampLight::enable_stops(bool on) {
    for (auto* s : {&obstaculosemaforo1, &obstaculosemaforo2, &obstaculosemaforo3, &obstaculosemaforo4,
                    &obstaculosemaforo5})
        (*s)->set_enabled(on);
}

}  // namespace rw::car
