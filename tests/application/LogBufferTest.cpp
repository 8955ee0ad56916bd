#include "application/LogBuffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace korvum {
namespace {

TEST(LogBuffer, LinesOfTwoThreadsWrittenPieceByPieceStayWhole) {
    std::stringbuf file;
    LogBuffer buffer(&file);
    std::ostream log(&buffer);
    constexpr int linesPerThread = 2000;
    auto writer = [&log](char tag) {
        for (int i = 0; i < linesPerThread; ++i) {
            log << "[Information] " << tag << ' ' << i << " end" << std::endl;
        }
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();

    std::istringstream written(file.str());
    std::set<std::string> expected;
    for (char tag : {'a', 'b'}) {
        for (int i = 0; i < linesPerThread; ++i) {
            expected.insert(std::string("[Information] ") + tag + ' ' + std::to_string(i) + " end");
        }
    }
    std::string line;
    int count = 0;
    while (std::getline(written, line)) {
        EXPECT_EQ(expected.count(line), 1u) << "torn line: " << line;
        ++count;
    }
    EXPECT_EQ(count, 2 * linesPerThread);
}

TEST(LogBuffer, AnUnfinishedLineIsWrittenOnFlushAndOnDestruction) {
    std::stringbuf file;
    {
        LogBuffer buffer(&file);
        std::ostream log(&buffer);
        log << "first";
        EXPECT_EQ(file.str(), "");
        log.flush();
        EXPECT_EQ(file.str(), "first");
        log << " second";
    }
    EXPECT_EQ(file.str(), "first second");
}

} // namespace
} // namespace korvum
