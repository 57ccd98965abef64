/*
 * Keeps one process-wide table of sinks under rising ids and hands each log line to them in id
 * order, which is the order of attachment. LogCapture is itself such a sink, attached for exactly
 * its own lifetime.
 */
#include "platform/log/log.hpp"

#include <algorithm>
#include <map>

namespace rw {
namespace {
struct Sinks {
    std::map<int, LogSink> sinks;
    int next = 1;
};
Sinks& sinks() {
    // Built on first use, so static initialisers elsewhere can already log or attach.
    static Sinks s;
    return s;
}
}  // namespace

void log(std::string_view line) {
    // Copy so a sink may detach itself while being called.
    auto copy = sinks().sinks;
    for (auto& [id, sink] : copy) sink(line);
}

int attach_log_sink(LogSink sink) {
    auto& s = sinks();
    int id = s.next++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void detach_log_sink(int id) { sinks().sinks.erase(id); }

LogCapture::LogCapture()
    : id_(attach_log_sink([this](std::string_view l) { lines_.emplace_back(l); })) {}
LogCapture::~LogCapture() { detach_log_sink(id_); }

bool LogCapture::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}
std::size_t LogCapture::count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace rw
