/*
 * Escapes each log line to printable text and hands it to the attached sinks. The sinks live in
 * one table for the whole process, keyed by an id that attach_log_sink gives out and
 * detach_log_sink takes back. LogCapture is one such sink, attached for its own lifetime.
 */
#include "platform/log/log.hpp"

#include <algorithm>
#include <map>

#include "platform/json/json_checks.hpp"

namespace rw {
namespace {
struct Sinks {
    std::map<int, LogSink> sinks;
    int next = 1;
};
// Built on first use, so a line logged while other statics are still being set up finds a ready
// table.
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

std::string escape_log_line(std::string_view line) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    auto escape_byte = [&](unsigned char c, const char* prefix) {
        out += prefix;
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else if (c < 0x20 || c == 0x7f) escape_byte(c, "\\x");
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // One UTF-8 sequence: kept when well formed, a C1 control escaped,
        // any other byte escaped on its own.
        std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // A bad byte is escaped alone and scanning resumes at the next one, so a stray 0xFF before
        // "a" gives \xffa and the "a" survives.
        if (n == 0 || i + n > line.size() || !valid_utf8(line.substr(i, n))) {
            escape_byte(c, "\\x");
            ++i;
            continue;
        }
        if (c == 0xC2 && static_cast<unsigned char>(line[i + 1]) < 0xA0) escape_byte(static_cast<unsigned char>(line[i + 1]), "\\u00");
        else out.append(line.substr(i, n));
        i += n;
    }
    return out;
}

void log(std::string_view line) {
    const std::string escaped = escape_log_line(line);
    // Copy so a sink may detach itself while being called.
    auto copy = sinks().sinks;
    for (auto& [id, sink] : copy) sink(escaped);
}

int attach_log_sink(LogSink sink) {
    auto& s = sinks();
    // Ids count up and are not reused, so the map's order is also the order of attaching.
    int id = s.next++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void detach_log_sink(int id) { sinks().sinks.erase(id); }

LogCapture::LogCapture()
    : id_(attach_log_sink([this](std::string_view l) { lines_.emplace_back(l); })) {}
// The sink holds this object's address and must be gone before lines_ is destroyed.
LogCapture::~LogCapture() { detach_log_sink(id_); }

// Compares whole lines in their escaped form: a logged newline is found as a backslash and an n.
bool LogCapture::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}
std::size_t LogCapture::count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace rw
