// The real game started on data files that are no files (directories, FIFOs, endless
// devices), too large, cut short or written carelessly. Every case ends with its message and
// either the fallback of a missing file (the game runs on) or exit status 1; none crashes,
// blocks, or takes more memory than a few hundred MB.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/faults/FaultLines.h"
#include "tests/support/PngClaiming.h"

namespace {

namespace fs = std::filesystem;
using endtoend::GameInstallation;
using namespace std::chrono_literals;

enum class Outcome { RunsOn, ExitsWithOne };

struct HostileFile {
    const char* label;
    std::function<void(const GameInstallation&)> damage;
    // Patterns of lines expected in this order (see faults::firstMissingLine).
    std::vector<std::string> lines;
    Outcome outcome;
};

// The most a start may take, whatever its data: a sanitizer build keeps more for itself.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long peakResidentLimitKilobytes = 1000 * 1024;
#else
constexpr long peakResidentLimitKilobytes = 400 * 1024;
#endif

// The cases started at the same time.
constexpr std::size_t casesAtOnce = 6;

std::string smallView() {
    return "<View>\n  <Width>320</Width>\n  <Height>200</Height>\n</View>\n";
}

void replaceBy(const fs::path& file, const std::function<void(const fs::path&)>& make) {
    fs::remove(file);
    make(file);
}

void linkToZero(const fs::path& file) {
    replaceBy(file, [](const fs::path& f) { fs::create_symlink("/dev/zero", f); });
}

void makeDirectory(const fs::path& file) {
    replaceBy(file, [](const fs::path& f) { fs::create_directory(f); });
}

void makeFifo(const fs::path& file) {
    replaceBy(file, [](const fs::path& f) { mkfifo(f.c_str(), 0600); });
}

// The hull's fragment source including the named file first.
void includeInHull(const GameInstallation& g, const std::string& directive) {
    g.writeData("Shaders/hull.frag.glsl", "#version 330 core\n" + directive + "\nvoid main() {}\n");
}

const std::vector<std::string> shaderFails = {"[ERROR] Shader program not loadable !",
                                              "[ERROR] unable to establish shader program"};

std::vector<std::string> then(std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

const std::vector<HostileFile>& hostileFiles() {
    static const std::vector<HostileFile> table = {
        // Model list records and model files that name no file.
        {"model record without its file name",
         [](const GameInstallation& g) {
             g.writeData("models.txt", "3\nasteroid ModelShape 1 asteroid.obj\nasteroid2 ModelShape 1 "
                                       "asteroid2.obj\nspaceship ModelShape 1\n");
         },
         {"[ERROR] unable to read <data>: not a regular file", "[ERROR] file for model not found: <data>",
          "[Success] world initialized"},
         Outcome::RunsOn},
        {"model record whose file is the directory itself",
         [](const GameInstallation& g) {
             g.writeData("models.txt", "3\nasteroid ModelShape 1 asteroid.obj\nasteroid2 ModelShape 1 "
                                       "asteroid2.obj\nspaceship ModelShape 1 .\n");
         },
         {"[ERROR] unable to read <data>.: not a regular file", "[ERROR] file for model not found: <data>.",
          "[Success] world initialized"},
         Outcome::RunsOn},
        {"model file that is a directory",
         [](const GameInstallation& g) { makeDirectory(g.data() / "asteroid.obj"); },
         {"[ERROR] unable to read <data>asteroid.obj: not a regular file",
          "[ERROR] file for model not found: <data>asteroid.obj", "[Success] world initialized"},
         Outcome::RunsOn},
        {"material file that is a directory",
         [](const GameInstallation& g) { makeDirectory(g.data() / "asteroid.mtl"); },
         {"[ERROR] unable to read <data>asteroid.mtl: not a regular file",
          "[ERROR] file for model not found: <data>asteroid.mtl", "[Success] world initialized"},
         Outcome::RunsOn},
        {"model file linked to an endless device",
         [](const GameInstallation& g) { linkToZero(g.data() / "asteroid2.obj"); },
         {"[ERROR] unable to read <data>asteroid2.obj: not a regular file",
          "[ERROR] file for model not found: <data>asteroid2.obj", "[Success] world initialized"},
         Outcome::RunsOn},
        {"model list linked to an endless device",
         [](const GameInstallation& g) { linkToZero(g.data() / "models.txt"); },
         {"[ERROR] unable to read <data>models.txt: not a regular file", "[ERROR] model descriptor not found",
          "[ERROR] unable to init Model manager"},
         Outcome::ExitsWithOne},
        // Definitions.
        {"configuration linked to an endless device",
         [](const GameInstallation& g) { linkToZero(g.data() / "config.def"); },
         {"[ERROR] unable to read <data>config.def: not a regular file",
          "[Warning] configuration not found, default values applied", "[Success] world initialized"},
         Outcome::RunsOn},
        {"configuration that is a FIFO",
         [](const GameInstallation& g) { makeFifo(g.data() / "config.def"); },
         {"[ERROR] unable to read <data>config.def: not a regular file",
          "[Warning] configuration not found, default values applied", "[Success] world initialized"},
         Outcome::RunsOn},
        {"configuration beyond a definition's size",
         [](const GameInstallation& g) { g.configure(smallView() + std::string(2 << 20, ' ')); },
         {"[ERROR] unable to read <data>config.def: larger than 1048576 bytes",
          "[Warning] configuration not found, default values applied", "[Success] world initialized"},
         Outcome::RunsOn},
        {"configuration cut short",
         [](const GameInstallation& g) {
             g.configure("<View>\n  <Width>320</Width>\n  <Height>200</Height>\n</Vi");
         },
         {"[Warning] configuration ill-formed or cut short, only what was read before the fault applies: "
          "<data>config.def",
          "[Success] configuration retrieved", "[Information] Width for view changed:320",
          "[Success] world initialized"},
         Outcome::RunsOn},
        {"view range that holds nothing",
         [](const GameInstallation& g) {
             g.configure(
                 "<View><Width>320</Width><Height>200</Height><Start>500</Start><End>300</End></View>\n");
         },
         {"[Warning] View Start must be positive and below End: nothing lies between * and * to be seen",
          "[Success] world initialized"},
         Outcome::RunsOn},
        // Read before the log opens: its lines are on the console. Without it the data
        // directory is the executable's, which holds no shaders.
        {"path definition linked to an endless device",
         [](const GameInstallation& g) { linkToZero(g.bin() / "path.def"); },
         {"[ERROR] unable to read <bin>path.def: not a regular file", "[information] Path directory: <bin>",
          "[ERROR] unable to establish shader program"},
         Outcome::ExitsWithOne},
        {"font descriptor linked to an endless device",
         [](const GameInstallation& g) {
             g.configure(smallView() + "<Banner><Visible></Visible></Banner>\n");
             linkToZero(g.data() / "Arial.oft");
         },
         {"[ERROR] unable to read <data>Arial.oft: not a regular file",
          "[ERROR] font descriptor not found<data>Arial.oft", "[Success] world initialized"},
         Outcome::RunsOn},
        // Shaders: every standard program is needed.
        {"shader definition that is a directory",
         [](const GameInstallation& g) { makeDirectory(g.data() / "Shaders/shaderHull.gdef"); },
         then({"[ERROR] unable to read <data>Shaders/shaderHull.gdef: not a regular file",
               "[Warning] unable to open shader definition file", "[ERROR] unable to open source file"},
              shaderFails),
         Outcome::ExitsWithOne},
        {"shader include linked to an endless device",
         [](const GameInstallation& g) {
             linkToZero(g.data() / "Shaders/zero.glsl");
             includeInHull(g, "#include \"zero.glsl\"");
         },
         then({"[ERROR] unable to read <data>Shaders//zero.glsl: not a regular file",
               "[Error] unable to open file", "[Error] preprocessing cannot find include file: zero.glsl",
               "[Warning] shader definition <data>Shaders/shaderHull.gdef failed, trying the sources "
               "shaderVHull.glsl and shaderFHull.glsl instead",
               "[ERROR] unable to open source file"},
              shaderFails),
         Outcome::ExitsWithOne},
        {"shader include that is a FIFO",
         [](const GameInstallation& g) {
             makeFifo(g.data() / "Shaders/pipe.glsl");
             includeInHull(g, "#include \"pipe.glsl\"");
         },
         then({"[ERROR] unable to read <data>Shaders//pipe.glsl: not a regular file",
               "[Error] preprocessing cannot find include file: pipe.glsl"},
              shaderFails),
         Outcome::ExitsWithOne},
        {"shader include with a name in angle brackets",
         [](const GameInstallation& g) {
             includeInHull(g, "#include <lib/shading.glsl>\n// \"lib/noise.glsl\"");
         },
         then({"[Error] preprocessing include with a name in angle brackets, only a name in double quotes is "
               "read: #include <lib/shading.glsl>"},
              shaderFails),
         Outcome::ExitsWithOne},
        {"shader source that is a FIFO",
         [](const GameInstallation& g) { makeFifo(g.data() / "Shaders/hull.frag.glsl"); },
         then({"[ERROR] unable to read <data>Shaders//hull.frag.glsl: not a regular file",
               "[ERROR] unable to open source file"},
              shaderFails),
         Outcome::ExitsWithOne},
        // The banner's font image.
        {"image of 16000 x 16000 pixels",
         [](const GameInstallation& g) {
             g.configure(smallView() + "<Banner><Visible></Visible></Banner>\n");
             g.writeData("Arial.png", pngClaiming(16000, 16000));
         },
         {"[ERROR] image <data>Arial.png of 16000 x 16000 pixels is larger than a texture may be here (*)",
          "[ERROR] Font Texture not found: Arial.png", "[Success] world initialized"},
         Outcome::RunsOn},
        {"image that is a FIFO",
         [](const GameInstallation& g) {
             g.configure(smallView() + "<Banner><Visible></Visible></Banner>\n");
             makeFifo(g.data() / "Arial.png");
         },
         {"[ERROR] unable to read <data>Arial.png: not a regular file",
          "[ERROR] Font Texture not found: Arial.png", "[Success] world initialized"},
         Outcome::RunsOn},
    };
    return table;
}

// Waits for the outcome (killing a game that runs on once it has shown it can) and judges it.
void judge(const HostileFile& file, const GameInstallation& game, ChildProcess& process) {
    SCOPED_TRACE(file.label);
    if (file.outcome == Outcome::ExitsWithOne) {
        EXPECT_EQ(process.wait(120s), 1) << game.describe();
    } else {
        const bool started = endtoend::waitUntil(
            [&] { return game.countLogLines("[Success] world initialized") > 0 || !process.isRunning(); },
            120s);
        EXPECT_TRUE(started) << "neither started nor ended\n" << game.describe();
        EXPECT_TRUE(process.isRunning()) << "ended with status " << process.exitStatus() << "\n"
                                         << game.describe();
        process.kill(SIGKILL);
        process.wait(10s);
    }
    // Kept in the test's XML report (--gtest_output=xml), one figure per case.
    ::testing::Test::RecordProperty(std::string("peak_kB ") + file.label,
                                    std::to_string(process.peakResidentKilobytes()));
    EXPECT_LE(process.peakResidentKilobytes(), peakResidentLimitKilobytes);
    const std::string missing = faults::firstMissingLine(faults::consoleAndLogLines(game), file.lines, game);
    EXPECT_EQ(missing, "") << game.describe();
}

TEST(HostileFiles, EachGivesItsMessageAndTheFallbackOrStatusOneWithinBoundedMemory) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    const std::vector<HostileFile>& files = hostileFiles();
    for (std::size_t first = 0; first < files.size(); first += casesAtOnce) {
        const std::size_t end = std::min(files.size(), first + casesAtOnce);
        std::vector<std::unique_ptr<GameInstallation>> games;
        std::vector<std::unique_ptr<ChildProcess>> processes;
        for (std::size_t i = first; i < end; ++i) {
            games.push_back(std::make_unique<GameInstallation>("hostile"));
            games.back()->configure(smallView());
            files[i].damage(*games.back());
            processes.push_back(games.back()->start(display));
        }
        for (std::size_t i = first; i < end; ++i) {
            judge(files[i], *games[i - first], *processes[i - first]);
        }
    }
}

} // namespace
