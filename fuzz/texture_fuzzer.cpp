#include "fuzz/FuzzerEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::loadTexture(data, size);
}
