#pragma once
// roadwise-sim: runs the game without a window from a scenario, one command a
// line (see docs/sim.md for the language).
#include <iosfwd>
#include <string>
#include <vector>

namespace rw {

// Runs the headless runner with command-line arguments; returns the exit code
// (0 ran to its end, 1 an expectation failed or a scene check failed, 2 a
// malformed scenario or bad arguments).
int sim_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out);

}  // namespace rw
