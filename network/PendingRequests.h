#pragma once

#include "network/Buffer.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace korvum {

// The requests a client sent that its server has not acknowledged yet, each with the whole
// datagram so that it can be sent again unchanged. A request is due again one round trip
// plus a margin after its last sending, a few times at most. A request given a topic
// replaces the one still pending on that topic: only the newest of them is sent again.
// The round trip is learned from the acknowledgements of requests sent once. The main
// thread adds and resends, the reading thread acknowledges: every operation takes the lock.
class PendingRequests {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int noTopic = -1;
    // Sendings of one request, the first one included.
    static constexpr int maxSendings = 5;
    static constexpr std::size_t capacity = 256;
    static constexpr Clock::duration margin = std::chrono::milliseconds(25);
    static constexpr Clock::duration firstTimeout = std::chrono::milliseconds(200);
    static constexpr Clock::duration longestTimeout = std::chrono::seconds(1);

    void add(unsigned long long number, const Buffer& datagram, int topic, Clock::time_point now);
    // False when number was not pending (already acknowledged, given up or unknown).
    bool acknowledge(unsigned long long number, Clock::time_point now);
    // The datagrams due to be sent again, oldest first; each is counted as sent at now.
    // A request that has had all its sendings is given up.
    std::vector<Buffer> takeDue(Clock::time_point now);

    // How long a request waits for its acknowledgement before it is sent again.
    Clock::duration timeout() const;
    std::size_t size() const;

private:
    struct Pending {
        unsigned long long number;
        Buffer datagram;
        int topic;
        Clock::time_point sentAt;
        int sendings;
    };
    Clock::duration timeoutLocked() const;

    mutable std::mutex mutex;
    std::deque<Pending> pending;
    bool measured = false;
    Clock::duration smoothedRoundTrip{};
    Clock::duration roundTripVariation{};
};

} // namespace korvum
