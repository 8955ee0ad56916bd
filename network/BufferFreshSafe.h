#pragma once

#include "network/Buffer.h"

#include <chrono>
#include <mutex>

namespace korvum {

// A one-slot mailbox between a reading thread and the main thread: it keeps only the newest
// numbered message, refuses any message not numbered above the last one it accepted, and
// hands each accepted message out at most once. Every operation holds the mailbox's lock.
//
// With a restart time set, a stream whose numbers went back is taken up again: when
// refused messages have kept arriving for that long with nothing accepted in between (the
// sender restarted its numbering, or one forged number ran far ahead), the next one is
// accepted and its number becomes the last one. A newer number is still accepted at once.
class BufferFreshSafe : public Buffer {
    KORVUM_CLASS_NAME(BufferFreshSafe)

    using Clock = std::chrono::steady_clock;

    explicit BufferFreshSafe(unsigned long long size);
    BufferFreshSafe(const BufferFreshSafe&) = delete;
    BufferFreshSafe& operator=(const BufferFreshSafe&) = delete;

    void dump() const override;

    // Zero (the default) never takes a stream up again.
    void setRestartAfter(Clock::duration restart);

    // False, changing nothing, when number is not above the last accepted number (and the
    // stream is not taken up again).
    bool push(const Buffer& message, unsigned long long number);
    bool push(const Buffer& message, unsigned long long number, Clock::time_point now);
    // False, changing nothing, when no unread message is held.
    bool pop(Buffer& out, unsigned long long& number);
    bool pop(Buffer& out);

    // Grows the slot under the lock (the reading thread may be pushing).
    void reSize(unsigned long long size);

private:
    unsigned long long messageId = 0;
    mutable std::mutex mutex;
    bool consumed = true;
    Clock::duration restartAfter{};
    // Since when messages have been refused with none accepted; unset while none was.
    bool refusing = false;
    Clock::time_point refusedSince;
};

} // namespace korvum
