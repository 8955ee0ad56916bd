#include "scene/ObjText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using korvum::ObjText;

TEST(ObjTextTest, ConvertsNumbersLikeTheCLibrary) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {{"1.5", 1.5f},  {"  -2.25", -2.25f}, {"+3", 3.0f}, {"4e2", 400.0f},
                          {"7abc", 7.0f}, {"abc", 0.0f},       {"", 0.0f},   {".5", 0.5f},
                          {"-", 0.0f},    {"\t8", 8.0f},       {"1e", 1.0f}, {"+-1", 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ObjText::toFloat(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(ObjText::toInt("12/"), 12);
    EXPECT_EQ(ObjText::toInt("-3"), -3);
    EXPECT_EQ(ObjText::toInt(""), 0);
}

TEST(ObjTextTest, CoordinatesGiveTheLibrarysFloatToTheLastBit) {
    // Decimal texts of every length around the limit of the short way (fifteen digits), and values
    // that lie exactly between two floats (ties go to the even one).
    std::mt19937 draws(19);
    std::vector<std::string> texts = {"16777216",
                                      "16777217",
                                      "16777219",
                                      "33554434",
                                      "-52.928299",
                                      "1677721.7",
                                      "0.000000000001",
                                      "-0",
                                      "-0.0",
                                      "-.5",
                                      "1.",
                                      "0.1234567891",
                                      "3.4e2",
                                      "00012.50",
                                      "9.999999",
                                      "-8388607.5",
                                      "999999999999999",
                                      "9999999999999999",
                                      "0.5000000298023224"};
    for (int i = 0; i < 50000; ++i) {
        const int digits = 1 + static_cast<int>(draws() % 17);
        std::string text = draws() % 2 == 0 ? "-" : "";
        const int point = static_cast<int>(draws() % static_cast<unsigned>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point) {
                text += '.';
            }
            text += static_cast<char>('0' + draws() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        float expected = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(std::bit_cast<uint32_t>(ObjText::toFloat(text)), std::bit_cast<uint32_t>(expected)) << text;
    }
}

TEST(ObjTextTest, ConvertsIndicesLikeTheCLibraryWhateverTheirLength) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"7", 7},
                          {"000000001", 1},
                          {"123456789", 123456789},
                          {"1234567890", 1234567890},
                          {"2147483647", 2147483647},
                          {"2147483648", 0}, // out of range: no number
                          {"99999999999", 0},
                          {"0012", 12},
                          {"+5", 5},
                          {" 4", 4},
                          {"12a", 12},
                          {"-0", 0},
                          {"a1", 0},
                          {"/", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ObjText::toInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ObjTextTest, ReadsPointValuesSeparatedBySingleBlanks) {
    struct Case {
        const char* line;
        bool ok;
        float x, y, z;
    };
    const Case cases[] = {
        {"v 1 2 3", true, 1, 2, 3},   {"v 1 2", true, 1, 2, 0},
        {"v 1 2 3 4", true, 1, 2, 3}, // the last value runs to the end of the line
        {"v 1  2 3", true, 1, 0, 2},  // two blanks: an empty value, the rest shifts
        {"v 1 2  3", true, 1, 2, 3},  // leading blanks of the last value are skipped
        {"v 1 2 ", true, 1, 2, 0},    {"v 1", false, 0, 0, 0},
        {"v", false, 0, 0, 0},        {"v x 2 3", true, 0, 2, 3},
    };
    for (const Case& c : cases) {
        const std::string line = c.line;
        std::size_t keywordEnd = line.find(' ');
        if (keywordEnd == std::string::npos) {
            keywordEnd = line.size();
        }
        Vector4D point;
        ASSERT_EQ(ObjText::readPoint(line, keywordEnd, point), c.ok) << c.line;
        if (c.ok) {
            EXPECT_FLOAT_EQ(point.x, c.x) << c.line;
            EXPECT_FLOAT_EQ(point.y, c.y) << c.line;
            EXPECT_FLOAT_EQ(point.z, c.z) << c.line;
            EXPECT_FLOAT_EQ(point.w, 1.0f) << c.line;
        }
    }
}

TEST(ObjTextTest, ReadsTheThreeCornerFormsAndRefusesVSlashVt) {
    const std::string line = "f 1 2//5 3/4/6   ";
    std::size_t position = 1;
    ObjText::Corner corner;
    ASSERT_EQ(ObjText::readCorner(line, position, corner), ObjText::CornerResult::Read);
    EXPECT_EQ(corner.position, 1);
    EXPECT_EQ(corner.uv, ObjText::ABSENT);
    EXPECT_EQ(corner.normal, ObjText::ABSENT);
    ASSERT_EQ(ObjText::readCorner(line, position, corner), ObjText::CornerResult::Read);
    EXPECT_EQ(corner.position, 2);
    EXPECT_EQ(corner.uv, ObjText::ABSENT);
    EXPECT_EQ(corner.normal, 5);
    ASSERT_EQ(ObjText::readCorner(line, position, corner), ObjText::CornerResult::Read);
    EXPECT_EQ(corner.position, 3);
    EXPECT_EQ(corner.uv, 4);
    EXPECT_EQ(corner.normal, 6);
    EXPECT_EQ(ObjText::readCorner(line, position, corner), ObjText::CornerResult::End);

    const std::string slashed = "f 1/2";
    position = 1;
    EXPECT_EQ(ObjText::readCorner(slashed, position, corner), ObjText::CornerResult::Malformed);

    // A third slash belongs to the normal's text, which reads up to it; a tab separates nothing.
    struct Case {
        const char* line;
        int position, uv, normal;
        std::size_t end;
    };
    const Case cases[] = {{"f 7/8/9/10 x", 7, 8, 9, 10},
                          {"f 7// x", 7, ObjText::ABSENT, 0, 5},
                          {"f 7\t8 x", 7, ObjText::ABSENT, ObjText::ABSENT, 5},
                          {"f  12/3/4", 12, 3, 4, 9}};
    for (const Case& c : cases) {
        position = 1;
        ASSERT_EQ(ObjText::readCorner(c.line, position, corner), ObjText::CornerResult::Read) << c.line;
        EXPECT_EQ(corner.position, c.position) << c.line;
        EXPECT_EQ(corner.uv, c.uv) << c.line;
        EXPECT_EQ(corner.normal, c.normal) << c.line;
        EXPECT_EQ(position, c.end) << c.line;
    }
}

TEST(ObjTextTest, CutsMaterialLinesIntoTokens) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    const std::vector<Case> cases = {
        {"newmtl Stone", {"newmtl", "Stone"}},
        {"#mapmaterial  Stone   Laser", {"#mapmaterial", "Stone", "Laser"}},
        {"map_Kd stone.png ", {"map_Kd", "stone.png", ""}},
        {"", {""}},
        {"\tmap_Kd x", {"\tmap_Kd", "x"}}, // tabs do not separate
        {"single", {"single"}},
    };
    std::vector<std::string_view> tokens;
    for (const Case& c : cases) {
        ObjText::extractTokens(c.line, tokens);
        ASSERT_EQ(tokens.size(), c.tokens.size()) << '"' << c.line << '"';
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i], c.tokens[i]) << '"' << c.line << '"';
        }
    }
}

TEST(ObjTextTest, SplitsLinesAndDropsCarriageReturns) {
    std::vector<std::string> lines;
    ObjText::forEachLine("a\r\nb\n\nc", [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c"}));
}
