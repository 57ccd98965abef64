/*
 * Script's services forward to its engine. The sequence calls also pass the script itself, which
 * tells the engine whose sequences to start or stop.
 */
#include "platform/engine/script.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/prefs.hpp"

namespace rw {

float Script::dt() const { return engine().dt(); }
Prefs& Script::prefs() const { return engine().service<Prefs>(); }
App& Script::app() const { return engine().service<App>(); }
void Script::start_sequence(Task t) { engine().start_sequence(*this, std::move(t)); }
void Script::stop_sequences() { engine().stop_sequences(*this); }

}  // namespace rw
