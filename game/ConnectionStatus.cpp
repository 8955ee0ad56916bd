#include "game/ConnectionStatus.h"

namespace korvum {

ConnectionStatus::ConnectionStatus(const std::string& host, int port)
    : waiting("Waiting for server " + host + ":" + std::to_string(port)) {}

std::string ConnectionStatus::line(Clock::time_point now) const {
    if (!lastState) {
        return waiting;
    }
    return now - *lastState > lostAfter ? "Server lost" : "";
}

} // namespace korvum
