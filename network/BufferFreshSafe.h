#pragma once

#include "network/Buffer.h"

#include <mutex>

namespace korvum {

// A one-slot mailbox between a reading thread and the main thread: it keeps only the newest
// numbered message, refuses any message not numbered above the last one it accepted, and
// hands each accepted message out at most once. Every operation holds the mailbox's lock.
class BufferFreshSafe : public Buffer {
    KORVUM_CLASS_NAME(BufferFreshSafe)

    explicit BufferFreshSafe(unsigned long long size);
    BufferFreshSafe(const BufferFreshSafe&) = delete;
    BufferFreshSafe& operator=(const BufferFreshSafe&) = delete;

    void dump() const override;

    // False, changing nothing, when number is not above the last accepted number.
    bool push(const Buffer& message, unsigned long long number);
    // False, changing nothing, when no unread message is held.
    bool pop(Buffer& out, unsigned long long& number);
    bool pop(Buffer& out);

    // Grows the slot under the lock (the reading thread may be pushing).
    void reSize(unsigned long long size);

private:
    unsigned long long messageId = 0;
    mutable std::mutex mutex;
    bool consumed = true;
};

} // namespace korvum
