#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvum {

// The numbers 0 .. n-1, from which numbers can be taken out, answering "the number at rank r
// among those still in" in O(log n): a bit per number, and above the words of 64 bits a tree of
// groups that each fill one cache line. A group holds, for each of its children, how many
// numbers are in the children before it, so finding the child that holds a rank is one row of
// comparisons side by side: 32 words to a group at the bottom (16-bit counts), 16 groups to a
// group above (32-bit counts). A tree over 400,000 numbers is three groups deep.
class RankedSet {
public:
    // All of 0 .. n-1 are in.
    explicit RankedSet(std::size_t n);

    std::size_t size() const { return count; }
    bool contains(std::size_t i) const {
        return i < bound && ((bits[i / perWord] >> (i % perWord)) & 1u) != 0;
    }
    // Takes i out; nothing happens when it is not in.
    void erase(std::size_t i);
    // The number at position rank (0 <= rank < size()) in increasing order.
    std::size_t select(std::size_t rank) const;

private:
    static constexpr std::size_t perWord = 64;
    static constexpr std::size_t wordsPerGroup = 32;
    static constexpr std::size_t fanOut = 16;
    // before[c]: the numbers in the children before child c (the first is 0). Children past the
    // last one hold more than any rank, so that no rank leads to them.
    struct alignas(64) WordGroup {
        int16_t before[wordsPerGroup];
    };
    struct alignas(64) Group {
        int32_t before[fanOut];
    };

    std::vector<uint64_t> bits;
    std::vector<WordGroup> wordGroups;
    // The groups above the word groups level by level, up to the single group at the top (none
    // when one word group holds every word).
    std::vector<Group> groups;
    std::vector<std::size_t> levelStart;
    std::size_t bound = 0;
    std::size_t count = 0;
};

} // namespace korvum
