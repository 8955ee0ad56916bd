#include "network/PendingRequests.h"

#include <algorithm>

namespace korvum {

void PendingRequests::add(unsigned long long number, const Buffer& datagram, int topic,
                          Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex);
    if (topic != noTopic) {
        std::erase_if(pending, [topic](const Pending& p) { return p.topic == topic; });
    }
    if (pending.size() >= capacity) {
        pending.pop_front();
    }
    pending.push_back(Pending{number, datagram, topic, now, 1});
}

bool PendingRequests::acknowledge(unsigned long long number, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = std::find_if(pending.begin(), pending.end(),
                              [number](const Pending& p) { return p.number == number; });
    if (found == pending.end()) {
        return false;
    }
    // Only a request sent once tells the round trip: the acknowledgement of a request sent
    // again may answer any of its sendings.
    if (found->sendings == 1) {
        const Clock::duration sample = now - found->sentAt;
        if (!measured) {
            smoothedRoundTrip = sample;
            roundTripVariation = sample / 2;
            measured = true;
        } else {
            const Clock::duration error =
                sample > smoothedRoundTrip ? sample - smoothedRoundTrip : smoothedRoundTrip - sample;
            roundTripVariation = (roundTripVariation * 3 + error) / 4;
            smoothedRoundTrip = (smoothedRoundTrip * 7 + sample) / 8;
        }
    }
    pending.erase(found);
    return true;
}

std::vector<Buffer> PendingRequests::takeDue(Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex);
    const Clock::duration wait = timeoutLocked();
    std::vector<Buffer> due;
    for (auto p = pending.begin(); p != pending.end();) {
        if (now - p->sentAt < wait) {
            ++p;
        } else if (p->sendings >= maxSendings) {
            p = pending.erase(p);
        } else {
            due.push_back(p->datagram);
            p->sentAt = now;
            ++p->sendings;
            ++p;
        }
    }
    return due;
}

PendingRequests::Clock::duration PendingRequests::timeout() const {
    std::lock_guard<std::mutex> lock(mutex);
    return timeoutLocked();
}

PendingRequests::Clock::duration PendingRequests::timeoutLocked() const {
    if (!measured) {
        return firstTimeout;
    }
    const Clock::duration wait =
        smoothedRoundTrip + std::max<Clock::duration>(roundTripVariation * 4, margin) + margin;
    return std::min(wait, longestTimeout);
}

std::size_t PendingRequests::size() const {
    std::lock_guard<std::mutex> lock(mutex);
    return pending.size();
}

} // namespace korvum
