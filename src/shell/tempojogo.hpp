#pragma once
// tempojogo: the time a child plays, kept in that child's own record for the
// grown-ups' page: "semana" (this week's number, progress::play_week, local
// time), "temposemana" (whole seconds played in that week, starting at 0 in
// a new week) and "tempototal" (whole seconds in all). The menu carries it;
// it survives scene loads (later copies go). It counts the frame time of
// every frame while a profile plays (with no store of profiles, the one
// record), except on the splash, the profile screen and the grown-ups' page,
// and saves every `intervalo` seconds of play, when the profile changes and
// when the game ends.
#include <string>

#include "platform/engine/script.hpp"

namespace rw::shell {

class tempojogo : public rw::Script {
    RW_SCRIPT(tempojogo)
public:
    float pendente = 0.0f;     // seconds counted and not yet saved
    float intervalo = 60.0f;   // seconds of play between saves

    void awake() override;
    void update() override;
    void on_destroy() override;

    // Saves what the keeper has counted (the grown-ups' page reads it after).
    static void save_now();
    // This week's number, from the local date.
    static int this_week();
    // The record's seconds played this week: "temposemana" when "semana" is
    // this week, else 0.
    static int seconds_this_week(const Prefs& record);

private:
    void save();
    std::string owner() const;  // whose time it counts now; "" for nobody
    std::string counting_;      // whose time `pendente` is
    static tempojogo* keeper_;
};

}  // namespace rw::shell
