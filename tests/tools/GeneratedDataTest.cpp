// The generated files of data/ are committed so that nobody needs the generators to play;
// these tests run every generator again and demand the very same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Generator {
    const char* label;
    std::string command;            // without the output directory
    std::vector<std::string> files; // what it writes
};

class GeneratedDataTest : public ::testing::TestWithParam<Generator> {
protected:
    void SetUp() override {
        output = fs::temp_directory_path() /
                 ("vortall_generated_" + std::string(GetParam().label) + "_" + std::to_string(::getpid()));
        fs::remove_all(output);
        fs::create_directories(output);
    }
    void TearDown() override { fs::remove_all(output); }

    fs::path output;
};

TEST_P(GeneratedDataTest, RerunWritesTheCommittedBytes) {
    const Generator& generator = GetParam();
    const std::string command = generator.command + " '" + output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const fs::path data = fs::path(VORTALL_SOURCE_DIR) / "data";
    for (const std::string& file : generator.files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(output / file));
        ASSERT_TRUE(fs::exists(data / file)) << "not committed";
        const std::string fresh = contents(output / file);
        EXPECT_FALSE(fresh.empty());
        // Compared as a flag: a failure should not print megabytes of bytes.
        EXPECT_TRUE(fresh == contents(data / file))
            << "data/" << file << " differs from what its generator writes; "
            << "rebuild it with the target regenerate_data";
    }
    // Nothing else is written.
    EXPECT_EQ(
        static_cast<std::size_t>(std::distance(fs::directory_iterator(output), fs::directory_iterator())),
        generator.files.size());
}

INSTANTIATE_TEST_SUITE_P(
    Data, GeneratedDataTest,
    ::testing::Values(
        Generator{"asteroids",
                  GENERATE_ASTEROIDS,
                  {"asteroid.obj", "asteroid.mtl", "asteroid2.obj", "asteroid2.mtl"}},
        Generator{"spaceship", GENERATE_SPACESHIP, {"spaceship.obj", "spaceship.mtl"}},
        Generator{"font", std::string(GENERATE_FONT) + " '" + FONT_SOURCE + "'", {"Arial.oft", "Arial.png"}}),
    [](const ::testing::TestParamInfo<Generator>& info) { return std::string(info.param.label); });

} // namespace
