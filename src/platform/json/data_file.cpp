/*
 * Reads files under a size limit and reports the outcome both as a ReadResult and as a text for
 * the user. read_data_file opens the file, checks type and size on the open descriptor, then
 * copies the bytes, checking the limit again as it goes. read_json_file adds the depth check and
 * parse on top, and only when the read gave Ok.
 */
#include "platform/json/data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/json/json_checks.hpp"

namespace rw {

namespace {
std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string too_large(std::size_t max_bytes) { return "it is larger than " + std::to_string(max_bytes) + " bytes"; }
}  // namespace

ReadResult read_data_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                          std::string& problem) {
    out.clear();
    // O_NOCTTY keeps a terminal standing at this path from becoming the process's controlling
    // terminal.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            problem = "there is no such file";
            return ReadResult::Missing;
        }
        problem = "cannot open it: " + errno_text(err);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    ReadResult result = ReadResult::Ok;
    // The checks use the descriptor, not the path, so they hold for the very file that is read
    // below even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        problem = "cannot stat it: " + errno_text(errno);
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        problem = "it is not a regular file";
        result = ReadResult::NotRegular;
    } else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        problem = too_large(max_bytes);
        result = ReadResult::TooLarge;
    }
    char buf[8192];
    while (result == ReadResult::Ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal that interrupts the read is no error; the same read is tried again.
            if (errno == EINTR) continue;
            problem = "cannot read it: " + errno_text(errno);
            result = ReadResult::Unreadable;
        } else if (n == 0) {
            break;
        } else if (out.size() + static_cast<std::size_t>(n) > max_bytes) {  // it grew while being read
            problem = too_large(max_bytes);
            result = ReadResult::TooLarge;
        } else {
            out.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // A failure part way through leaves no partial text in out.
    if (result != ReadResult::Ok) out.clear();
    return result;
}

std::string read_json_file(const std::filesystem::path& file, std::size_t max_bytes, int max_depth,
                           std::string_view kind, nlohmann::json& out, ReadResult* how) {
    std::string text, problem;
    const ReadResult r = read_data_file(file, max_bytes, text, problem);
    // Set before parsing, so a file that was read but does not parse gives Ok here together with a
    // problem text.
    if (how) *how = r;
    if (r != ReadResult::Ok) return problem;
    return parse_json_text(text, max_depth, kind, out);
}

}  // namespace rw
