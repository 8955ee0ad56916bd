// Every input a fuzzer once failed on (fuzz/regression/<fuzzer>/<input>), fed again to the
// fuzzer's target: a fault that comes back shows as a crash, a sanitizer report or an abort.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"
#include "tests/support/GlContext.h"

namespace {

namespace fs = std::filesystem;
using Target = int (*)(const std::uint8_t*, std::size_t);

const std::map<std::string, Target>& targets() {
    static const std::map<std::string, Target> byFuzzer = {
        {"definition", &fuzzing::parseDefinition}, {"preprocessor", &fuzzing::preprocessIncludes},
        {"obj", &fuzzing::loadObjModel},           {"font", &fuzzing::readFontDescriptor},
        {"buffer", &fuzzing::decodeBuffer},        {"request", &fuzzing::serveGameRequest},
        {"state", &fuzzing::showGameState},        {"world", &fuzzing::loadWorldStream},
        {"texture", &fuzzing::loadTexture},
    };
    return byFuzzer;
}

TEST(FuzzRegression, EverySavedInputRunsCleanThroughItsTarget) {
    ASSERT_TRUE(GlContext::available());
    GlContext::get().makeCurrent();
    const fs::path root = fs::path(VORTALL_SOURCE_DIR) / "fuzz" / "regression";
    ASSERT_TRUE(fs::is_directory(root));
    std::size_t fed = 0;
    for (const auto& folder : fs::directory_iterator(root)) {
        const auto target = targets().find(folder.path().filename().string());
        ASSERT_NE(target, targets().end()) << "no fuzz target for " << folder.path();
        for (const auto& input : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(input.path().string());
            std::ifstream in(input.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            EXPECT_EQ(target->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            ++fed;
        }
    }
    EXPECT_GT(fed, 0u);
}

} // namespace
