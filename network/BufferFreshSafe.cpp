#include "network/BufferFreshSafe.h"

#include "foundation/Log.h"

namespace korvum {

BufferFreshSafe::BufferFreshSafe(unsigned long long size) : Buffer(size) {}

void BufferFreshSafe::dump() const {
    std::lock_guard<std::mutex> lock(mutex);
    Log() << "BufferFreshSafe size: " << getSize() << " length: " << getLength()
          << " messageId: " << messageId << " consumed: " << consumed;
}

void BufferFreshSafe::setRestartAfter(Clock::duration restart) {
    std::lock_guard<std::mutex> lock(mutex);
    restartAfter = restart;
}

bool BufferFreshSafe::push(const Buffer& message, unsigned long long number) {
    return push(message, number, Clock::now());
}

bool BufferFreshSafe::push(const Buffer& message, unsigned long long number, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex);
    if (number <= messageId) {
        if (restartAfter == Clock::duration::zero()) {
            return false;
        }
        if (!refusing) {
            refusing = true;
            refusedSince = now;
            return false;
        }
        if (now - refusedSince < restartAfter) {
            return false;
        }
    }
    refusing = false;
    Buffer::operator=(message);
    messageId = number;
    consumed = false;
    return true;
}

bool BufferFreshSafe::pop(Buffer& out, unsigned long long& number) {
    std::lock_guard<std::mutex> lock(mutex);
    if (consumed) {
        return false;
    }
    out = *this;
    number = messageId;
    consumed = true;
    return true;
}

bool BufferFreshSafe::pop(Buffer& out) {
    unsigned long long number;
    return pop(out, number);
}

void BufferFreshSafe::reSize(unsigned long long size) {
    std::lock_guard<std::mutex> lock(mutex);
    Buffer::reSize(size);
}

} // namespace korvum
