#include "geometry/RankedSet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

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

RankedSet::RankedSet(std::size_t n) : bound(n), count(n) {
    const std::size_t blocks = (n + perBlock - 1) / perBlock;
    bits.assign(blocks, ~uint64_t{0});
    if (n % perBlock != 0) {
        bits.back() = (uint64_t{1} << (n % perBlock)) - 1;
    }
    highestStep = blocks == 0 ? 0 : std::bit_floor(blocks);
    // Cells up to 2 * highestStep - 1 are read by select; those past the last block hold more
    // than any rank.
    counts.assign(std::max(blocks + 1, 2 * highestStep), std::numeric_limits<int32_t>::max());
    std::fill(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(blocks) + 1, 0);
    for (std::size_t block = 0; block < blocks; ++block) {
        counts[block + 1] += std::popcount(bits[block]);
        const std::size_t parent = (block + 1) + ((block + 1) & (~(block + 1) + 1));
        if (parent <= blocks) {
            counts[parent] += counts[block + 1];
        }
    }
}

void RankedSet::erase(std::size_t i) {
    if (!contains(i)) {
        return;
    }
    bits[i / perBlock] &= ~(uint64_t{1} << (i % perBlock));
    for (std::size_t cell = i / perBlock + 1; cell <= bits.size(); cell += cell & (~cell + 1)) {
        --counts[cell];
    }
    --count;
}

std::size_t RankedSet::select(std::size_t rank) const {
    // Binary lifting over the blocks: the longest run of whole blocks holding at most rank numbers
    // (the cells past the last block hold more than any rank, so they are never taken).
    std::size_t block = 0;
    std::size_t remaining = rank;
    // Taking a run or not is a mask, not a branch: either is as likely, and a branch would be
    // mispredicted half of the time.
    for (std::size_t step = highestStep; step > 0; step /= 2) {
        const auto inRun = static_cast<std::size_t>(counts[block + step]);
        const std::size_t take = std::size_t{0} - static_cast<std::size_t>(inRun <= remaining);
        block += step & take;
        remaining -= inRun & take;
    }
    // Then the remaining-th number in that block: the counts of its bytes side by side in one
    // word (the processor may have no instruction for counting bits), summed up byte by byte.
    const uint64_t inBlock = bits[block];
    uint64_t perByte = inBlock - ((inBlock >> 1) & 0x5555555555555555u);
    perByte = (perByte & 0x3333333333333333u) + ((perByte >> 2) & 0x3333333333333333u);
    perByte = (perByte + (perByte >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    const uint64_t upToByte = perByte * 0x0101010101010101u; // byte k: numbers in bytes 0 to k
    // The byte holding it is the first whose sum exceeds remaining: count the bytes whose sum
    // does not, each as the top bit of remaining + 128 - sum (sums and remaining are below 65).
    constexpr uint64_t ones = 0x0101010101010101u;
    const uint64_t notAbove = ((remaining * ones) | (0x80u * ones)) - upToByte;
    const uint64_t bytesBefore = (((notAbove >> 7) & ones) * ones) >> 56;
    const std::size_t offset = 8 * static_cast<std::size_t>(bytesBefore);
    const auto before = static_cast<std::size_t>(((upToByte << 8) >> offset) & 0xFFu);
    const auto byte = static_cast<std::size_t>((inBlock >> offset) & 0xFFu);
    return block * perBlock + offset + selectInByte[byte][remaining - before];
}

} // namespace korvum
