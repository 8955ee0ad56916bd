#include "foundation/DataFile.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using korvum::DataFile;

namespace {

struct DataFileCase {
    const char* label;
    std::string path;
    std::size_t limit;
    DataFile::Result result;
    // What is printed ("<path>" stands for the file's name).
    std::string printed;
};

TEST(DataFile, ReadsRegularFilesAndRefusesTheRestWithALineNamingTheFile) {
    TemporaryDirectory root("data_file");
    const std::string file = root.write("config.def", "<View></View>\n").string();
    const std::string fifo = (root.path() / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<DataFileCase> cases = {
        {"regular file", file, 64, DataFile::Result::Read, ""},
        // A missing file is every reader's own message.
        {"missing file", (root.path() / "absent.def").string(), 64, DataFile::Result::Missing, ""},
        {"directory", root.path().string(), 64, DataFile::Result::Refused,
         "[ERROR] unable to read <path>: not a regular file\n"},
        {"FIFO without a writer", fifo, 64, DataFile::Result::Refused,
         "[ERROR] unable to read <path>: not a regular file\n"},
        {"endless device", "/dev/zero", 64, DataFile::Result::Refused,
         "[ERROR] unable to read <path>: not a regular file\n"},
        {"file beyond its kind's limit", file, 8, DataFile::Result::Refused,
         "[ERROR] unable to read <path>: larger than 8 bytes\n"},
    };
    for (const DataFileCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string contents = "kept";
        CoutCapture capture;
        EXPECT_EQ(DataFile::read(c.path, c.limit, contents), c.result);
        std::string printed = c.printed;
        if (const std::size_t at = printed.find("<path>"); at != std::string::npos) {
            printed.replace(at, 6, c.path);
        }
        EXPECT_EQ(capture.text(), printed);
        EXPECT_EQ(contents, c.result == DataFile::Result::Read ? "<View></View>\n" : "kept");
        // Read in pieces: the same result and the same line, the same contents.
        capture.clear();
        std::string pieces;
        EXPECT_EQ(DataFile::readInPieces(c.path, c.limit,
                                         [&pieces](std::string_view piece) {
                                             pieces.append(piece);
                                             return true;
                                         }),
                  c.result);
        EXPECT_EQ(capture.text(), printed);
        EXPECT_EQ(pieces, c.result == DataFile::Result::Read ? "<View></View>\n" : "");
    }
}

} // namespace
