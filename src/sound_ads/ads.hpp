#pragma once
// Ads: the SDK set-up (every request child-directed, set before the SDK is
// initialised) and the banner holder. The interstitial itself is the menu
// hub's (shell/carregatela).
#include "platform/ads/ads.hpp"
#include "platform/engine/script.hpp"

namespace rw::sound_ads {

// Pause on background, child-directed request configuration, then
// initialisation with a completion line on the log.
void set_up_ads(rw::ads::Sdk& sdk);

class Ads : public rw::Script {
    RW_SCRIPT(Ads)
public:
    void start() override;
};

// The same set-up under the other name scenes use.
class appid : public rw::Script {
    RW_SCRIPT(appid)
public:
    void start() override;
};

// Makes sure one persistent "myBannerAdObject" with a BannerWrapper exists.
class banner : public rw::Script {
    RW_SCRIPT(banner)
public:
    void start() override;
};

// The banner holder's component; no behaviour, no banner is ever requested.
class BannerWrapper : public rw::Script {
    RW_SCRIPT(BannerWrapper)
};

}  // namespace rw::sound_ads
