#include "network/BufferFreshSafe.h"

#include "foundation/Log.h"

namespace korvum {

BufferFreshSafe::BufferFreshSafe(unsigned long long size) : Buffer(size) {}

void BufferFreshSafe::dump() const {
    std::lock_guard<std::mutex> lock(mutex);
    Log() << "BufferFreshSafe size: " << getSize() << " length: " << getLength()
          << " messageId: " << messageId << " consumed: " << consumed;
}

bool BufferFreshSafe::push(const Buffer& message, unsigned long long number) {
    std::lock_guard<std::mutex> lock(mutex);
    if (number <= messageId) {
        return false;
    }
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
