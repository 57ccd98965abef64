// Opening an address on the desktop: xdg-open, started without a shell.
#include "platform/desktop/open_url.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/log/log.hpp"

extern char** environ;

namespace rw {
namespace {

std::vector<pid_t>& spawned_openers() {
    static std::vector<pid_t> pids;
    return pids;
}

void reap_finished_openers() {
    auto& pids = spawned_openers();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace

std::vector<std::string> xdg_open_argv(const std::string& url) { return {"xdg-open", url}; }

bool open_url_desktop(const std::string& url) {
    if (url.empty() || url.find('\0') != std::string::npos || url.front() == '-') {
        log("app: refusing to open \"" + url + "\": not an address");
        return false;
    }
    reap_finished_openers();
    std::vector<std::string> args = xdg_open_argv(url);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The opener gets the standard streams only: the game's log file, fonts,
    // store file and pipes are closed in the child whether or not they were
    // opened close-on-exec.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        log("app: cannot open \"" + url + "\": cannot start xdg-open: " +
            std::error_code(err, std::generic_category()).message());
        return false;
    }
    spawned_openers().push_back(pid);
    return true;
}

}  // namespace rw
