/*
 * Simulates an interstitial ad SDK in memory: calls are recorded by name, and their results are
 * queued as timed events. Callbacks run only inside the Sdk's update, which advances game time and
 * delivers what is due, so nothing completes without it. The Sdk and its ads work on one shared
 * core; an ad holds only a weak link to it, while the core holds the ad on screen and queued
 * events hold the ad they concern. The request configuration has to be set before a request is
 * built for its child-directed setting to reach that request.
 */
#include "platform/ads/ads.hpp"

#include <deque>
#include <utility>

#include "platform/log/log.hpp"

namespace rw::ads {

namespace {
constexpr double kSlowLoadSeconds = 2.0;
// Frame times arrive as floats; a sum that is 2.0 s up to float rounding counts.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

namespace detail {

// One pending result. The kind decides which fields count: on_init for Initialized, on_load with
// unit_id and fail_show for Loaded, on_load with error for LoadFailed, and ad for the two results
// of showing.
struct Event {
    enum class Kind { Initialized, Loaded, LoadFailed, Closed, FailedToShow };
    explicit Event(Kind k) : kind(k) {}
    Kind kind;
    double due = 0.0;  // game time from which it may be delivered
    std::function<void()> on_init;
    LoadCallback on_load;
    std::string unit_id;
    bool fail_show = false;
    InterstitialPtr ad;
    AdError error;
};

// State shared by the Sdk and its ads. It must be owned by a shared_ptr, because deliver() gives
// each loaded ad a weak link taken from weak_from_this().
struct Core : std::enable_shared_from_this<Core> {
    Fill fill = Fill::Fill;
    std::vector<std::string> calls;
    bool configured = false;
    bool child_directed = false;
    bool pause_on_background = false;
    bool initialized = false;
    bool delivering = false;
    double time = 0.0;
    std::deque<Event> queue;
    InterstitialPtr on_screen;  // held while shown, as the real SDK does

    void record(const char* word) { calls.emplace_back(word); }

    // Queued rather than called directly, so the handler does not run inside show() and can still
    // be set between show() and the next update.
    void queue_show_failure(const InterstitialPtr& ad, int code, std::string message) {
        Event e(Event::Kind::FailedToShow);
        e.due = time;
        e.ad = ad;
        e.error = AdError{code, std::move(message)};
        queue.push_back(std::move(e));
    }

    void deliver(Event& e) {
        switch (e.kind) {
        case Event::Kind::Initialized:
            initialized = true;
            record("initialized");
            if (e.on_init) e.on_init();
            break;
        case Event::Kind::Loaded: {
            auto ad = std::make_shared<Interstitial>(weak_from_this(), e.unit_id, e.fail_show);
            record("loaded");
            if (e.on_load) e.on_load(std::move(ad), std::nullopt);
            break;
        }
        case Event::Kind::LoadFailed:
            record("loadFailed");
            if (e.on_load) e.on_load(nullptr, e.error);
            break;
        case Event::Kind::Closed:
            // An ad released between queueing and delivery gets neither a record nor a callback.
            if (e.ad->released_) break;
            record("closed");
            if (auto h = e.ad->on_closed_) h();  // a copy: the handler may replace itself
            break;
        case Event::Kind::FailedToShow:
            if (e.ad->released_) break;
            record("failedToShow");
            if (auto h = e.ad->on_failed_) h(e.error);
            break;
        }
    }
};

}  // namespace detail

// --- Interstitial ---

Interstitial::Interstitial(std::weak_ptr<detail::Core> core, std::string unit_id, bool fail_show)
    : core_(std::move(core)), unit_id_(std::move(unit_id)), fail_show_(fail_show) {}

// Looks only at this ad's own state: it can return true while another ad is on screen, and show()
// then queues failure 2.
bool Interstitial::can_show() {
    auto core = core_.lock();
    if (!core) return false;
    core->record("canShow");
    return !released_ && !shown_;
}

// Failure 2 leaves shown_ unset, so an ad blocked by another one can be tried again later; a
// successful show or failure 0 uses the ad up. A released ad, or one whose core is gone, returns
// without queueing a failure.
void Interstitial::show() {
    auto core = core_.lock();
    if (!core) return;
    core->record("show");
    if (released_) return;
    auto self = shared_from_this();
    if (shown_) {
        core->queue_show_failure(self, 1, "The ad has already been shown.");
    } else if (core->on_screen) {
        core->queue_show_failure(self, 2, "Another ad is being shown.");
    } else if (fail_show_) {
        shown_ = true;
        core->queue_show_failure(self, 0, "The ad failed to show.");
    } else {
        shown_ = true;
        core->on_screen = self;
    }
}

void Interstitial::set_closed_handler(ClosedHandler handler) {
    auto core = core_.lock();
    if (!core) return;
    core->record("closedHandler");
    if (!released_) on_closed_ = std::move(handler);
}

void Interstitial::set_failed_to_show_handler(FailedToShowHandler handler) {
    auto core = core_.lock();
    if (!core) return;
    core->record("failedToShowHandler");
    if (!released_) on_failed_ = std::move(handler);
}

// Repeated calls add a record and change nothing else. The handlers are dropped even when the core
// no longer exists.
void Interstitial::release() {
    auto core = core_.lock();
    if (core) core->record("release");
    if (released_) return;
    released_ = true;
    // Handlers often hold the handle; dropping them breaks the cycle.
    on_closed_ = nullptr;
    on_failed_ = nullptr;
    // Comes last because on_screen may hold the final reference to this object. Leaving the screen
    // this way queues no Closed event.
    if (core && core->on_screen.get() == this) core->on_screen.reset();
}

// --- Sdk ---

Sdk::Sdk(Fill fill) : core_(std::make_shared<detail::Core>()) { core_->fill = fill; }
Sdk::~Sdk() = default;

void Sdk::set_fill(Fill fill) { core_->fill = fill; }
Fill Sdk::fill() const { return core_->fill; }

void Sdk::set_ios_app_pause_on_background(bool on) {
    core_->record(on ? "pauseOnBackground" : "pauseOnBackgroundOff");
    core_->pause_on_background = on;
}

void Sdk::set_request_configuration(const RequestConfiguration& config) {
    core_->record("requestConfiguration");
    core_->configured = true;
    core_->child_directed = config.tag_for_child_directed_treatment;
}

// The event is due at once, yet on_complete waits for a later update(), so it does not run inside
// this call.
void Sdk::initialize(std::function<void()> on_complete) {
    core_->record("initialize");
    detail::Event e(detail::Event::Kind::Initialized);
    e.due = core_->time;
    e.on_init = std::move(on_complete);
    core_->queue.push_back(std::move(e));
}

AdRequest Sdk::build_request() {
    if (!core_->configured) {
        core_->record("adRequestUnconfigured");
        log("ads: an ad request was built before the request configuration was set; "
            "it is not marked as directed at children");
    } else {
        core_->record("adRequest");
    }
    return AdRequest(core_->child_directed);
}

void Sdk::load_interstitial(const std::string& ad_unit_id, const AdRequest& /*request*/, LoadCallback callback) {
    core_->record("loadInterstitial");
    const Fill fill = core_->fill;
    detail::Event e(fill == Fill::None ? detail::Event::Kind::LoadFailed : detail::Event::Kind::Loaded);
    // With Fill::Slow, a load asked for at 5.0 s is due at 7.0 s; with the other fills it is due
    // at the next update.
    e.due = core_->time + (fill == Fill::Slow ? kSlowLoadSeconds : 0.0);
    e.on_load = std::move(callback);
    e.unit_id = ad_unit_id;
    // With FailShow the load itself succeeds, and the failure appears only when the ad is shown.
    e.fail_show = fill == Fill::FailShow;
    if (fill == Fill::None) e.error = AdError{3, "No fill."};
    core_->queue.push_back(std::move(e));
}

void Sdk::update(float dt) {
    if (core_->delivering) return;  // a callback calling update() gets nothing
    auto keep = core_;              // a callback may destroy this Sdk
    keep->time += static_cast<double>(dt);
    if (keep->queue.empty()) return;  // most frames: nothing to deliver
    std::deque<detail::Event> batch;
    // Taking the events out first lets callbacks queue new ones without disturbing the loop; those
    // wait for the next update even if already due.
    batch.swap(keep->queue);
    std::deque<detail::Event> later;
    keep->delivering = true;
    for (auto& e : batch) {
        // With the tolerance, a clock at 1.9999995 still delivers an event due at 2.0.
        if (keep->time + kTimeTolerance >= e.due) keep->deliver(e);
        else later.push_back(std::move(e));
    }
    keep->delivering = false;
    // Not yet due first, then what the callbacks queued, each in call order.
    for (auto& e : keep->queue) later.push_back(std::move(e));
    keep->queue.swap(later);
}

bool Sdk::showing() const { return core_->on_screen != nullptr; }

// The screen is free at once, while the closed handler runs in a later update; by then it can show
// another ad. Returns false when nothing is on screen.
bool Sdk::player_close() {
    auto ad = core_->on_screen;
    if (!ad) return false;
    core_->on_screen.reset();
    detail::Event e(detail::Event::Kind::Closed);
    e.due = core_->time;
    e.ad = std::move(ad);
    core_->queue.push_back(std::move(e));
    return true;
}

bool Sdk::fail_show() {
    auto ad = core_->on_screen;
    if (!ad) return false;
    core_->on_screen.reset();
    // The ad keeps shown_ set, so it cannot be shown a second time after this failure.
    core_->queue_show_failure(ad, 3, "The ad failed while on screen.");
    return true;
}

const std::vector<std::string>& Sdk::calls() const { return core_->calls; }
void Sdk::clear_calls() { core_->calls.clear(); }
bool Sdk::child_directed() const { return core_->child_directed; }
bool Sdk::configured() const { return core_->configured; }
bool Sdk::pause_on_background() const { return core_->pause_on_background; }
bool Sdk::initialized() const { return core_->initialized; }
// Includes events not yet due. Inside a callback it counts only what was queued since that
// delivery began, because the batch has been taken out.
int Sdk::pending() const { return static_cast<int>(core_->queue.size()); }

}  // namespace rw::ads
