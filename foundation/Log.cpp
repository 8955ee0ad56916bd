#include "foundation/Log.h"

#include <iostream>
#include <utility>

namespace korvum {

namespace {

// One writer at a time, whatever stream buffer std::cout has. Constant-initialised, so that
// lines written during static initialisation or destruction find it usable.
constinit std::mutex writeMutex;

} // namespace

Log::Log() : text(std::in_place) {}

Log::Log(bool enabled) {
    if (enabled) {
        text.emplace();
    }
}

Log::Log(LogLimit& limit) {
    std::uint64_t leftOut = 0;
    if (!limit.admit(leftOut)) {
        return;
    }
    text.emplace();
    if (leftOut > 0) {
        *text << LogLimit::leftOutLine(leftOut);
    }
}

Log::~Log() {
    if (text) {
        *text << '\n';
        write(text->str());
    }
}

void Log::write(const std::string& lines) {
    std::lock_guard<std::mutex> lock(writeMutex);
    std::cout.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    std::cout.flush();
}

LogLimit::LogLimit(std::chrono::steady_clock::duration interval, Clock clock)
    : interval(interval), clock(std::move(clock)) {}

LogLimit::~LogLimit() {
    if (leftOut > 0) {
        Log::write(leftOutLine(leftOut));
    }
}

bool LogLimit::admit(std::uint64_t& count) {
    const std::chrono::steady_clock::time_point now = clock();
    std::lock_guard<std::mutex> lock(mutex);
    if (lastWritten && now - *lastWritten < interval) {
        ++leftOut;
        return false;
    }
    lastWritten = now;
    count = leftOut;
    leftOut = 0;
    return true;
}

std::string LogLimit::leftOutLine(std::uint64_t count) {
    return "[Information] " + std::to_string(count) + " similar lines left out\n";
}

} // namespace korvum
