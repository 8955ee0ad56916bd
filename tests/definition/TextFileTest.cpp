#include "definition/TextFile.h"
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
    EXPECT_FALSE(TextFile::read(directory.path().string() + "/absent.txt", out));
    EXPECT_FALSE(TextFile::read(directory.path(), out));
    EXPECT_EQ(out, "kept");
}

} // namespace
