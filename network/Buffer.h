#pragma once

#include "foundation/Matrix4D.h"
#include "foundation/Object.h"
#include "foundation/Vector4D.h"

#include <memory>
#include <string>

namespace korvum {

// One network message: a fixed-capacity byte stack. Values are added at the top (`length`)
// and taken back from it, last added first. The encoding of every value is little-endian
// (IEEE 754 for floats); a text is its bytes, a 0 byte and its byte count as 64 bits.
// A buffer is not thread-safe: it belongs to one thread at a time.
class Buffer : public Object {
    KORVUM_CLASS_NAME(Buffer)

    explicit Buffer(unsigned long long size);
    Buffer(const Buffer& other);
    Buffer& operator=(const Buffer& other);
    ~Buffer() override = default;

    void dump() const override;

    // Grows the storage to size bytes, keeping the bytes in use; a smaller size does nothing.
    void reSize(unsigned long long size);
    // Frees the storage now; the buffer is then empty with no capacity.
    void releaseBuffer();

    // Each add fails, writing nothing, when the value does not fit in the free space.
    // Vectors and matrices are checked float by float: the floats that fit stay written.
    bool add(bool value);
    bool add(short value);
    bool add(int value);
    bool add(unsigned long long value);
    bool add(float value);
    bool add(double value);
    bool add(const char* text);
    bool add(const std::string& text);
    bool add(const Vector4D& vector);
    bool add(const Matrix4D& matrix);

    // Each get takes the value just below `length`; it fails, changing nothing, when fewer
    // bytes remain than the value needs. Vectors and matrices are read from their last float
    // down: the floats read before the bytes ran out stay set and consumed.
    bool get(bool& value);
    bool get(short& value);
    bool get(int& value);
    bool get(unsigned long long& value);
    bool get(float& value);
    bool get(double& value);
    // The text up to its first 0 byte.
    bool get(std::string& text);
    // The text and its terminator into text, which holds capacity bytes; fails, changing
    // nothing, when the text does not fit there.
    bool get(char* text, unsigned long long capacity);
    bool get(Vector4D& vector);
    bool get(Matrix4D& matrix);

    unsigned long long getSize() const { return size; }
    unsigned long long getLength() const { return length; }
    // The storage, for filling by a receive; valid up to getSize() bytes.
    unsigned char* getData() { return data.get(); }
    const unsigned char* getData() const { return data.get(); }
    // Sets the number of bytes in use; false, changing nothing, above the capacity.
    bool setLength(unsigned long long newLength);

private:
    bool addBytes(const unsigned char* bytes, unsigned long long count);
    // Points at the count bytes just below `length` and consumes them, or null when
    // fewer remain.
    const unsigned char* takeBytes(unsigned long long count);
    bool addUnsigned(unsigned long long value, int width);
    bool getUnsigned(unsigned long long& value, int width);
    bool addText(const char* text, unsigned long long count);
    // Checks the count word and the bytes below it; on success gives the text's start and
    // byte count without consuming anything.
    bool peekText(unsigned long long& start, unsigned long long& count) const;

    std::unique_ptr<unsigned char[]> data;
    unsigned long long size;
    unsigned long long length = 0;
};

} // namespace korvum
