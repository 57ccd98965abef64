#pragma once
// Runs roadwise-sim as a separate process on a scenario written to a
// temporary file, and collects its exit code and everything it printed.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace rw_test {

struct SimRun {
    int code;         // the runner's exit code; -1 when it did not exit normally
    std::string out;  // its standard output and standard error, interleaved
};

// Runs `RW_SIM_PATH args <scenario>` where the scenario file holds `script`;
// `prefix` goes before the command (an `env` that changes its environment).
inline SimRun run_sim(const std::string& args, const std::string& script, const std::string& prefix = "") {
    namespace fs = std::filesystem;
    static int runs = 0;
    fs::path scn = fs::temp_directory_path() /
                   ("rw_sim_" + std::to_string(::getpid()) + "_" + std::to_string(++runs) + ".scn");
    std::ofstream(scn) << script;
    std::string cmd = (prefix.empty() ? "" : prefix + " ") + std::string(RW_SIM_PATH) + " " + args + " " + scn.string() + " 2>&1";
    SimRun r{0, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove(scn);
    return r;
}

}  // namespace rw_test
