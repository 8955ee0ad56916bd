#include "network/Buffer.h"

#include "foundation/Log.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace korvum {

Buffer::Buffer(unsigned long long size)
    : data(std::make_unique_for_overwrite<unsigned char[]>(size)), size(size) {}

Buffer::Buffer(const Buffer& other)
    : Object(other), data(std::make_unique_for_overwrite<unsigned char[]>(other.size)), size(other.size),
      length(other.length) {
    std::copy_n(other.data.get(), other.length, data.get());
}

Buffer& Buffer::operator=(const Buffer& other) {
    if (this == &other) {
        return *this;
    }
    if (size < other.size) {
        data = std::make_unique_for_overwrite<unsigned char[]>(other.size);
        size = other.size;
    }
    std::copy_n(other.data.get(), other.length, data.get());
    length = other.length;
    return *this;
}

void Buffer::dump() const {
    Log() << "Buffer size: " << size << " length: " << length;
}

void Buffer::reSize(unsigned long long newSize) {
    if (newSize <= size) {
        return;
    }
    auto grown = std::make_unique_for_overwrite<unsigned char[]>(newSize);
    std::copy_n(data.get(), length, grown.get());
    data = std::move(grown);
    size = newSize;
}

void Buffer::releaseBuffer() {
    data.reset();
    size = 0;
    length = 0;
}

bool Buffer::setLength(unsigned long long newLength) {
    if (newLength > size) {
        return false;
    }
    length = newLength;
    return true;
}

bool Buffer::addBytes(const unsigned char* bytes, unsigned long long count) {
    if (count > size - length) {
        return false;
    }
    std::copy_n(bytes, count, data.get() + length);
    length += count;
    return true;
}

const unsigned char* Buffer::takeBytes(unsigned long long count) {
    if (length < count) {
        return nullptr;
    }
    length -= count;
    return data.get() + length;
}

bool Buffer::addUnsigned(unsigned long long value, int width) {
    unsigned char bytes[8];
    for (int i = 0; i < width; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
    return addBytes(bytes, width);
}

bool Buffer::getUnsigned(unsigned long long& value, int width) {
    const unsigned char* bytes = takeBytes(width);
    if (bytes == nullptr) {
        return false;
    }
    value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<unsigned long long>(bytes[i]) << (8 * i);
    }
    return true;
}

bool Buffer::add(bool value) {
    return addUnsigned(value ? 1 : 0, 1);
}

bool Buffer::add(short value) {
    return addUnsigned(static_cast<uint16_t>(value), 2);
}

bool Buffer::add(int value) {
    return addUnsigned(static_cast<uint32_t>(value), 4);
}

bool Buffer::add(unsigned long long value) {
    return addUnsigned(value, 8);
}

bool Buffer::add(float value) {
    return addUnsigned(std::bit_cast<uint32_t>(value), 4);
}

bool Buffer::add(double value) {
    return addUnsigned(std::bit_cast<uint64_t>(value), 8);
}

bool Buffer::addText(const char* text, unsigned long long count) {
    // The whole text, its terminator and its count must fit, or nothing is written.
    if (size - length < 9 || count > size - length - 9) {
        return false;
    }
    addBytes(reinterpret_cast<const unsigned char*>(text), count);
    const unsigned char terminator = 0;
    addBytes(&terminator, 1);
    return addUnsigned(count, 8);
}

bool Buffer::add(const char* text) {
    if (text == nullptr) {
        return false;
    }
    return addText(text, std::strlen(text));
}

bool Buffer::add(const std::string& text) {
    // Sent only up to its first 0 byte, like a C text.
    return addText(text.data(), std::min(text.size(), text.find('\0')));
}

bool Buffer::add(const Vector4D& vector) {
    return add(vector.x) && add(vector.y) && add(vector.z) && add(vector.w);
}

bool Buffer::add(const Matrix4D& matrix) {
    for (int i = 0; i < 16; ++i) {
        if (!add(matrix.m[i])) {
            return false;
        }
    }
    return true;
}

bool Buffer::get(bool& value) {
    unsigned long long raw;
    if (!getUnsigned(raw, 1)) {
        return false;
    }
    value = raw != 0;
    return true;
}

bool Buffer::get(short& value) {
    unsigned long long raw;
    if (!getUnsigned(raw, 2)) {
        return false;
    }
    value = static_cast<short>(static_cast<uint16_t>(raw));
    return true;
}

bool Buffer::get(int& value) {
    unsigned long long raw;
    if (!getUnsigned(raw, 4)) {
        return false;
    }
    value = static_cast<int>(static_cast<uint32_t>(raw));
    return true;
}

bool Buffer::get(unsigned long long& value) {
    return getUnsigned(value, 8);
}

bool Buffer::get(float& value) {
    unsigned long long raw;
    if (!getUnsigned(raw, 4)) {
        return false;
    }
    value = std::bit_cast<float>(static_cast<uint32_t>(raw));
    return true;
}

bool Buffer::get(double& value) {
    unsigned long long raw;
    if (!getUnsigned(raw, 8)) {
        return false;
    }
    value = std::bit_cast<double>(static_cast<uint64_t>(raw));
    return true;
}

bool Buffer::peekText(unsigned long long& start, unsigned long long& count) const {
    if (length < 8) {
        return false;
    }
    unsigned long long claimed = 0;
    for (int i = 0; i < 8; ++i) {
        claimed |= static_cast<unsigned long long>(data[length - 8 + i]) << (8 * i);
    }
    // Compared against the bytes present, so that a count near 2^64 cannot wrap the check.
    const unsigned long long below = length - 8;
    if (below == 0 || claimed > below - 1) {
        return false;
    }
    start = below - 1 - claimed;
    count = claimed;
    return true;
}

bool Buffer::get(std::string& text) {
    unsigned long long start;
    unsigned long long count;
    if (!peekText(start, count)) {
        return false;
    }
    const char* first = reinterpret_cast<const char*>(data.get() + start);
    text.assign(first, std::find(first, first + count, '\0'));
    length = start;
    return true;
}

bool Buffer::get(char* text, unsigned long long capacity) {
    unsigned long long start;
    unsigned long long count;
    if (text == nullptr || !peekText(start, count) || count >= capacity) {
        return false;
    }
    std::copy_n(data.get() + start, count, text);
    // The terminator is written rather than copied, so a malformed message still gives a C text.
    text[count] = '\0';
    length = start;
    return true;
}

bool Buffer::get(Vector4D& vector) {
    return get(vector.w) && get(vector.z) && get(vector.y) && get(vector.x);
}

bool Buffer::get(Matrix4D& matrix) {
    for (int i = 15; i >= 0; --i) {
        if (!get(matrix.m[i])) {
            return false;
        }
    }
    return true;
}

} // namespace korvum
