#pragma once
// The platform log: plain text lines, no levels. Every line goes to every
// attached sink in the order written. The game writes through rw::log; the
// headless runner, the window backend and tests attach sinks to read it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line to the platform log (escaped as above).
void log(std::string_view line);

// The line as the log writes it.
std::string escape_log_line(std::string_view line);

// Attaches a sink; returns an id for detach_log_sink.
int attach_log_sink(LogSink sink);
void detach_log_sink(int id);

// RAII capture of the log into a vector, for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    std::size_t count(std::string_view line) const;
    void clear() { lines_.clear(); }
private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace rw
