// The real vortall-viewer on private displays: screenshots of shipped models, the triangles
// each level of detail draws, the keys and the mouse, and what it refuses.
#include <gtest/gtest.h>

#include <lodepng.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XWindow.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string shippedData = std::string(VORTALL_SOURCE_DIR) + "/data/";
// The clear colour of the engine's applications, (0.5, 0.5, 0.6).
constexpr int background[3] = {128, 128, 153};
// The text over the scene stays above this row.
constexpr int textRows = 60;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One start of the viewer; its standard output and error go to a file of its own directory.
class ViewerRun {
public:
    ViewerRun(const XvfbDisplay& display, const std::vector<std::string>& arguments) {
        std::vector<std::string> command{VORTALL_VIEWER};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess::Options options;
        options.environment = display.programEnvironment();
        options.outputFile = outputFile();
        options.workingDirectory = directory.path();
        process = std::make_unique<ChildProcess>(command, options);
    }

    fs::path path(const std::string& name) const { return directory.path() / name; }
    std::string output() const { return readFile(outputFile()); }
    int wait() { return process->wait(120s); }
    pid_t pid() const { return process->pid(); }

    // The numbers of the lines "[Information] <model> level <n>: <count> triangles drawn".
    std::vector<std::uint64_t> drawnCounts(const std::string& model, int level) const {
        const std::regex line("\\[Information\\] " + model + " level " + std::to_string(level) +
                              ": ([0-9]+) triangles drawn");
        std::vector<std::uint64_t> counts;
        const std::string text = output();
        for (auto match = std::sregex_iterator(text.begin(), text.end(), line);
             match != std::sregex_iterator(); ++match) {
            counts.push_back(std::stoull((*match)[1]));
        }
        return counts;
    }

    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = 60s) const {
        return waitUntil([&] { return output().find(text) != std::string::npos; }, timeout);
    }

private:
    fs::path outputFile() const { return directory.path() / "output.txt"; }

    TemporaryDirectory directory{"viewer_run"};
    std::unique_ptr<ChildProcess> process;
};

struct Png {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* at(unsigned x, unsigned y) const { return &rgba[(y * width + x) * 4]; }
};

std::optional<Png> readPng(const fs::path& file) {
    Png png;
    if (lodepng::decode(png.rgba, png.width, png.height, file.string()) != 0) {
        return std::nullopt;
    }
    return png;
}

int differenceFromBackground(const unsigned char* pixel) {
    return std::abs(pixel[0] - background[0]) + std::abs(pixel[1] - background[1]) +
           std::abs(pixel[2] - background[2]);
}

TEST(ViewerProgram, ScreenshotShowsTheModelLit) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    ViewerRun run(display, {shippedData + "asteroid.obj", "--screenshot", "asteroid.png"});
    ASSERT_EQ(run.wait(), 0) << run.output();
    EXPECT_NE(run.output().find("[Information] screenshot written to asteroid.png"), std::string::npos);
    const std::optional<Png> png = readPng(run.path("asteroid.png"));
    ASSERT_TRUE(png.has_value());
    // The window of the shipped configuration.
    ASSERT_EQ(png->width, 1280u);
    ASSERT_EQ(png->height, 720u);
    EXPECT_LE(differenceFromBackground(png->at(png->width - 1, png->height - 1)), 3);

    std::vector<int> rock; // mean channel of each pixel of the model, below the text
    for (unsigned y = textRows; y < png->height; ++y) {
        for (unsigned x = 0; x < png->width; ++x) {
            const unsigned char* pixel = png->at(x, y);
            if (differenceFromBackground(pixel) > 30) {
                rock.push_back((pixel[0] + pixel[1] + pixel[2]) / 3);
            }
        }
    }
    // The framed asteroid covers a good part of the picture...
    EXPECT_GT(rock.size(), png->width * png->height / 30) << rock.size();
    // ...and is lit: ambient light alone leaves all of the rock below 30; the side facing the
    // light is far brighter.
    std::sort(rock.begin(), rock.end());
    ASSERT_FALSE(rock.empty());
    EXPECT_GT(rock[rock.size() * 9 / 10], 60);
}

class ViewerLevels : public ::testing::TestWithParam<std::string> {};

TEST_P(ViewerLevels, EachLevelDrawsFewerTriangles) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    std::vector<std::uint64_t> drawn;
    for (int level = 0; level <= 3; ++level) {
        ViewerRun run(display, {shippedData + GetParam() + ".obj", "--lod", std::to_string(level),
                                "--screenshot", "shot.png"});
        ASSERT_EQ(run.wait(), 0) << run.output();
        const std::vector<std::uint64_t> counts = run.drawnCounts(GetParam(), level);
        ASSERT_EQ(counts.size(), 1u) << run.output();
        drawn.push_back(counts.front());
    }
    EXPECT_GT(drawn[3], 0u);
    for (int level = 1; level <= 3; ++level) {
        EXPECT_LT(drawn[level], drawn[level - 1]) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ViewerLevels, ::testing::Values("asteroid", "spaceship"));

struct Refusal {
    std::vector<std::string> arguments; // "<dir>/" stands for a directory of test files
    int status;
    std::string message;
};

class ViewerRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ViewerRefusals, SaysWhyAndEndsWithAFailure) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    TemporaryDirectory files("viewer_files");
    files.write("broken.obj", "v 0 0 0\nv 1\n");
    fs::create_directory(files.path() / "folder.obj");
    const auto inFiles = [&](std::string text) {
        const std::size_t at = text.find("<dir>/");
        return at == std::string::npos ? text : text.replace(at, 6, files.path().string() + "/");
    };
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
        arguments.push_back(inFiles(argument));
    }
    ViewerRun run(display, arguments);
    EXPECT_EQ(run.wait(), GetParam().status) << run.output();
    const std::string message = inFiles(GetParam().message);
    EXPECT_NE(run.output().find("vortall-viewer: " + message), std::string::npos) << run.output();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ViewerRefusals,
    ::testing::Values(
        Refusal{{}, 2, "no model file given\nusage: vortall-viewer MODEL.obj [--lod N] [--screenshot FILE]"},
        Refusal{{shippedData + "asteroid.obj", "--lod", "5"}, 2, "--lod needs a level of detail from 0 to 3"},
        Refusal{{shippedData + "asteroid.obj", "--fast"}, 2, "unknown option --fast"},
        Refusal{{"<dir>/missing.obj"}, 1, "<dir>/missing.obj: cannot open"},
        Refusal{{"<dir>/folder.obj"}, 1, "<dir>/folder.obj: not a regular file"},
        Refusal{{"<dir>/broken.obj"},
                1,
                "<dir>/broken.obj: no model could be read from it (the loader's messages above say where)"},
        Refusal{{shippedData + "asteroid.obj", "--screenshot", "<dir>/no/such/folder.png"},
                1,
                "the screenshot cannot be written to <dir>/no/such/folder.png: "}));

// Pixels in a box that differ between two pictures of the same size.
std::size_t changedPixels(const Picture& a, const Picture& b, int left, int top, int right, int bottom) {
    std::size_t changed = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = a.at(x, y);
            const std::uint8_t* q = b.at(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24 ? 1 : 0;
        }
    }
    return changed;
}

std::size_t backgroundPixels(const Picture& picture, int left, int top, int right, int bottom) {
    std::size_t count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            const unsigned char pixel[3] = {p[0], p[1], p[2]};
            count += differenceFromBackground(pixel) <= 6 ? 1 : 0;
        }
    }
    return count;
}

TEST(ViewerProgram, KeysAndTheMouseChangeWhatIsShown) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    ViewerRun run(display, {shippedData + "asteroid.obj"});
    const std::optional<XWindow> window = XWindow::find(display, run.pid(), "^vortall-viewer$");
    ASSERT_TRUE(window.has_value()) << run.output();
    ASSERT_TRUE(run.waitForOutput("[Information] asteroid level 0: 5120 triangles drawn")) << run.output();
    // The model's middle, away from the text.
    const int left = 440, top = 160, right = 840, bottom = 560;

    // Levels: the next one, then one chosen by its number.
    ASSERT_TRUE(window->pressKey("l"));
    ASSERT_TRUE(run.waitForOutput("[Information] asteroid level 1: ")) << run.output();
    ASSERT_TRUE(window->pressKey("3"));
    ASSERT_TRUE(run.waitForOutput("[Information] asteroid level 3: ")) << run.output();

    // Wireframe lets the background through between the edges.
    const Picture solid = window->capture();
    ASSERT_EQ(solid.width, 1280);
    ASSERT_TRUE(window->pressKey("w"));
    ASSERT_TRUE(run.waitForOutput("[Information] wireframe on")) << run.output();
    std::this_thread::sleep_for(500ms);
    const Picture wires = window->capture();
    EXPECT_GT(backgroundPixels(wires, left, top, right, bottom),
              backgroundPixels(solid, left, top, right, bottom) + 5000);
    ASSERT_TRUE(window->pressKey("w"));
    ASSERT_TRUE(run.waitForOutput("[Information] wireframe off")) << run.output();

    // An arrow key orbits the camera: the model turns on the screen.
    std::this_thread::sleep_for(500ms);
    const Picture before = window->capture();
    ASSERT_TRUE(window->pressKey("Left"));
    std::this_thread::sleep_for(500ms);
    const Picture turned = window->capture();
    EXPECT_GT(changedPixels(before, turned, left, top, right, bottom), 2000u);

    // Dragging with the left button orbits as well.
    ASSERT_TRUE(window->drag(500, 400, 700, 300));
    std::this_thread::sleep_for(500ms);
    const Picture dragged = window->capture();
    EXPECT_GT(changedPixels(turned, dragged, left, top, right, bottom), 2000u);

    // The wheel brings the camera closer: the model covers more of the picture.
    const std::size_t farAway = backgroundPixels(dragged, 0, textRows, 1280, 720);
    ASSERT_TRUE(window->pointAt(640, 380));
    ASSERT_TRUE(window->clickRepeatedly(3, 100ms, 4));
    std::this_thread::sleep_for(500ms);
    const Picture closer = window->capture();
    EXPECT_LT(backgroundPixels(closer, 0, textRows, 1280, 720), farAway - 10000);

    // A right click there, on the model, picks one of the shown level's triangles; the second text
    // line shows it.
    ASSERT_TRUE(window->clickRepeatedly(1, 100ms, 3));
    ASSERT_TRUE(run.waitForOutput("[Information] picked: ")) << run.output();
    const std::string output = run.output();
    std::smatch picked;
    ASSERT_TRUE(std::regex_search(output, picked, std::regex("picked: triangle ([0-9]+) of asteroid")))
        << output;
    EXPECT_LT(std::stoul(picked[1]), run.drawnCounts("asteroid", 3).front());
    std::this_thread::sleep_for(500ms);
    const Picture withPick = window->capture();
    EXPECT_GT(changedPixels(closer, withPick, 10, 28, 300, 46), 20u);

    ASSERT_TRUE(window->pressKey("Escape"));
    EXPECT_EQ(run.wait(), 0) << run.output();
}

} // namespace
