// Starts the test application as a real process under the display, in a temporary
// installation: bin/ holds a copy of the executable, data/ a copy of the test data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "application/Application3D.h"
#include "tests/application/TextPattern.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<fs::path> logFilesIn(const fs::path& directory) {
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().extension() == ".log") {
            logs.push_back(entry.path());
        }
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

// The environment of the test application: under the address sanitizer the OpenGL
// driver's own allocations in a real process show up unsymbolised and cannot be
// suppressed, so leak detection is off there; the framework's objects are leak-checked
// in-process by the unit tests.
std::vector<std::pair<std::string, std::string>>
applicationEnvironment(std::vector<std::pair<std::string, std::string>> environment = {}) {
    const char* inherited = getenv("ASAN_OPTIONS");
    std::string options = inherited != nullptr ? inherited : "";
    options += options.empty() ? "detect_leaks=0" : ":detect_leaks=0";
    environment.emplace_back("ASAN_OPTIONS", options);
    return environment;
}

ChildProcess startApplication(const fs::path& executable, const fs::path& consoleFile,
                              std::vector<std::pair<std::string, std::string>> environment = {}) {
    ChildProcess::Options options;
    options.environment = applicationEnvironment(std::move(environment));
    options.outputFile = consoleFile;
    return ChildProcess({executable.string()}, options);
}

class Installation {
public:
    Installation() {
        std::string pattern = (fs::temp_directory_path() / "application_process_XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directory(bin());
        fs::copy(APPLICATION_TEST_DATA, data(), fs::copy_options::recursive);
        fs::copy_file(APPLICATION_TEST_EXECUTABLE, executable());
        fs::permissions(executable(), fs::perms::owner_all, fs::perm_options::add);
    }
    ~Installation() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path bin() const { return root / "bin"; }
    fs::path data() const { return root / "data"; }
    fs::path executable() const { return bin() / "TestApp"; }
    fs::path console() const { return root / "console.txt"; }
    // Directory names as the application writes them, ending with "/".
    std::string binName() const { return bin().string() + "/"; }
    std::string dataName() const { return data().string() + "/"; }

    // The data directory found through a path.def next to the executable.
    void pointToData() { writeFile(bin() / "path.def", "<Absolute>" + dataName() + "</Absolute>\n"); }
    void configure(const std::string& text) { writeFile(data() / "config.def", text); }

    int run(std::chrono::seconds timeout = 60s) {
        return startApplication(executable(), console()).wait(timeout);
    }
    std::string consoleText() const { return readFile(console()); }

    // The one log of the data directory.
    std::vector<std::string> logLines() const {
        const std::vector<fs::path> logs = logFilesIn(data());
        EXPECT_EQ(logs.size(), 1u);
        return logs.empty() ? std::vector<std::string>() : linesOf(readFile(logs.front()));
    }

    fs::path root;
};

constexpr const char* closeAfterThreeUpdates =
    "<Test>\n  <CloseAfterUpdates>3</CloseAfterUpdates>\n</Test>\n";

bool isLifecycleLine(const std::string& line) {
    static const char* const prefixes[] = {"[Success]",
                                           "[ERROR]",
                                           "[Warning] configuration",
                                           "[Information] Author",
                                           "[Information] Application",
                                           "[Information] Version",
                                           "[information]",
                                           "[Information] test window size",
                                           "[Information] Width",
                                           "[Information] Height"};
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return line.rfind(prefix, 0) == 0; });
}

std::vector<std::string> lifecycleLines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), isLifecycleLine);
    return kept;
}

// Compares the lines with patterns (see matchesPattern), one to one and in order.
void expectLinesMatch(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    EXPECT_EQ(lines.size(), patterns.size());
    for (std::size_t i = 0; i < std::min(lines.size(), patterns.size()); ++i) {
        EXPECT_TRUE(matchesPattern(lines[i], patterns[i]))
            << "line " << i << ": " << lines[i] << "\n expected: " << patterns[i];
    }
}

const std::vector<std::string> startUpLines = {
    "[information] Start logging events on 'out' flow stream",
    "[Information] Author: ",
    "[Information] Application: TestApp",
    "[Information] Version: ",
    "[Success] configuration retrieved",
    "[Success] GLFW initialized",
    "[information] screen size, width: #* / height: #*",
    "[Success] Window created",
    "[Success] OpenGL functions initiated",
    "[Success] events set",
    "[Success] shader program established",
    "[Success] openGL variables set",
    "[Success] view initiated",
    "[Success] texture manager ready",
    "[Success] model retrieved",
    "[Information] test window size: #* x #*",
    "[Success] world initialized",
};

const std::vector<std::string> teardownLines = {
    "[information] launch of delete world",
    "[information] end of delete world",
    "[information] start of model manager clean up",
    "[information] end of model manager clean up",
    "[information] End logging events",
};

TEST(ApplicationProcess, StartsRunsAndEndsWithStatusZero) {
    Installation installation;
    installation.pointToData();
    installation.configure(closeAfterThreeUpdates);
    ASSERT_EQ(installation.run(), 0) << installation.consoleText();

    const std::vector<std::string> log = installation.logLines();
    std::vector<std::string> expected = startUpLines;
    expected.insert(expected.end(), teardownLines.begin(), teardownLines.end());
    expectLinesMatch(lifecycleLines(log), expected);

    // The world was updated three times, each after more than a tenth of a second.
    const std::string updatePrefix = "[Information] test world update after: ";
    int updates = 0;
    for (const std::string& line : log) {
        if (line.rfind(updatePrefix, 0) == 0) {
            ++updates;
            EXPECT_GT(std::stof(line.substr(updatePrefix.size())), 0.1f) << line;
        }
    }
    EXPECT_EQ(updates, 3);

    // Before the redirection the console receives the path lines and the log's name.
    const std::vector<std::string> console = linesOf(installation.consoleText());
    const std::string logName = logFilesIn(installation.data()).front().string();
    expectLinesMatch(console,
                     {
                         "[information] Executable Path: " + installation.executable().string(),
                         "[Information] tag being parsed: Absolute",
                         "[information] Path directory: " + installation.dataName(),
                         "[information] Please note that shaders are to be in subdirectory 'Shaders'",
                         "[information] .log file record all information for debugging",
                         "Path changed: " + installation.dataName(),
                         "[information] log is now directed to file " + logName,
                     });
    EXPECT_TRUE(matchesPattern(fs::path(logName).filename().string(), "TestApp_####_##_##_##-##-##.log"));
}

TEST(ApplicationProcess, EscapeClosesTheWindow) {
    // A display of its own: windows of tests running alongside cannot take the focus.
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    Installation installation;
    installation.pointToData();
    // Nothing closes the window but the key.
    fs::remove(installation.data() / "config.def");
    ChildProcess application =
        startApplication(installation.executable(), installation.console(), display.environment());
    // Wait for the main loop, then press Escape in the application's window.
    bool running = false;
    for (int attempt = 0; attempt < 300 && !running; ++attempt) {
        std::this_thread::sleep_for(50ms);
        const std::vector<fs::path> logs = logFilesIn(installation.data());
        running =
            !logs.empty() && readFile(logs.front()).find("[Success] world initialized") != std::string::npos;
    }
    ASSERT_TRUE(running) << installation.consoleText();
    const CommandResult search = runCommand(
        {"xdotool", "search", "--sync", "--pid", std::to_string(application.pid())}, display.environment());
    ASSERT_EQ(search.status, 0);
    const std::string window = search.output.substr(0, search.output.find('\n'));
    EXPECT_EQ(runCommand({"xdotool", "windowfocus", "--sync", window}, display.environment()).status, 0);
    // A key sent to the focused window arrives as a real key press.
    EXPECT_EQ(runCommand({"xdotool", "key", "--clearmodifiers", "Escape"}, display.environment()).status, 0);

    EXPECT_EQ(application.wait(30s), 0);
    const std::vector<std::string> lifecycle = lifecycleLines(installation.logLines());
    ASSERT_FALSE(lifecycle.empty());
    EXPECT_EQ(lifecycle.back(), "[information] End logging events");
    // Every key event prints the position line.
    const std::string log = readFile(logFilesIn(installation.data()).front());
    EXPECT_NE(log.find("[information] Position in world: \tv[0]= 0\tv[1]= 0\tv[2]= 0\tv[3]= 0\n"),
              std::string::npos);
}

// The values printed after a prefix, read as floats.
std::vector<float> valuesAfter(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<float> values;
    for (const std::string& line : log) {
        if (line.rfind(prefix, 0) == 0) {
            std::istringstream in(line.substr(prefix.size()));
            for (float v = 0.0f; in >> v;) {
                values.push_back(v);
            }
            break;
        }
    }
    return values;
}

TEST(ApplicationProcess, TheFirstFrameHasTheStartUpStateAndTheCameraTurnedThenMovedIn) {
    Installation installation;
    installation.pointToData();
    installation.configure(closeAfterThreeUpdates);
    ASSERT_EQ(installation.run(), 0) << installation.consoleText();
    const std::vector<std::string> log = installation.logLines();

    // Depth test LEQUAL (0x203) clearing to 1; back faces (0x405) culled; blending off with
    // (SRC_ALPHA 0x302, ONE_MINUS_SRC_ALPHA 0x303) ready; the background colour with alpha 0.
    const std::string state = "[Information] test GL state: ";
    const auto line =
        std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(state, 0) == 0; });
    ASSERT_NE(line, log.end());
    EXPECT_EQ(*line,
              state + "depth test 1 function 515 clear 1 / culling 1 face 1029 / blending 0 source 770 770 "
                      "destination 771 771 / clear colour 0.5 0.5 0.6 0");

    // Turned by 1 about x first, then moved 0.1 along its own z: the move stays unturned.
    const std::vector<float> view = valuesAfter(log, "[Information] test view:");
    const float c = std::cos(1.0f);
    const float s = std::sin(1.0f);
    const std::vector<float> expected = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0.1f, 1};
    ASSERT_EQ(view.size(), expected.size());
    for (std::size_t i = 0; i < view.size(); ++i) {
        EXPECT_NEAR(view[i], expected[i], 1e-6f) << "element " << i;
    }
}

struct TeardownCase {
    const char* label;
    const char* memory;
    bool verbose;
};

TEST(ApplicationProcess, AVerboseMemoryTeardownNamesWhatItFreesAndListsWhatIsLeft) {
    const TeardownCase cases[] = {
        {"quiet", "", false},
        {"memory verbose", "<Memory><Verbose>x</Verbose></Memory>\n", true},
    };
    for (const TeardownCase& c : cases) {
        SCOPED_TRACE(c.label);
        Installation installation;
        installation.pointToData();
        installation.configure(
            std::string("<Test>\n  <CloseAfterUpdates>3</CloseAfterUpdates>\n  <Object>rock</Object>\n"
                        "  <Object>comet</Object>\n</Test>\n") +
            c.memory);
        ASSERT_EQ(installation.run(), 0) << installation.consoleText();
        const std::vector<std::string> log = installation.logLines();
        const auto start = std::find(log.begin(), log.end(), "[information] launch of delete world");
        ASSERT_NE(start, log.end());
        std::vector<std::string> teardown(start, log.end());

        std::vector<std::string> expected = {"[information] launch of delete world",
                                             "World clean up objects"};
        if (c.verbose) {
            expected.insert(expected.end(), {"comet", "rock"});
        }
        expected.insert(expected.end(),
                        {"[information] end of delete world", "[information] start of model manager clean up",
                         "delete models of ModelManager", "[information] end of model manager clean up"});
        if (c.verbose) {
            // The count of what is still registered, then one line for each.
            const std::string countPrefix = "Count of initialized Objects: ";
            ASSERT_GT(teardown.size(), expected.size());
            const std::string& countLine = teardown[expected.size()];
            ASSERT_EQ(countLine.rfind(countPrefix, 0), 0u) << countLine;
            const std::size_t count = std::stoul(countLine.substr(countPrefix.size()));
            EXPECT_GT(count, 0u);
            expected.push_back(countLine);
            for (std::size_t i = 0; i < count; ++i) {
                expected.emplace_back("Object ID: #* / instance of class: *");
            }
        }
        expected.emplace_back("[information] End logging events");
        expectLinesMatch(teardown, expected);
    }
}

struct FailingStart {
    const char* label;
    std::vector<const char*> removedFiles;
    const char* lastLine;
    // The Soil program is given a fragment shader that does not compile.
    bool brokenSoil = false;
};

TEST(ApplicationProcess, TheFirstFailingStepEndsWithStatusOne) {
    const FailingStart cases[] = {
        {"missing Wood program", {"Shaders/shaderWood.gdef"}, "[ERROR] unable to establish shader program"},
        {"missing Soil program", {"Shaders/shaderSoil.gdef"}, "[ERROR] unable to establish shader program"},
        {"missing Hull program", {"Shaders/shaderHull.gdef"}, "[ERROR] unable to establish shader program"},
        {"missing Explosion program",
         {"Shaders/shaderExplosion.gdef"},
         "[ERROR] unable to establish shader program"},
        {"missing Selection program",
         {"Shaders/shaderSelection.gdef"},
         "[ERROR] unable to establish shader program"},
        {"missing Laser program", {"Shaders/shaderLaser.gdef"}, "[ERROR] unable to establish shader program"},
        {"missing Leaf program", {"Shaders/shaderLeaf.gdef"}, "[ERROR] unable to establish shader program"},
        {"program that does not compile", {}, "[ERROR] unable to establish shader program", true},
        {"missing model list", {"models.txt"}, "[ERROR] unable to init Model manager"},
    };
    for (const FailingStart& c : cases) {
        SCOPED_TRACE(c.label);
        Installation installation;
        installation.pointToData();
        installation.configure(closeAfterThreeUpdates);
        for (const char* file : c.removedFiles) {
            fs::remove(installation.data() / file);
        }
        if (c.brokenSoil) {
            writeFile(installation.data() / "Shaders/shaderSoil.gdef",
                      "<vertex><file>common.vert.glsl</file></vertex>\n<fragment><file>broken.frag.glsl</"
                      "file></fragment>\n");
            writeFile(installation.data() / "Shaders/broken.frag.glsl",
                      "#version 330 core\nvoid main() { nonsense }\n");
        }
        EXPECT_EQ(installation.run(), 1) << installation.consoleText();
        const std::vector<std::string> log = installation.logLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.lastLine);
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(c.lastLine)), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("[Success] world initialized")), 0);
    }
}

TEST(ApplicationProcess, WithoutConfigurationTheDefaultsApply) {
    Installation installation;
    installation.pointToData();
    fs::remove(installation.data() / "config.def");
    fs::remove(installation.data() / "models.txt");
    // No configuration: a warning, and the window must be closed from outside; the model
    // list is needed, so the start fails at the models.
    EXPECT_EQ(installation.run(), 1);
    const std::vector<std::string> lifecycle = lifecycleLines(installation.logLines());
    ASSERT_GE(lifecycle.size(), 5u);
    EXPECT_EQ(lifecycle[4], "[Warning] configuration not found, default values applied");
}

TEST(ApplicationProcess, WithoutModelListReadingNoModelFileIsNeeded) {
    Installation installation;
    installation.pointToData();
    installation.configure(
        "<Test>\n  <CloseAfterUpdates>1</CloseAfterUpdates>\n  <NoModelList>1</NoModelList>\n</Test>\n");
    fs::remove(installation.data() / "models.txt");
    EXPECT_EQ(installation.run(), 0) << installation.consoleText();
}

struct ViewSizeCase {
    const char* label;
    const char* view;
    std::vector<std::string> messages;
    // Empty: the monitor's width and 400; "monitor": the monitor's size; null: no window,
    // the start fails.
    const char* windowSize;
};

TEST(ApplicationProcess, TheViewElementSetsTheWindowSize) {
    const ViewSizeCase cases[] = {
        {"width and height",
         "<View><Width>640</Width>\n<Height>480</Height></View>\n",
         {"[Information] Width for view changed:640", "[Information] Height for view changed:480"},
         "640 x 480"},
        {"width not a number",
         "<View><Width>wide</Width><Height>400</Height></View>\n",
         {"[Information] Height for view changed:400"},
         ""},
        {"written with an exponent in range",
         "<View><Width>640</Width><Height>4e2</Height></View>\n",
         {"[Information] Width for view changed:640", "[Information] Height for view changed:4"},
         "640 x 4"},
        {"negative width",
         "<View><Width>-5</Width><Height>400</Height></View>\n",
         {"[Information] Width for view changed:-5", "[Information] Height for view changed:400"},
         nullptr},
        {"no window system makes these",
         "<View><Width>100000</Width><Height>0</Height></View>\n",
         {"[Information] Width for view changed:100000", "[Information] Height for view changed:0"},
         nullptr},
        {"an exponent beyond any window",
         "<View><Width>640</Width><Height>1e30</Height></View>\n",
         {"[Information] Width for view changed:640", "[Information] Height for view changed:1e+30"},
         nullptr},
    };
    for (const ViewSizeCase& c : cases) {
        SCOPED_TRACE(c.label);
        Installation installation;
        installation.pointToData();
        installation.configure(std::string(closeAfterThreeUpdates) + c.view);
        ASSERT_EQ(installation.run(), c.windowSize != nullptr ? 0 : 1) << installation.consoleText();
        const std::vector<std::string> log = installation.logLines();
        std::vector<std::string> messages;
        std::string screen;
        std::string screenHeight;
        std::string window;
        for (const std::string& line : log) {
            if (line.rfind("[Information] Width", 0) == 0 || line.rfind("[Information] Height", 0) == 0) {
                messages.push_back(line);
            }
            const std::string screenPrefix = "[information] screen size, width: ";
            if (line.rfind(screenPrefix, 0) == 0) {
                screen = line.substr(screenPrefix.size(), line.find(" / height") - screenPrefix.size());
                screenHeight = line.substr(line.find("height: ") + 8);
            }
            const std::string windowPrefix = "[Information] test window size: ";
            if (line.rfind(windowPrefix, 0) == 0) {
                window = line.substr(windowPrefix.size());
            }
        }
        EXPECT_EQ(messages, c.messages);
        if (c.windowSize == nullptr) {
            EXPECT_EQ(log.back(), "[ERROR] Unable to initialize Windows");
            EXPECT_EQ(window, "");
            continue;
        }
        const std::string expectedWindow = std::string(c.windowSize) == "monitor"
                                               ? screen + " x " + screenHeight
                                           : *c.windowSize != '\0' ? std::string(c.windowSize)
                                                                   : screen + " x 400";
        EXPECT_EQ(window, expectedWindow);
    }
}

TEST(ApplicationProcess, PathDefinitionNamesTheDataDirectory) {
    struct PathCase {
        const char* label;
        const char* file;     // where path.def lies: "bin" or "root"
        std::string content;  // "%" stands for the installation's root directory
        std::string expected; // the same
    };
    const PathCase cases[] = {
        {"relative next to the executable", "bin", "<Relative>../data/</Relative>\n", "%/bin/../data/"},
        {"relative one level up", "root", "<Relative>data/</Relative>\n", "%/bin/../data/"},
        {"absolute", "bin", "<Absolute>%/data/</Absolute>\n", "%/data/"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.label);
        Installation installation;
        installation.configure(closeAfterThreeUpdates);
        auto resolve = [&](std::string text) {
            for (std::size_t at; (at = text.find('%')) != std::string::npos;) {
                text.replace(at, 1, installation.root.string());
            }
            return text;
        };
        writeFile((std::string(c.file) == "bin" ? installation.bin() : installation.root) / "path.def",
                  resolve(c.content));
        ASSERT_EQ(installation.run(), 0) << installation.consoleText();
        const std::string console = installation.consoleText();
        EXPECT_NE(console.find("[information] Path directory: " + resolve(c.expected) + "\n"),
                  std::string::npos)
            << console;
        EXPECT_EQ(logFilesIn(installation.data()).size(), 1u);
    }
}

TEST(ApplicationProcess, WithoutPathDefinitionTheExecutableDirectoryHoldsTheData) {
    Installation installation;
    for (const auto& entry : fs::directory_iterator(installation.data())) {
        fs::copy(entry.path(), installation.bin() / entry.path().filename(), fs::copy_options::recursive);
    }
    writeFile(installation.bin() / "config.def", closeAfterThreeUpdates);
    ASSERT_EQ(installation.run(), 0) << installation.consoleText();
    EXPECT_NE(
        installation.consoleText().find("[information] Path directory: " + installation.binName() + "\n"),
        std::string::npos);
    EXPECT_EQ(logFilesIn(installation.bin()).size(), 1u);
}

TEST(ApplicationProcess, AContentWithALineBreakFindsNothing) {
    Installation installation;
    installation.configure(closeAfterThreeUpdates);
    writeFile(installation.bin() / "path.def", "<Relative>\n../data/</Relative>\n");
    EXPECT_EQ(installation.run(), 1);
    const std::string console = installation.consoleText();
    EXPECT_NE(console.find("[information] Path directory: " + installation.binName() + "\n../data/\n"),
              std::string::npos)
        << console;
    // Neither the configuration nor the shaders are found there; the log stays on the console.
    EXPECT_NE(console.find("[Warning] configuration not found, default values applied\n"), std::string::npos);
    EXPECT_NE(console.find("[ERROR] unable to establish shader program\n"), std::string::npos);
    EXPECT_TRUE(logFilesIn(installation.data()).empty());
}

TEST(ApplicationProcess, StartsWithinOneSecondKeepTheirOwnLogs) {
    Installation installation;
    installation.pointToData();
    installation.configure(closeAfterThreeUpdates);
    // Logs another start made in the next seconds: they must stay as they are.
    std::set<fs::path> foreign;
    const std::time_t now = std::time(nullptr);
    for (int second = 0; second < 10; ++second) {
        const std::time_t at = now + second;
        std::tm local{};
        localtime_r(&at, &local);
        const fs::path name =
            installation.data() / (korvum::Application3D::makeLogBaseName("TestApp", local) + ".log");
        writeFile(name, "another start\n");
        foreign.insert(name);
    }

    ChildProcess server = startApplication(installation.executable(), installation.root / "server.txt");
    ChildProcess client = startApplication(installation.executable(), installation.root / "client.txt");
    EXPECT_EQ(server.wait(60s), 0) << readFile(installation.root / "server.txt");
    EXPECT_EQ(client.wait(60s), 0) << readFile(installation.root / "client.txt");

    std::vector<fs::path> made;
    for (const fs::path& log : logFilesIn(installation.data())) {
        if (foreign.count(log) != 0) {
            EXPECT_EQ(readFile(log), "another start\n") << log;
        } else {
            made.push_back(log);
        }
    }
    ASSERT_EQ(made.size(), 2u);
    for (const fs::path& log : made) {
        EXPECT_TRUE(matchesPattern(log.filename().string(), "TestApp_####_##_##_##-##-##_1.log") ||
                    matchesPattern(log.filename().string(), "TestApp_####_##_##_##-##-##_2.log"))
            << log;
        std::vector<std::string> expected = startUpLines;
        expected.insert(expected.end(), teardownLines.begin(), teardownLines.end());
        expectLinesMatch(lifecycleLines(linesOf(readFile(log))), expected);
    }
}

} // namespace
