#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace korvum {

class LogLimit;

// One whole log line: gathered first, then written to std::cout in a single call and flushed
// when the Log dies. The main thread and the network reading threads log at the same time;
// lines written piece by piece would interleave. The level tag is part of the text:
//   Log() << "[Information] client got ACK for: " << number;
// The detail form writes only when the owner's verbose flag is set:
//   Log::detail(*this) << "[Information] vertex name " << vertexFile;
// A line that can repeat many times a second (traffic from a stranger, a missing update)
// goes through a LogLimit held by the caller:
//   Log(strangerLimit) << "[Warning] client dropped a datagram from " << text;
class Log {
public:
    // A line that is always written.
    Log();
    // A line written only when enabled.
    explicit Log(bool enabled);
    // A line written at most once per interval of the limit (see LogLimit).
    explicit Log(LogLimit& limit);
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    // A line written only when owner.verbose is set.
    template <typename Owner> static Log detail(const Owner& owner) {
        return Log(static_cast<bool>(owner.verbose));
    }

    template <typename T> Log& operator<<(const T& value) {
        if (text) {
            *text << value;
        }
        return *this;
    }

    // Whether this line will be written.
    bool isWritten() const { return text.has_value(); }

    // Writes text (one or more whole lines, each ending in a line feed) in one call and flushes.
    static void write(const std::string& lines);

private:
    std::optional<std::ostringstream> text;
};

// The rate limit of one repeating log site, owned by the caller (a member, or a static in the
// function that logs). The first line is written; after it, one line per interval at most.
// Lines left out are counted, and the next line written is preceded by
//   [Information] N similar lines left out
// (in the same write, so the two stay together). A count still open when the limit dies is
// written then. Thread-safe.
class LogLimit {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit LogLimit(std::chrono::steady_clock::duration interval = std::chrono::seconds(1),
                      Clock clock = std::chrono::steady_clock::now);
    LogLimit(const LogLimit&) = delete;
    LogLimit& operator=(const LogLimit&) = delete;
    ~LogLimit();

    // Whether a line asked for now is written. When it is, leftOut receives the number of
    // lines left out since the last one written (and the count starts again).
    bool admit(std::uint64_t& leftOut);

    // The line that reports count lines left out.
    static std::string leftOutLine(std::uint64_t count);

private:
    const std::chrono::steady_clock::duration interval;
    const Clock clock;
    std::mutex mutex;
    std::optional<std::chrono::steady_clock::time_point> lastWritten;
    std::uint64_t leftOut = 0;
};

} // namespace korvum
