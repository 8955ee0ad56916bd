#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examples/viewer/ViewerOptions.h"

using viewer::ViewerOptions;

namespace {

struct CommandLine {
    std::vector<std::string> arguments;
    bool usable;
    std::string model;
    int level;
    std::string screenshot;
    std::string error;
};

class ViewerOptionsTest : public ::testing::TestWithParam<CommandLine> {};

TEST_P(ViewerOptionsTest, ReadsTheCommandLine) {
    const CommandLine& line = GetParam();
    ViewerOptions options;
    options.level = 9; // left alone when the line is refused
    std::string error;
    ASSERT_EQ(ViewerOptions::parse(line.arguments, options, error), line.usable) << error;
    if (line.usable) {
        EXPECT_EQ(options.modelFile, line.model);
        EXPECT_EQ(options.level, line.level);
        EXPECT_EQ(options.screenshotFile, line.screenshot);
    } else {
        EXPECT_EQ(error, line.error);
        EXPECT_EQ(options.level, 9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ViewerOptionsTest,
    ::testing::Values(
        CommandLine{{"ship.obj"}, true, "ship.obj", 0, "", ""},
        CommandLine{
            {"ship.obj", "--lod", "3", "--screenshot", "out.png"}, true, "ship.obj", 3, "out.png", ""},
        CommandLine{
            {"--screenshot", "out.png", "--lod", "2", "ship.obj"}, true, "ship.obj", 2, "out.png", ""},
        CommandLine{{}, false, "", 0, "", "no model file given"},
        CommandLine{{"ship.obj", "--lod"}, false, "", 0, "", "--lod needs a level of detail from 0 to 3"},
        CommandLine{
            {"ship.obj", "--lod", "4"}, false, "", 0, "", "--lod needs a level of detail from 0 to 3"},
        CommandLine{
            {"ship.obj", "--lod", "-1"}, false, "", 0, "", "--lod needs a level of detail from 0 to 3"},
        CommandLine{
            {"ship.obj", "--lod", "12"}, false, "", 0, "", "--lod needs a level of detail from 0 to 3"},
        CommandLine{{"ship.obj", "--screenshot"},
                    false,
                    "",
                    0,
                    "",
                    "--screenshot needs the name of the PNG file to write"},
        CommandLine{{"ship.obj", "--wire"}, false, "", 0, "", "unknown option --wire"},
        CommandLine{{"a.obj", "b.obj"}, false, "", 0, "", "one model file at a time (a.obj and b.obj)"}));

TEST(ViewerOptions, HelpNeedsNoModel) {
    ViewerOptions options;
    std::string error;
    ASSERT_TRUE(ViewerOptions::parse({"--help"}, options, error));
    EXPECT_TRUE(options.help);
}

} // namespace
