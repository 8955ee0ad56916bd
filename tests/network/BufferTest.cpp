#include "network/Buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using korvum::Buffer;

namespace {

std::vector<unsigned char> bytesOf(const Buffer& b) {
    return std::vector<unsigned char>(b.getData(), b.getData() + b.getLength());
}

// A buffer holding exactly the given bytes.
Buffer bufferWith(const std::vector<unsigned char>& bytes) {
    Buffer b(bytes.size());
    std::copy(bytes.begin(), bytes.end(), b.getData());
    b.setLength(bytes.size());
    return b;
}

void appendCount(std::vector<unsigned char>& bytes, unsigned long long count) {
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<unsigned char>(count >> (8 * i)));
    }
}

TEST(Buffer, WorkedExampleByteForByte) {
    Buffer b(32);
    ASSERT_TRUE(b.add(static_cast<short>(5)));
    ASSERT_TRUE(b.add(1.0f));
    ASSERT_TRUE(b.add("ab"));
    EXPECT_EQ(b.getLength(), 17u);
    const std::vector<unsigned char> expected = {0x05, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x61, 0x62, 0x00,
                                                 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(bytesOf(b), expected);

    std::string text;
    ASSERT_TRUE(b.get(text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(b.getLength(), 6u);
    float f = 0;
    ASSERT_TRUE(b.get(f));
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(b.getLength(), 2u);
    short s = 0;
    ASSERT_TRUE(b.get(s));
    EXPECT_EQ(s, 5);
    EXPECT_EQ(b.getLength(), 0u);

    bool flag;
    int i;
    unsigned long long u;
    double d;
    Vector4D v;
    Matrix4D m;
    EXPECT_FALSE(b.get(flag));
    EXPECT_FALSE(b.get(s));
    EXPECT_FALSE(b.get(i));
    EXPECT_FALSE(b.get(u));
    EXPECT_FALSE(b.get(f));
    EXPECT_FALSE(b.get(d));
    EXPECT_FALSE(b.get(text));
    EXPECT_FALSE(b.get(v));
    EXPECT_FALSE(b.get(m));
}

TEST(Buffer, FixedWidthValuesAreLittleEndian) {
    Buffer b(64);
    b.add(true);
    b.add(static_cast<short>(-2));
    b.add(-2);
    b.add(0x0102030405060708ull);
    b.add(-2.0f);
    b.add(1.0);
    const std::vector<unsigned char> expected = {
        0x01,                                           // bool
        0xFE, 0xFF,                                     // short -2
        0xFE, 0xFF, 0xFF, 0xFF,                         // int -2
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // unsigned 64-bit
        0x00, 0x00, 0x00, 0xC0,                         // float -2
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // double 1
    };
    EXPECT_EQ(bytesOf(b), expected);

    double d = 0;
    float f = 0;
    unsigned long long u = 0;
    int i = 0;
    short s = 0;
    bool flag = false;
    ASSERT_TRUE(b.get(d) && b.get(f) && b.get(u) && b.get(i) && b.get(s) && b.get(flag));
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(f, -2.0f);
    EXPECT_EQ(u, 0x0102030405060708ull);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(s, -2);
    EXPECT_TRUE(flag);
}

TEST(Buffer, AnyNonZeroByteReadsAsTrue) {
    Buffer b = bufferWith({0x00, 0x7F});
    bool flag = false;
    ASSERT_TRUE(b.get(flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(b.get(flag));
    EXPECT_FALSE(flag);
}

TEST(Buffer, VectorAndMatrixKeepTheirStorageOrder) {
    Buffer b(100);
    Matrix4D m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = static_cast<float>(i + 1);
    }
    ASSERT_TRUE(b.add(Vector4D(1, 2, 3, 4)));
    ASSERT_TRUE(b.add(m));
    ASSERT_EQ(b.getLength(), 80u);
    float first = 0;
    std::memcpy(&first, b.getData() + 16, 4);
    EXPECT_EQ(first, 1.0f); // m[0] comes first
    std::memcpy(&first, b.getData() + 12, 4);
    EXPECT_EQ(first, 4.0f); // w ends the vector

    Matrix4D back;
    Vector4D v;
    ASSERT_TRUE(b.get(back));
    ASSERT_TRUE(b.get(v));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back.m[i], m.m[i]);
    }
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(v.w, 4.0f);
}

TEST(Buffer, AddThatDoesNotFitWritesNothing) {
    Buffer b(7);
    ASSERT_TRUE(b.add(0x11223344));
    EXPECT_FALSE(b.add(5)); // 3 bytes free
    EXPECT_FALSE(b.add(1ull));
    EXPECT_FALSE(b.add(1.0));
    EXPECT_EQ(b.getLength(), 4u);
    EXPECT_TRUE(b.add(static_cast<short>(1)));
    EXPECT_TRUE(b.add(false));
    EXPECT_FALSE(b.add(true));
    EXPECT_EQ(b.getLength(), 7u);
}

TEST(Buffer, VectorThatRunsOutOfSpaceKeepsTheFloatsWritten) {
    Buffer b(12);
    ASSERT_TRUE(b.add(7));
    EXPECT_FALSE(b.add(Vector4D(1, 2, 3, 4))); // 8 bytes free: x and y go in
    ASSERT_EQ(b.getLength(), 12u);
    float y = 0;
    float x = 0;
    ASSERT_TRUE(b.get(y) && b.get(x));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);

    Buffer small(20);
    Matrix4D m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = static_cast<float>(i);
    }
    EXPECT_FALSE(small.add(m));
    EXPECT_EQ(small.getLength(), 20u); // m[0] to m[4]
}

TEST(Buffer, MatrixThatRunsOutOfBytesKeepsTheFloatsRead) {
    Buffer b(20);
    for (int i = 0; i < 5; ++i) {
        b.add(static_cast<float>(10 + i));
    }
    Matrix4D m;
    EXPECT_FALSE(b.get(m));
    EXPECT_EQ(b.getLength(), 0u);
    EXPECT_EQ(m.m[15], 14.0f);
    EXPECT_EQ(m.m[11], 10.0f);
    EXPECT_EQ(m.m[10], 0.0f);
}

TEST(Buffer, GetThatLacksBytesChangesNothing) {
    Buffer b = bufferWith({0xAB});
    short s = 3;
    EXPECT_FALSE(b.get(s));
    EXPECT_EQ(s, 3);
    ASSERT_EQ(b.getLength(), 1u);
    EXPECT_EQ(b.getData()[0], 0xAB);
}

TEST(Buffer, EmptyTextTakesNineBytes) {
    Buffer b(9);
    ASSERT_TRUE(b.add(""));
    EXPECT_EQ(b.getLength(), 9u);
    EXPECT_EQ(bytesOf(b), std::vector<unsigned char>(9, 0));
    std::string text = "old";
    ASSERT_TRUE(b.get(text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(b.getLength(), 0u);
}

TEST(Buffer, TextMustFitWhole) {
    Buffer b(10);
    EXPECT_FALSE(b.add("ab")); // needs 11
    EXPECT_FALSE(b.add(std::string("ab")));
    EXPECT_FALSE(b.add(static_cast<const char*>(nullptr)));
    EXPECT_EQ(b.getLength(), 0u);
    EXPECT_TRUE(b.add("a"));
}

TEST(Buffer, StringIsSentUpToItsFirstZeroByte) {
    Buffer b(32);
    ASSERT_TRUE(b.add(std::string("ab\0cd", 5)));
    EXPECT_EQ(b.getLength(), 11u);
    std::string text;
    ASSERT_TRUE(b.get(text));
    EXPECT_EQ(text, "ab");
}

TEST(Buffer, TextIntoCharArrayRespectsItsCapacity) {
    Buffer b(32);
    b.add("hello");
    char tooSmall[5];
    EXPECT_FALSE(b.get(tooSmall, sizeof(tooSmall)));
    EXPECT_EQ(b.getLength(), 14u);
    char text[6];
    ASSERT_TRUE(b.get(text, sizeof(text)));
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(b.getLength(), 0u);
}

TEST(Buffer, MalformedTextStillReadsAsTerminatedText) {
    // Count 2, but neither a terminator after the two bytes nor a stop inside them.
    std::vector<unsigned char> bytes = {'x', 'y', 'z'};
    appendCount(bytes, 2);
    Buffer b = bufferWith(bytes);
    char text[8];
    std::memset(text, 'q', sizeof(text));
    ASSERT_TRUE(b.get(text, sizeof(text)));
    EXPECT_STREQ(text, "xy");

    Buffer again = bufferWith(bytes);
    std::string s;
    ASSERT_TRUE(again.get(s));
    EXPECT_EQ(s, "xy");
}

// Text counts that claim more bytes than the buffer holds, including counts near 2^64 that
// would wrap an unguarded bounds computation.
class BufferTextCountLie : public ::testing::TestWithParam<unsigned long long> {};

TEST_P(BufferTextCountLie, FailsAndLeavesTheBufferAsItWas) {
    std::vector<unsigned char> bytes = {'a', 'b', 'c', 0};
    appendCount(bytes, GetParam());
    Buffer b = bufferWith(bytes);
    std::string text = "unchanged";
    EXPECT_FALSE(b.get(text));
    EXPECT_EQ(text, "unchanged");
    char array[64] = "unchanged";
    EXPECT_FALSE(b.get(array, sizeof(array)));
    EXPECT_STREQ(array, "unchanged");
    EXPECT_EQ(bytesOf(b), bytes);
}

constexpr unsigned long long maxCount = std::numeric_limits<unsigned long long>::max();
INSTANTIATE_TEST_SUITE_P(Counts, BufferTextCountLie,
                         ::testing::Values(4ull, 5ull, 1000ull, maxCount, maxCount - 1, maxCount - 7,
                                           maxCount - 8, maxCount - 9, 1ull << 63));

TEST(Buffer, TextWithOnlyItsCountFails) {
    std::vector<unsigned char> bytes;
    appendCount(bytes, 0);
    Buffer b = bufferWith(bytes);
    std::string text;
    EXPECT_FALSE(b.get(text));
    EXPECT_EQ(b.getLength(), 8u);
}

TEST(Buffer, DecodingArbitraryBytesStaysInsideTheBuffer) {
    // Deterministic noise decoded with every getter until the bytes run out; the buffers
    // are allocated to their exact length so that the address sanitizer sees any overread.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<unsigned char>(state >> 24);
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(round % 40));
        for (unsigned char& byte : bytes) {
            byte = next();
        }
        if (round % 3 == 0 && bytes.size() >= 8) {
            // Make the count word small enough to be believed now and then.
            std::memset(bytes.data() + bytes.size() - 8, 0, 8);
            bytes[bytes.size() - 8] = static_cast<unsigned char>(round % 16);
        }
        Buffer b = bufferWith(bytes);
        for (int step = 0; b.getLength() > 0 && step < 64; ++step) {
            const unsigned long long before = b.getLength();
            std::string text;
            char array[48];
            Vector4D v;
            Matrix4D m;
            double d;
            bool ok = false;
            switch ((round + step) % 6) {
            case 0:
                ok = b.get(text);
                break;
            case 1:
                ok = b.get(array, sizeof(array));
                break;
            case 2:
                ok = b.get(v);
                break;
            case 3:
                ok = b.get(m);
                break;
            case 4:
                ok = b.get(d);
                break;
            default: {
                bool flag;
                ok = b.get(flag);
            }
            }
            EXPECT_LE(b.getLength(), before);
            if (!ok && b.getLength() == before) {
                bool flag;
                b.get(flag); // move on by one byte
            }
        }
    }
}

TEST(Buffer, CopiesAndAssignment) {
    Buffer source(16);
    source.add(42);
    Buffer copy(source);
    EXPECT_EQ(copy.getSize(), 16u);
    EXPECT_EQ(bytesOf(copy), bytesOf(source));
    EXPECT_NE(copy.id, source.id);

    Buffer small(4);
    small = source; // grows
    EXPECT_EQ(small.getSize(), 16u);
    EXPECT_EQ(bytesOf(small), bytesOf(source));

    Buffer large(64);
    large.add(1.0);
    large = source; // keeps its size
    EXPECT_EQ(large.getSize(), 64u);
    EXPECT_EQ(bytesOf(large), bytesOf(source));
    int value = 0;
    ASSERT_TRUE(large.get(value));
    EXPECT_EQ(value, 42);
}

TEST(Buffer, ReSizeGrowsOnlyAndKeepsTheBytesInUse) {
    Buffer b(4);
    b.add(99);
    b.reSize(2);
    EXPECT_EQ(b.getSize(), 4u);
    b.reSize(12);
    EXPECT_EQ(b.getSize(), 12u);
    EXPECT_TRUE(b.add(1.0));
    double d = 0;
    int i = 0;
    ASSERT_TRUE(b.get(d) && b.get(i));
    EXPECT_EQ(i, 99);
}

TEST(Buffer, ReleasedBufferIsEmpty) {
    Buffer b(8);
    b.add(1);
    b.releaseBuffer();
    EXPECT_EQ(b.getSize(), 0u);
    EXPECT_EQ(b.getLength(), 0u);
    EXPECT_FALSE(b.add(false));
    EXPECT_FALSE(b.setLength(1));
}

} // namespace
