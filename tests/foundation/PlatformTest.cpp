#include "foundation/Platform.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace korvum;

namespace {

TEST(Platform, ExecutablePathIsThisTestProgram) {
    const std::filesystem::path executable = Platform::executablePath();
    EXPECT_TRUE(executable.is_absolute()) << executable;
    EXPECT_EQ(executable.filename(), "foundation_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(executable));
}

TEST(Platform, ExclusiveCreationClaimsANameOnce) {
    TemporaryDirectory root("platform");
    const std::string name = (root.path() / "game.log").string();
    EXPECT_EQ(Platform::createExclusive(name), Platform::Creation::Created);
    EXPECT_TRUE(std::filesystem::is_regular_file(name));
    EXPECT_EQ(std::filesystem::file_size(name), 0u);
    EXPECT_EQ(Platform::createExclusive(name), Platform::Creation::AlreadyExists);
    EXPECT_EQ(Platform::createExclusive((root.path() / "missing" / "game.log").string()),
              Platform::Creation::Failed);
}

TEST(Platform, LocalTimeFollowsTheTimeZone) {
    const char* previous = std::getenv("TZ");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    struct Case {
        const char* zone;
        int hour;
        int day;
    };
    // 1971-01-01 00:30 UTC
    const std::time_t moment = 365 * 86400 + 1800;
    for (const Case& c : {Case{"UTC0", 0, 1}, Case{"EST5", 19, 31}}) {
        setenv("TZ", c.zone, 1);
        tzset();
        const std::tm calendar = Platform::localTime(moment);
        EXPECT_EQ(calendar.tm_hour, c.hour) << c.zone;
        EXPECT_EQ(calendar.tm_min, 30) << c.zone;
        EXPECT_EQ(calendar.tm_mday, c.day) << c.zone;
    }
    if (saved) {
        setenv("TZ", saved->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

class ReadRegularFile : public ::testing::Test {
protected:
    TemporaryDirectory root{"platform_read"};
};

TEST_F(ReadRegularFile, ReadsWholeFilesUpToTheLimit) {
    const std::string bytes("line\r\n\0binary\xff", 14);
    const std::string name = root.write("data.bin", bytes).string();
    for (const std::size_t limit : {bytes.size(), bytes.size() + 1, std::size_t(1) << 20}) {
        std::string contents = "old";
        std::string error;
        EXPECT_TRUE(Platform::readRegularFile(name, limit, contents, error)) << error;
        EXPECT_EQ(contents, bytes);
    }
    std::string contents = "old";
    std::string error;
    EXPECT_TRUE(Platform::readRegularFile(root.write("empty", "").string(), 0, contents, error));
    EXPECT_EQ(contents, "");
}

TEST_F(ReadRegularFile, HandsLargeFilesOverInPiecesInOrderUntilTheHandlerStops) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes += "v " + std::to_string(i) + " 0.5 -1\n";
    }
    const std::string name = root.write("model.obj", bytes).string();
    for (const std::size_t pieceSize :
         {std::size_t{1}, std::size_t{7}, std::size_t{4096}, bytes.size() * 2}) {
        SCOPED_TRACE(pieceSize);
        std::vector<std::string> pieces;
        std::string error;
        EXPECT_TRUE(Platform::readRegularFileInPieces(
            name, bytes.size(), pieceSize,
            [&pieces](std::string_view piece) {
                pieces.emplace_back(piece);
                return true;
            },
            error))
            << error;
        std::string joined;
        for (const std::string& piece : pieces) {
            EXPECT_LE(piece.size(), pieceSize);
            EXPECT_FALSE(piece.empty());
            joined += piece;
        }
        EXPECT_EQ(joined, bytes);
        EXPECT_EQ(pieces.size(), (bytes.size() + pieceSize - 1) / pieceSize);
    }
    // A handler that has seen enough stops the reading; the file checks come first.
    int calls = 0;
    std::string error;
    EXPECT_TRUE(Platform::readRegularFileInPieces(
        name, bytes.size(), 10, [&calls](std::string_view) { return ++calls < 3; }, error));
    EXPECT_EQ(calls, 3);
    calls = 0;
    EXPECT_FALSE(Platform::readRegularFileInPieces(
        name, bytes.size() - 1, 10, [&calls](std::string_view) { return ++calls > 0; }, error));
    EXPECT_EQ(error, "larger than " + std::to_string(bytes.size() - 1) + " bytes");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Platform::readRegularFileInPieces(
        root.path().string(), 1 << 20, 10, [&calls](std::string_view) { return ++calls > 0; }, error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(calls, 0);
}

TEST_F(ReadRegularFile, RefusesWhatIsNotASmallRegularFile) {
    const std::string large = root.write("large.obj", std::string(200 * 1024, 'v')).string();
    const std::string fifo = (root.path() / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::size_t limit;
        std::string error;
    };
    const Case cases[] = {
        {large, 200 * 1024 - 1, "larger than 204799 bytes"},
        {root.path().string(), 1 << 20, "not a regular file"},
        {"/dev/zero", 1 << 20, "not a regular file"},
        {fifo, 1 << 20, "not a regular file"}, // no writer: must not block
        {(root.path() / "missing").string(), 1 << 20, "cannot open"},
    };
    for (const Case& c : cases) {
        std::string contents = "untouched";
        std::string error;
        EXPECT_FALSE(Platform::readRegularFile(c.path, c.limit, contents, error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(contents, "untouched") << c.path;
    }
}

} // namespace
