#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace korvum {

// What a client tells its player about its server: that it waits for the first state
// message, that states stopped coming, or nothing while they arrive.
class ConnectionStatus {
public:
    using Clock = std::chrono::steady_clock;

    // Without a state for this long the server counts as lost.
    static constexpr Clock::duration lostAfter = std::chrono::seconds(2);

    ConnectionStatus(const std::string& host, int port);

    void stateShown(Clock::time_point now) { lastState = now; }

    // "Waiting for server HOST:PORT" before the first state, "Server lost" once the last one
    // is older than lostAfter, empty otherwise.
    std::string line(Clock::time_point now) const;

private:
    std::string waiting;
    std::optional<Clock::time_point> lastState;
};

} // namespace korvum
