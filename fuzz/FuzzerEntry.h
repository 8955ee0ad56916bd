#pragma once

// The libFuzzer entry points of one fuzzer: its target from fuzz/targets, and std::cout
// silenced, since the engine writes one line per event and the fuzzer runs millions of them.

#include <cstddef>
#include <cstdint>
#include <iostream>

#include "fuzz/targets/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(nullptr);
    return 0;
}
