#pragma once
// The ads SDK, simulated: the lifecycle of the mobile SDK the game is written
// against, with no network. How loads turn out is a setting (Fill), so every
// path of the game's ad code can be driven from a test or the headless runner.
//
// Callbacks. Every callback (initialisation complete, load finished, ad
// closed, ad failed to show) is delivered from update(dt), which the engine
// calls once at the start of every frame on the game thread; never from
// inside the call that caused it. A callback queued while update() is
// delivering waits for the next update().
//
// Fill behaviour, fixed for each load when load_interstitial is called:
//   Fill      the load succeeds at the next update
//   None      the load fails (no fill, code 3) at the next update
//   Slow      the load succeeds once 2 s of game time have passed to update()
//             after the load call (the update that reaches 2.0 s delivers it)
//   FailShow  the load succeeds at the next update, but show() fails: the
//             failed-to-show handler runs at the next update
//
// Call record. calls() lists one word per SDK call and per delivered
// callback, in order:
//   pauseOnBackground       set_ios_app_pause_on_background(true)
//   pauseOnBackgroundOff    set_ios_app_pause_on_background(false)
//   requestConfiguration    set_request_configuration(...)
//   initialize              initialize(...)
//   initialized             the initialisation callback delivered
//   adRequest               build_request() after a request configuration
//   adRequestUnconfigured   build_request() before any request configuration
//                           (also logged: the request is not child-directed)
//   loadInterstitial        load_interstitial(...)
//   loaded                  load callback delivered with an ad
//   loadFailed              load callback delivered with an error
//   canShow                 Interstitial::can_show()
//   show                    Interstitial::show()
//   closedHandler           Interstitial::set_closed_handler(...)
//   failedToShowHandler     Interstitial::set_failed_to_show_handler(...)
//   closed                  the ad closed by the player, delivered
//   failedToShow            the ad failed to show, delivered
//   release                 Interstitial::release()
// Calls on a released ad are recorded too, and do nothing else. A callback
// event is recorded when it is delivered, whether or not a handler is set; an
// event due to a released ad is dropped unrecorded.
//
// The player's side: while an ad is shown, showing() is true until
// player_close() (the runner's "ad close") or fail_show() ("ad fail").
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rw::ads {

enum class Fill { Fill, None, Slow, FailShow };

// Load errors: 3 no fill (Fill::None). Show errors: 0 the ad failed to show
// (Fill::FailShow), 1 the ad was already shown, 2 another ad is being shown,
// 3 the ad failed while on screen (fail_show()).
struct AdError {
    int code = 0;
    std::string message;
};

struct RequestConfiguration {
    bool tag_for_child_directed_treatment = false;
};

// A plain ad request (no keywords, no extras); made by Sdk::build_request.
class AdRequest {
public:
    // Whether the SDK's request configuration was child-directed when built.
    bool child_directed() const { return child_directed_; }

private:
    friend class Sdk;
    explicit AdRequest(bool child_directed) : child_directed_(child_directed) {}
    bool child_directed_;
};

namespace detail {
struct Core;
}

class Interstitial;
using InterstitialPtr = std::shared_ptr<Interstitial>;

// Exactly one of the two is set: the ad, or the error.
using LoadCallback = std::function<void(InterstitialPtr ad, std::optional<AdError> error)>;
using ClosedHandler = std::function<void()>;
using FailedToShowHandler = std::function<void(const AdError& error)>;

// A loaded interstitial, handed over by the load callback. After release()
// it ignores every call and none of its handlers runs again.
class Interstitial : public std::enable_shared_from_this<Interstitial> {
public:
    // True when loaded, not released and not yet shown (an ad shows once).
    bool can_show();
    void show();
    void set_closed_handler(ClosedHandler handler);
    void set_failed_to_show_handler(FailedToShowHandler handler);
    void release();

    bool released() const { return released_; }
    const std::string& ad_unit_id() const { return unit_id_; }

    // Made by the SDK only.
    Interstitial(std::weak_ptr<detail::Core> core, std::string unit_id, bool fail_show);

private:
    friend struct detail::Core;
    std::weak_ptr<detail::Core> core_;
    std::string unit_id_;
    bool fail_show_;
    bool shown_ = false;
    bool released_ = false;
    ClosedHandler on_closed_;
    FailedToShowHandler on_failed_;
};

class Sdk {
public:
    explicit Sdk(Fill fill = Fill::Fill);
    ~Sdk();
    Sdk(const Sdk&) = delete;
    Sdk& operator=(const Sdk&) = delete;

    void set_fill(Fill fill);
    Fill fill() const;

    // The game's side, in the order the game calls them.
    void set_ios_app_pause_on_background(bool on);
    void set_request_configuration(const RequestConfiguration& config);
    void initialize(std::function<void()> on_complete);  // may be repeated
    AdRequest build_request();
    void load_interstitial(const std::string& ad_unit_id, const AdRequest& request, LoadCallback callback);

    // Delivers the callbacks that are due; dt is the frame time in seconds.
    void update(float dt);

    // The player's side. Both return false (and do nothing) when no ad is shown.
    bool showing() const;
    bool player_close();
    bool fail_show();

    // Inspection for tests and the runner.
    const std::vector<std::string>& calls() const;
    void clear_calls();
    bool child_directed() const;       // the applied configuration's value
    bool configured() const;           // a request configuration was applied
    bool pause_on_background() const;
    bool initialized() const;          // an initialisation callback was delivered
    int pending() const;               // callbacks not yet delivered

private:
    std::shared_ptr<detail::Core> core_;
};

}  // namespace rw::ads
