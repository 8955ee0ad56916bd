#include "scene/LinesOfPieces.h"
#include "scene/ObjText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using korvum::LinesOfPieces;
using korvum::ObjText;

namespace {

std::vector<std::string> linesOfWholeText(std::string_view text) {
    std::vector<std::string> lines;
    ObjText::forEachLine(text, [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

std::vector<std::string> linesOfPieces(std::string_view text, std::size_t pieceSize) {
    std::vector<std::string> lines;
    auto keep = [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    LinesOfPieces splitter;
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        EXPECT_TRUE(splitter.feed(text.substr(at, pieceSize), keep));
    }
    EXPECT_TRUE(splitter.finish(keep));
    return lines;
}

TEST(LinesOfPieces, GivesTheLinesOfTheWholeTextWhereverThePiecesEnd) {
    const char* texts[] = {
        "",
        "v 1 2 3",
        "v 1 2 3\n",
        "v 1 2 3\r\nf 1 2 3\r\n",
        "\n\n\r\n\r",
        "o a\nv 1 2 3\n\nf 1 1 1\nlast without end",
        "a\rb\r\r\n carriage return inside\n",
    };
    for (const char* text : texts) {
        const std::vector<std::string> expected = linesOfWholeText(text);
        for (const std::size_t pieceSize : {1, 2, 3, 5, 8, 64}) {
            EXPECT_EQ(linesOfPieces(text, pieceSize), expected)
                << '"' << text << "\" in pieces of " << pieceSize;
        }
    }
}

TEST(LinesOfPieces, StopsWhenTheHandlerSaysSo) {
    LinesOfPieces splitter;
    std::vector<std::string> lines;
    auto untilStop = [&lines](std::string_view line) {
        lines.emplace_back(line);
        return line != "stop";
    };
    EXPECT_TRUE(splitter.feed("one\nst", untilStop));
    EXPECT_FALSE(splitter.feed("op\nnever\n", untilStop));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "stop"}));
    LinesOfPieces last;
    EXPECT_TRUE(last.feed("stop", untilStop));
    EXPECT_FALSE(last.finish(untilStop));
}

} // namespace
