#include "platform/engine/script.hpp"

#include "platform/engine/engine.hpp"

namespace rw {

float Script::dt() const { return engine().dt(); }
void Script::start_sequence(Task t) { engine().start_sequence(*this, std::move(t)); }
void Script::stop_sequences() { engine().stop_sequences(*this); }

}  // namespace rw
