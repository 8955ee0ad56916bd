#include "geometry/RankedSet.h"

#include <bit>

namespace korvum {

RankedSet::RankedSet(std::size_t n) : bound(n), count(n) {
    const std::size_t blocks = (n + perBlock - 1) / perBlock;
    bits.assign(blocks, ~uint64_t{0});
    if (n % perBlock != 0) {
        bits.back() = (uint64_t{1} << (n % perBlock)) - 1;
    }
    counts.assign(blocks + 1, 0);
    for (std::size_t block = 0; block < blocks; ++block) {
        counts[block + 1] += std::popcount(bits[block]);
        const std::size_t parent = (block + 1) + ((block + 1) & (~(block + 1) + 1));
        if (parent <= blocks) {
            counts[parent] += counts[block + 1];
        }
    }
    highestStep = blocks == 0 ? 0 : std::bit_floor(blocks);
}

void RankedSet::erase(std::size_t i) {
    if (!contains(i)) {
        return;
    }
    bits[i / perBlock] &= ~(uint64_t{1} << (i % perBlock));
    for (std::size_t cell = i / perBlock + 1; cell < counts.size(); cell += cell & (~cell + 1)) {
        --counts[cell];
    }
    --count;
}

std::size_t RankedSet::select(std::size_t rank) const {
    // Binary lifting over the blocks: the longest run of whole blocks holding at most rank numbers.
    std::size_t block = 0;
    std::size_t remaining = rank;
    for (std::size_t step = highestStep; step > 0; step /= 2) {
        const std::size_t next = block + step;
        if (next < counts.size() && static_cast<std::size_t>(counts[next]) <= remaining) {
            block = next;
            remaining -= static_cast<std::size_t>(counts[next]);
        }
    }
    // Then the remaining-th number in that block: whole bytes first, then bit by bit.
    uint64_t inBlock = bits[block];
    std::size_t offset = 0;
    for (auto inByte = static_cast<std::size_t>(std::popcount(inBlock & 0xFFu)); remaining >= inByte;
         inByte = static_cast<std::size_t>(std::popcount(inBlock & 0xFFu))) {
        remaining -= inByte;
        inBlock >>= 8;
        offset += 8;
    }
    for (; remaining > 0; --remaining) {
        inBlock &= inBlock - 1;
    }
    return block * perBlock + offset + static_cast<std::size_t>(std::countr_zero(inBlock));
}

} // namespace korvum
