/*
 * Takes an exclusive flock on a lock file beside the record, trying again until the wait runs out,
 * and ties the lock to a descriptor the RecordLock owns. A move hands the descriptor on and leaves
 * -1 behind, which marks an object owning none, so each descriptor is closed by one owner.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/prefs/prefs.hpp"

namespace rw {

std::filesystem::path RecordLock::lock_file(const std::filesystem::path& record) {
    return record.string() + ".lock";
}

std::optional<RecordLock> RecordLock::take(const std::filesystem::path& record, std::chrono::milliseconds wait,
                                           std::string& error) {
    const auto file = lock_file(record);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        error = "cannot open the lock file \"" + file.string() + "\": " +
                std::error_code(errno, std::generic_category()).message();
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return RecordLock(fd);
        const int err = errno;
        if (err == EINTR) continue;
        // The deadline is checked after a failed try, so a wait of 0 still tries once. Errors
        // other than EWOULDBLOCK end the loop at once.
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            error = err == EWOULDBLOCK
                        ? "another copy of the game has held \"" + file.string() + "\" for " +
                              std::to_string(wait.count()) + " ms"
                        : "cannot lock \"" + file.string() + "\": " + std::error_code(err, std::generic_category()).message();
            ::close(fd);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
    if (this != &other) {
        // Closing gives up the lock held here before; overwriting fd_ alone would leak it, still
        // locked.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

RecordLock::~RecordLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace rw
