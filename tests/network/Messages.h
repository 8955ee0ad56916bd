#pragma once

// Small messages for the network tests: an int payload, alone or under a message header.

#include "network/Buffer.h"

#include <cstdint>
#include <vector>

inline korvum::Buffer messageHolding(int value) {
    korvum::Buffer b(16);
    b.add(value);
    return b;
}

// The int on top of b, or -1 when there is none.
inline int valueOf(korvum::Buffer b) {
    int value = -1;
    b.get(value);
    return value;
}

inline std::vector<std::uint8_t> bytesOf(const korvum::Buffer& b) {
    return std::vector<std::uint8_t>(b.getData(), b.getData() + b.getLength());
}

// The bytes of a message: the payload, then the header of its number and kind.
inline std::vector<std::uint8_t> message(int payload, unsigned long long number, short kind) {
    korvum::Buffer b(64);
    b.add(payload);
    b.add(number);
    b.add(kind);
    return bytesOf(b);
}
