#include "definition/TextFile.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvum::TextFile;

namespace {

struct ReadCase {
    const char* label;
    std::string bytes;
    std::string text;
};

TEST(TextFile, ReadsLinesWithOneLineFeedEach) {
    const std::vector<ReadCase> cases = {
        {"plain line feeds", "a\nb\n", "a\nb\n"},
        {"carriage returns before line feeds", "a\r\nb\r\n", "a\nb\n"},
        {"last line without a line end", "a\nb", "a\nb\n"},
        {"last line with a carriage return only", "a\r\nb\r", "a\nb\n"},
        {"carriage return inside a line stays", "a\rb\n", "a\rb\n"},
        {"empty lines", "\r\n\n", "\n\n"},
        {"empty file", "", ""},
    };
    TemporaryDirectory directory;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = directory.write("case.txt", c.bytes);
        std::string out = "kept:";
        EXPECT_TRUE(TextFile::read(file, out));
        EXPECT_EQ(out, "kept:" + c.text);
    }
}

TEST(TextFile, MissingFileOrDirectoryFails) {
    TemporaryDirectory directory;
    std::string out = "kept";
    CoutCapture capture;
    EXPECT_FALSE(TextFile::read(directory.path().string() + "/absent.txt", out));
    EXPECT_EQ(capture.text(), "");
    EXPECT_FALSE(TextFile::read(directory.path(), out));
    EXPECT_EQ(capture.text(),
              "[ERROR] unable to read " + directory.path().string() + ": not a regular file\n");
    EXPECT_EQ(out, "kept");
}

TEST(TextFile, ALongerFileThanItsLimitIsRefused) {
    TemporaryDirectory directory;
    const std::string file = directory.write("long.def", std::string(100, 'x') + "\n").string();
    std::string out;
    CoutCapture capture;
    EXPECT_FALSE(TextFile::read(file, out, 100));
    EXPECT_EQ(capture.text(), "[ERROR] unable to read " + file + ": larger than 100 bytes\n");
    EXPECT_TRUE(TextFile::read(file, out, 101));
    EXPECT_EQ(out, std::string(100, 'x') + "\n");
}

} // namespace
