#include "geometry/BitSelect.h"

#include <array>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace korvum {

namespace {
// selectInByte[b][k]: the position of the k-th set bit (from 0) in the byte b.
constexpr auto selectInByte = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (std::size_t b = 0; b < 256; ++b) {
        std::size_t k = 0;
        for (uint8_t bit = 0; bit < 8; ++bit) {
            if (((b >> bit) & 1u) != 0) {
                table[b][k++] = bit;
            }
        }
    }
    return table;
}();
} // namespace

std::size_t BitSelect::byBytes(uint64_t word, unsigned k) {
    // The counts of the bytes side by side in one word (the processor may have no instruction for
    // counting bits), summed up byte by byte.
    const uint64_t left = k;
    uint64_t perByte = word - ((word >> 1) & 0x5555555555555555u);
    perByte = (perByte & 0x3333333333333333u) + ((perByte >> 2) & 0x3333333333333333u);
    perByte = (perByte + (perByte >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    const uint64_t upToByte = perByte * 0x0101010101010101u; // byte k: set bits in bytes 0 to k
    // The byte holding it is the first whose sum exceeds what is left: count the bytes whose sum
    // does not, each as the top bit of left + 128 - sum (sums and left are below 65).
    constexpr uint64_t ones = 0x0101010101010101u;
    const uint64_t notAboveInByte = ((left * ones) | (0x80u * ones)) - upToByte;
    const uint64_t bytesBefore = (((notAboveInByte >> 7) & ones) * ones) >> 56;
    const std::size_t offset = 8 * static_cast<std::size_t>(bytesBefore);
    const auto before = static_cast<std::size_t>(((upToByte << 8) >> offset) & 0xFFu);
    const auto byte = static_cast<std::size_t>((word >> offset) & 0xFFu);
    return offset + selectInByte[byte][left - before];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The k-th set bit deposited alone, then its position. Built for BMI2 whatever the rest of the
// program is built for, and only called where the processor has it.
__attribute__((target("bmi,bmi2"))) std::size_t BitSelect::byDeposit(uint64_t word, unsigned k) {
    return static_cast<std::size_t>(_tzcnt_u64(_pdep_u64(uint64_t{1} << k, word)));
}

const bool BitSelect::depositAvailable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") != 0;
}();
#else
std::size_t BitSelect::byDeposit(uint64_t word, unsigned k) {
    return byBytes(word, k);
}

const bool BitSelect::depositAvailable = false;
#endif

} // namespace korvum
