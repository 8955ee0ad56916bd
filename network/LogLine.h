#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace korvum {

// One log line, gathered first and written to std::cout in a single call when the object
// dies, then flushed: the reading threads and the main thread log at the same time, and
// lines written piece by piece would interleave.
//   LogLine() << "[Information] client got ACK for: " << number;
class LogLine {
public:
    LogLine() = default;
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine() {
        text << '\n';
        const std::string line = text.str();
        std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
        std::cout.flush();
    }

    template <typename T> LogLine& operator<<(const T& value) {
        text << value;
        return *this;
    }

private:
    std::ostringstream text;
};

} // namespace korvum
