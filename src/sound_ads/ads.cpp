/*
 * Prepares the ads SDK when a scene script starts, if the engine offers one, and keeps a single
 * empty banner holder alive across scenes.
 */
#include "sound_ads/ads.hpp"

#include "platform/engine/engine.hpp"
#include "platform/log/log.hpp"

namespace rw::sound_ads {

void set_up_ads(ads::Sdk& sdk) {
    // Both settings come before initialize so that they are already in force when the SDK starts.
    sdk.set_ios_app_pause_on_background(true);
    sdk.set_request_configuration(ads::RequestConfiguration{true});
    sdk.initialize([] { rw::log("Initialization complete."); });
}

namespace {
void set_up_if_present() {
    if (auto* sdk = Engine::current().try_service<ads::Sdk>()) set_up_ads(*sdk);
}
}  // namespace

void Ads::describe(Describe<Ads>&) {}
void Ads::start() { set_up_if_present(); }

void appid::describe(Describe<appid>&) {}
void appid::start() { set_up_if_present(); }

void banner::describe(Describe<banner>&) {}
void banner::start() {
    // The holder survives scene loads, so a later scene finds it here and adds no second one.
    if (engine().find_object("myBannerAdObject")) return;
    Object& holder = engine().create_object("myBannerAdObject");
    holder.add<BannerWrapper>();
    holder.keep_across_loads();
}

void BannerWrapper::describe(Describe<BannerWrapper>&) {}

RW_REGISTER_SCRIPT(Ads)
RW_REGISTER_SCRIPT(appid)
RW_REGISTER_SCRIPT(banner)
RW_REGISTER_SCRIPT(BannerWrapper)

}  // namespace rw::sound_ads
