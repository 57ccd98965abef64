#pragma once
// roadwise-sim: runs the game without a window from a scenario, one command a
// line (see docs/sim.md for the language).
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rw {

class Engine;

// Writes the engine's current frame as a PNG file, as the window would draw
// it; returns an error text, empty on success. The runner's `shot` command
// needs one; the headless backend itself draws nothing.
using ShotWriter = std::function<std::string(Engine&, const std::filesystem::path&)>;

// Runs the headless runner with command-line arguments; returns the exit code
// (0 ran to its end, 1 an expectation failed or a scene check failed, 2 a
// malformed scenario or bad arguments).
// `shot` answers with an error when no writer is given.
int sim_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, ShotWriter shot = {});

}  // namespace rw
