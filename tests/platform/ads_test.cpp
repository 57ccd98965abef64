/*
 * Runs ads through load, delivery, show, close or failure, and release. Each test builds its own
 * Sdk, whose Fill value picks the outcome, and moves it on by hand with update(), where the queued
 * callbacks run. The Holder receives the loaded ad, puts its handlers on it and counts what
 * arrives, so the counts before and after an update show when a callback ran. Sdk::calls() keeps
 * an ordered list of words, which pins the order of events.
 */
#include "platform/ads/ads.hpp"

#include <gtest/gtest.h>

#include "platform/log/log.hpp"

using namespace rw::ads;
using Words = std::vector<std::string>;

namespace {

// What a game script holds: the ad from the load callback and what happened.
struct Holder {
    InterstitialPtr ad;
    std::optional<AdError> load_error;
    int load_calls = 0;
    int closed = 0;
    std::vector<int> failed_codes;

    // The returned callback and the handlers it installs hold a plain pointer to this Holder, so
    // it must stay alive and in place for as long as an update() may still run them.
    LoadCallback callback() {
        return [this](InterstitialPtr a, std::optional<AdError> err) {
            ++load_calls;
            ad = std::move(a);
            load_error = std::move(err);
            // A failed load brings a null ad and an error. The handlers go on during delivery,
            // which is why their two words follow "loaded" in the call list.
            if (ad) {
                ad->set_closed_handler([this] { ++closed; });
                ad->set_failed_to_show_handler([this](const AdError& e) { failed_codes.push_back(e.code); });
            }
        };
    }
};

// The configuration has to come before the first request is built; otherwise that request is
// recorded as unconfigured and lacks the child-directed flag.
void start(Sdk& sdk) {
    sdk.set_ios_app_pause_on_background(true);
    sdk.set_request_configuration(RequestConfiguration{true});
    sdk.initialize([] { rw::log("Initialization complete."); });
}

const char* kUnit = "ca-app-pub-0000000000000000/0000000000";

}  // namespace

TEST(Ads, InitialisationCompletesAtTheNextUpdateAndMayRepeat) {
    rw::LogCapture log;
    Sdk sdk;
    start(sdk);
    EXPECT_TRUE(sdk.pause_on_background());
    EXPECT_TRUE(sdk.child_directed());
    EXPECT_FALSE(sdk.initialized());
    EXPECT_FALSE(log.contains("Initialization complete."));
    sdk.update(1.0f / 60);
    EXPECT_TRUE(sdk.initialized());
    EXPECT_EQ(log.count("Initialization complete."), 1u);

    // Repeating the start is neither skipped nor merged: the second round logs its completion
    // again and adds the same four words.
    start(sdk);  // the next scene with the initialiser
    sdk.update(1.0f / 60);
    EXPECT_EQ(log.count("Initialization complete."), 2u);
    EXPECT_EQ(sdk.calls(), (Words{"pauseOnBackground", "requestConfiguration", "initialize", "initialized",
                                  "pauseOnBackground", "requestConfiguration", "initialize", "initialized"}));
}

TEST(Ads, RequestBeforeConfigurationIsVisible) {
    rw::LogCapture log;
    Sdk sdk;
    // The early request is still handed out, not refused. It leaves two traces, the word
    // "adRequestUnconfigured" and one log line; the later request adds no second line.
    AdRequest early = sdk.build_request();
    EXPECT_FALSE(early.child_directed());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("before the request configuration"), std::string::npos);

    sdk.set_request_configuration(RequestConfiguration{true});
    AdRequest later = sdk.build_request();
    EXPECT_TRUE(later.child_directed());
    EXPECT_EQ(sdk.calls(), (Words{"adRequestUnconfigured", "requestConfiguration", "adRequest"}));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Ads, FilledAdShowsAndClosesWithEveryCallbackFromUpdate) {
    Sdk sdk(Fill::Fill);
    start(sdk);
    Holder h;
    // The request is an argument, so it is built before the load call starts and "adRequest"
    // stands ahead of "loadInterstitial" in the list.
    sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
    EXPECT_EQ(h.load_calls, 0);  // never from inside the load call
    // No game time needs to pass: with Fill::Fill the load is due at the next update, even one of
    // length zero.
    sdk.update(0.0f);
    ASSERT_EQ(h.load_calls, 1);
    ASSERT_TRUE(h.ad);
    EXPECT_FALSE(h.load_error);
    EXPECT_EQ(h.ad->ad_unit_id(), kUnit);

    EXPECT_TRUE(h.ad->can_show());
    h.ad->show();
    EXPECT_TRUE(sdk.showing());
    sdk.update(1.0f / 60);
    EXPECT_EQ(h.closed, 0);  // shown until the player closes it
    // Closing takes the ad off the screen at once, but the closed handler waits for the following
    // update, so the count goes from 0 to 1 only there.
    EXPECT_TRUE(sdk.player_close());
    EXPECT_FALSE(sdk.showing());
    EXPECT_EQ(h.closed, 0);
    sdk.update(1.0f / 60);
    EXPECT_EQ(h.closed, 1);
    EXPECT_TRUE(h.failed_codes.empty());

    // An interstitial shows once.
    EXPECT_FALSE(h.ad->can_show());
    // A second show puts nothing on screen and queues a failure with code 1, delivered by the next
    // update.
    h.ad->show();
    EXPECT_FALSE(sdk.showing());
    sdk.update(1.0f / 60);
    EXPECT_EQ(h.failed_codes, std::vector<int>{1});
    h.ad->release();

    // The zero-length update produced both "initialized" and "loaded". Only the second show leads
    // to "failedToShow"; the first ends in "closed".
    EXPECT_EQ(sdk.calls(),
              (Words{"pauseOnBackground", "requestConfiguration", "initialize", "adRequest", "loadInterstitial",
                     "initialized", "loaded", "closedHandler", "failedToShowHandler", "canShow", "show", "closed",
                     "canShow", "show", "failedToShow", "release"}));
}

TEST(Ads, NoFillFailsEveryLoadAtTheNextUpdate) {
    Sdk sdk(Fill::None);
    start(sdk);
    Holder h;
    sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
    EXPECT_EQ(h.load_calls, 0);
    sdk.update(1.0f / 60);
    ASSERT_EQ(h.load_calls, 1);
    EXPECT_FALSE(h.ad);
    ASSERT_TRUE(h.load_error);
    EXPECT_EQ(h.load_error->code, 3);
    EXPECT_EQ(sdk.calls().back(), "loadFailed");
    // A further update shows that the failed load has left the queue and is not retried.
    sdk.update(1.0f / 60);
    EXPECT_EQ(h.load_calls, 1);  // exactly one callback per load
}

TEST(Ads, SlowLoadCompletesAfterTwoSecondsOfGameTime) {
    {
        Sdk sdk(Fill::Slow);
        Holder h;
        sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
        sdk.update(1.9f);
        EXPECT_EQ(h.load_calls, 0) << "loaded at 1.9 s";
        // Float steps carry rounding errors, yet the load must land on exactly this step: 1.9 +
        // 0.1 here, and 120 steps of 1/60 in the next block.
        sdk.update(0.1f);
        EXPECT_EQ(h.load_calls, 1) << "not loaded at 2.0 s";
        EXPECT_TRUE(h.ad);
    }
    {
        // At 60 frames per second: frame 119 is 1.983 s, frame 120 is 2.0 s.
        Sdk sdk(Fill::Slow);
        Holder h;
        sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
        for (int frame = 1; frame <= 119; ++frame) sdk.update(1.0f / 60);
        EXPECT_EQ(h.load_calls, 0);
        sdk.update(1.0f / 60);
        EXPECT_EQ(h.load_calls, 1);
    }
    {
        // The fill setting counts at the load call, not at delivery.
        Sdk sdk(Fill::Slow);
        Holder h;
        sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
        sdk.set_fill(Fill::Fill);
        // If the setting were read at delivery, the load would now count as Fill::Fill and arrive
        // in this update. As a slow one it still has a second to go.
        sdk.update(1.0f);
        EXPECT_EQ(h.load_calls, 0);
    }
}

TEST(Ads, ShowFailuresRunTheFailedHandlerNotTheClosedOne) {
    {
        Sdk sdk(Fill::FailShow);
        Holder h;
        sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
        sdk.update(1.0f / 60);
        ASSERT_TRUE(h.ad);
        EXPECT_TRUE(h.ad->can_show());
        // Fill::FailShow lets the load succeed and can_show() say yes; the failure appears only
        // after show(), as code 0 from the next update.
        h.ad->show();
        EXPECT_FALSE(sdk.showing());
        EXPECT_TRUE(h.failed_codes.empty());
        sdk.update(1.0f / 60);
        EXPECT_EQ(h.failed_codes, std::vector<int>{0});
        EXPECT_EQ(h.closed, 0);
    }
    {
        // The runner's "ad fail" on an ad that is on screen.
        Sdk sdk(Fill::Fill);
        Holder h;
        sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
        sdk.update(1.0f / 60);
        h.ad->show();
        // Failing an ad on screen takes it down at once and queues code 3. The closed handler
        // stays silent, since an ad ends in one way or the other.
        EXPECT_TRUE(sdk.fail_show());
        EXPECT_FALSE(sdk.showing());
        EXPECT_FALSE(sdk.player_close());  // nothing left on screen
        sdk.update(1.0f / 60);
        EXPECT_EQ(h.failed_codes, std::vector<int>{3});
        EXPECT_EQ(h.closed, 0);
    }
}

TEST(Ads, ReleasedAdIgnoresEverythingAndItsHandlersNeverRun) {
    Sdk sdk(Fill::Fill);
    Holder h;
    sdk.load_interstitial(kUnit, sdk.build_request(), h.callback());
    sdk.update(1.0f / 60);
    ASSERT_TRUE(h.ad);

    // Closed by the player, released before the closed callback is due.
    h.ad->show();
    sdk.player_close();
    // The release falls between the close and the update that would report it, so the closed event
    // already queued has to be dropped.
    h.ad->release();
    sdk.update(1.0f / 60);
    EXPECT_EQ(h.closed, 0);
    EXPECT_EQ(sdk.pending(), 0);

    EXPECT_FALSE(h.ad->can_show());
    h.ad->show();
    EXPECT_FALSE(sdk.showing());
    h.ad->set_closed_handler([&] { ++h.closed; });
    sdk.update(1.0f / 60);
    EXPECT_EQ(h.closed, 0);
    EXPECT_TRUE(h.failed_codes.empty());
    // Four words are enough: a "closed" or "failedToShow" added by the last update would push
    // "release" out of this window.
    Words tail(sdk.calls().end() - 4, sdk.calls().end());
    EXPECT_EQ(tail, (Words{"release", "canShow", "show", "closedHandler"}));  // recorded, nothing else

    // Released while on screen: it leaves the screen, and no handler runs.
    Holder second;
    sdk.load_interstitial(kUnit, sdk.build_request(), second.callback());
    sdk.update(1.0f / 60);
    second.ad->show();
    ASSERT_TRUE(sdk.showing());
    second.ad->release();
    EXPECT_FALSE(sdk.showing());
    EXPECT_FALSE(sdk.fail_show());
    sdk.update(1.0f / 60);
    EXPECT_EQ(second.closed + static_cast<int>(second.failed_codes.size()), 0);
}

TEST(Ads, CallbacksQueuedByACallbackWaitForTheNextUpdate) {
    Sdk sdk(Fill::Fill);
    int loads = 0;
    // The type is spelled out because the lambda captures the variable it is stored in, which auto
    // would not allow. Each delivery queues the next load, up to three. An update that drained its
    // queue until empty would reach 3 at once instead of 1.
    std::function<void(InterstitialPtr, std::optional<AdError>)> again = [&](InterstitialPtr ad, std::optional<AdError>) {
        ++loads;
        if (ad) ad->release();
        if (loads < 3) sdk.load_interstitial(kUnit, sdk.build_request(), again);
    };
    sdk.load_interstitial(kUnit, sdk.build_request(), again);
    sdk.update(1.0f / 60);
    EXPECT_EQ(loads, 1);
    sdk.update(1.0f / 60);
    EXPECT_EQ(loads, 2);
}

TEST(Ads, HandleOutlivingTheSdkIsHarmless) {
    InterstitialPtr kept;
    {
        Sdk sdk(Fill::Fill);
        sdk.load_interstitial(kUnit, sdk.build_request(), [&](InterstitialPtr ad, std::optional<AdError>) { kept = ad; });
        sdk.update(1.0f / 60);
    }
    // The Sdk is destroyed by now and only the handle is left, so these calls must not reach back
    // into it.
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->can_show());
    kept->show();
    kept->release();
    EXPECT_TRUE(kept->released());
}
