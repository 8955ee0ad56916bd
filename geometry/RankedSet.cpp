#include "geometry/RankedSet.h"

#include "geometry/BitSelect.h"

#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvum {

namespace {
// The counts of a group rise from child to child, so those above remaining are the last ones:
// the number of those not above it is the lowest bit set in the mask of the comparisons. Taking
// a number out subtracts one from the counts after its child's: the lanes after it compare
// greater and add -1. On x86-64 a whole row is compared side by side.
#if defined(__SSE2__)
inline std::size_t countNotAbove(const int16_t (&before)[32], int32_t remaining) {
    const __m128i limit = _mm_set1_epi16(static_cast<int16_t>(remaining));
    const auto* lanes = reinterpret_cast<const __m128i*>(before);
    const __m128i low = _mm_packs_epi16(_mm_cmpgt_epi16(_mm_load_si128(lanes), limit),
                                        _mm_cmpgt_epi16(_mm_load_si128(lanes + 1), limit));
    const __m128i high = _mm_packs_epi16(_mm_cmpgt_epi16(_mm_load_si128(lanes + 2), limit),
                                         _mm_cmpgt_epi16(_mm_load_si128(lanes + 3), limit));
    const uint64_t mask = static_cast<uint32_t>(_mm_movemask_epi8(low)) |
                          (static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(high))) << 16);
    return static_cast<std::size_t>(std::countr_zero(mask | (uint64_t{1} << 32)));
}

inline std::size_t countNotAbove(const int32_t (&before)[16], int32_t remaining) {
    const __m128i limit = _mm_set1_epi32(remaining);
    const auto* lanes = reinterpret_cast<const __m128i*>(before);
    const __m128i low = _mm_packs_epi32(_mm_cmpgt_epi32(_mm_load_si128(lanes), limit),
                                        _mm_cmpgt_epi32(_mm_load_si128(lanes + 1), limit));
    const __m128i high = _mm_packs_epi32(_mm_cmpgt_epi32(_mm_load_si128(lanes + 2), limit),
                                         _mm_cmpgt_epi32(_mm_load_si128(lanes + 3), limit));
    const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    return static_cast<std::size_t>(std::countr_zero(mask | 0x10000u));
}

inline void countOneLessAfter(int16_t (&before)[32], std::size_t child) {
    const __m128i last = _mm_set1_epi16(static_cast<int16_t>(child));
    auto* lanes = reinterpret_cast<__m128i*>(before);
    for (int16_t lane = 0; lane < 4; ++lane) {
        const auto c = static_cast<int16_t>(8 * lane);
        const __m128i index = _mm_setr_epi16(c, c + 1, c + 2, c + 3, c + 4, c + 5, c + 6, c + 7);
        _mm_store_si128(lanes + lane,
                        _mm_add_epi16(_mm_load_si128(lanes + lane), _mm_cmpgt_epi16(index, last)));
    }
}

inline void countOneLessAfter(int32_t (&before)[16], std::size_t child) {
    const __m128i last = _mm_set1_epi32(static_cast<int32_t>(child));
    auto* lanes = reinterpret_cast<__m128i*>(before);
    const __m128i indexes[4] = {_mm_setr_epi32(0, 1, 2, 3), _mm_setr_epi32(4, 5, 6, 7),
                                _mm_setr_epi32(8, 9, 10, 11), _mm_setr_epi32(12, 13, 14, 15)};
    for (int lane = 0; lane < 4; ++lane) {
        _mm_store_si128(lanes + lane,
                        _mm_add_epi32(_mm_load_si128(lanes + lane), _mm_cmpgt_epi32(indexes[lane], last)));
    }
}
#else
template <class Count, std::size_t Children>
std::size_t countNotAbove(const Count (&before)[Children], int32_t remaining) {
    std::size_t notAbove = 0;
    for (std::size_t c = 0; c < Children; ++c) {
        notAbove += before[c] <= remaining ? 1 : 0;
    }
    return notAbove;
}

template <class Count, std::size_t Children>
void countOneLessAfter(Count (&before)[Children], std::size_t child) {
    for (std::size_t c = child + 1; c < Children; ++c) {
        --before[c];
    }
}
#endif

// Fills one group's counts from the totals of its children; returns the group's total.
template <class Count, std::size_t Children>
int64_t fillGroup(Count (&before)[Children], const std::vector<int64_t>& totals, std::size_t first) {
    int64_t sum = 0;
    for (std::size_t c = 0; c < Children; ++c) {
        const bool exists = first + c < totals.size();
        before[c] = exists ? static_cast<Count>(sum) : std::numeric_limits<Count>::max();
        sum += exists ? totals[first + c] : 0;
    }
    return sum;
}
} // namespace

RankedSet::RankedSet(std::size_t n) : bound(n), count(n) {
    const std::size_t words = (n + perWord - 1) / perWord;
    bits.assign(words, ~uint64_t{0});
    if (n % perWord != 0) {
        bits.back() = (uint64_t{1} << (n % perWord)) - 1;
    }
    std::vector<int64_t> totals(words);
    for (std::size_t w = 0; w < words; ++w) {
        totals[w] = std::popcount(bits[w]);
    }
    // Counts up to 31 words of 64 fit in 16 bits, the sentinel included.
    static_assert((wordsPerGroup - 1) * perWord < std::numeric_limits<int16_t>::max() / 2);
    wordGroups.resize((words + wordsPerGroup - 1) / wordsPerGroup);
    std::vector<int64_t> groupTotals(wordGroups.size());
    for (std::size_t g = 0; g < wordGroups.size(); ++g) {
        groupTotals[g] = fillGroup(wordGroups[g].before, totals, g * wordsPerGroup);
    }
    totals = std::move(groupTotals);
    while (totals.size() > 1) {
        levelStart.push_back(groups.size());
        std::vector<int64_t> above((totals.size() + fanOut - 1) / fanOut);
        for (std::size_t g = 0; g < above.size(); ++g) {
            groups.emplace_back();
            above[g] = fillGroup(groups.back().before, totals, g * fanOut);
        }
        totals = std::move(above);
    }
}

void RankedSet::erase(std::size_t i) {
    if (!contains(i)) {
        return;
    }
    const std::size_t word = i / perWord;
    bits[word] &= ~(uint64_t{1} << (i % perWord));
    // Every group on the way up counts one number less in the children after the one that held i.
    countOneLessAfter(wordGroups[word / wordsPerGroup].before, word % wordsPerGroup);
    std::size_t child = word / wordsPerGroup;
    for (const std::size_t start : levelStart) {
        countOneLessAfter(groups[start + child / fanOut].before, child % fanOut);
        child /= fanOut;
    }
    --count;
}

std::size_t RankedSet::select(std::size_t rank) const {
    // Down from the top: in each group, the child to take is the last one with no more than rank
    // numbers before it (the first child has none before it, so there is always one).
    auto remaining = static_cast<int32_t>(rank);
    std::size_t node = 0;
    for (std::size_t level = levelStart.size(); level-- > 0;) {
        const Group& group = groups[levelStart[level] + node];
        const std::size_t child = countNotAbove(group.before, remaining) - 1;
        remaining -= group.before[child];
        node = node * fanOut + child;
    }
    const WordGroup& wordGroup = wordGroups[node];
    const std::size_t child = countNotAbove(wordGroup.before, remaining) - 1;
    remaining -= wordGroup.before[child];
    node = node * wordsPerGroup + child;
    // Then the remaining-th number in that word.
    return node * perWord + BitSelect::inWord(bits[node], static_cast<unsigned>(remaining));
}

} // namespace korvum
