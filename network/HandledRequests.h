#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace korvum {

// The request numbers one client had handled lately, so that a request sent again (its
// acknowledgement was lost) is handled once. A number is remembered for `memory`; the
// newest `capacity` numbers are kept.
class HandledRequests {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t capacity = 256;
    static constexpr Clock::duration memory = std::chrono::seconds(5);

    // True, and remembered, when number was not handled within the memory.
    bool isNew(unsigned long long number, Clock::time_point now);
    // Forgets every number: the client starts numbering again.
    void clear();

private:
    struct Handled {
        unsigned long long number = 0;
        Clock::time_point at;
    };
    std::array<Handled, capacity> handled{};
    std::size_t count = 0;
    std::size_t next = 0;
};

} // namespace korvum
