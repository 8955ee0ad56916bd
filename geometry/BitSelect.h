#pragma once

#include <cstddef>
#include <cstdint>

namespace korvum {

// The position of the k-th set bit (from 0) of a 64-bit word that has more than k of them. Where
// the processor has a bit deposit instruction (x86-64 with BMI2, told at start-up) that takes a
// few instructions; elsewhere the bits are counted byte by byte within the word.
class BitSelect {
public:
    static std::size_t inWord(uint64_t word, unsigned k) {
        return depositAvailable ? byDeposit(word, k) : byBytes(word, k);
    }

    // The two ways, each usable on its own where it is available.
    static std::size_t byBytes(uint64_t word, unsigned k);
    static bool hasDeposit() { return depositAvailable; }
    // Only where hasDeposit().
    static std::size_t byDeposit(uint64_t word, unsigned k);

private:
    static const bool depositAvailable;
};

} // namespace korvum
