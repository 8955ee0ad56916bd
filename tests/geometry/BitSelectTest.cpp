#include "geometry/BitSelect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using korvum::BitSelect;

namespace {
std::vector<std::size_t> setBits(uint64_t word) {
    std::vector<std::size_t> positions;
    for (std::size_t bit = 0; bit < 64; ++bit) {
        if (((word >> bit) & 1u) != 0) {
            positions.push_back(bit);
        }
    }
    return positions;
}

// Every set bit of each word by every way this processor has, against a plain count.
void expectEveryBitFound(uint64_t word) {
    const std::vector<std::size_t> positions = setBits(word);
    for (unsigned k = 0; k < positions.size(); ++k) {
        ASSERT_EQ(positions[k], BitSelect::byBytes(word, k)) << std::hex << word << std::dec << " k " << k;
        ASSERT_EQ(positions[k], BitSelect::inWord(word, k)) << std::hex << word << std::dec << " k " << k;
        if (BitSelect::hasDeposit()) {
            ASSERT_EQ(positions[k], BitSelect::byDeposit(word, k))
                << std::hex << word << std::dec << " k " << k;
        }
    }
}
} // namespace

TEST(BitSelect, FindsEveryBitWhateverTheBytesHold) {
    // Bytes full, empty, alternating and lone bits, at both ends of the word.
    for (const uint64_t word :
         {~uint64_t{0}, uint64_t{1}, uint64_t{1} << 63, uint64_t{0x8000000000000001u},
          uint64_t{0xAAAAAAAAAAAAAAAAu}, uint64_t{0x00000000000000FFu}, uint64_t{0xFF00000000000000u},
          uint64_t{0x0123456789ABCDEFu}, uint64_t{0xF0F0F0F00F0F0F0Fu}, uint64_t{0x0000010000800000u}}) {
        expectEveryBitFound(word);
    }
    std::mt19937_64 generator(11);
    for (int i = 0; i < 2000; ++i) {
        // Sparse and dense words as well as even ones.
        const uint64_t a = generator();
        const uint64_t b = generator();
        for (const uint64_t word : {a, a & b, a | b}) {
            expectEveryBitFound(word);
        }
    }
}
