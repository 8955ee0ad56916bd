#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "application/Application3D.h"
#include "application/World.h"
#include "definition/Token.h"
#include "scene/ModelManager.h"
#include "tests/application/TextPattern.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/GlContext.h"

namespace {

namespace fs = std::filesystem;
using korvum::Application3D;

// A fresh directory under the system's temporary directory, removed afterwards.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "application_test_XXXXXX").string();
        directory = mkdtemp(pattern.data());
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    // The directory name ending with "/".
    std::string name() const { return directory.string() + "/"; }

private:
    fs::path directory;
};

void writeFile(const std::string& fileName, const std::string& text) {
    std::ofstream out(fileName, std::ios::binary);
    out << text;
}

std::string readFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct PathDefinitionCase {
    const char* label;
    const char* content;
    bool found;
    // Expected directory; a leading "@" stands for the directory where path.def lies.
    const char* expected;
};

TEST(PathDefinition, ContentDecidesTheDataDirectory) {
    const PathDefinitionCase cases[] = {
        {"relative", "<Relative>data/</Relative>\n", true, "@data/"},
        {"absolute", "<Absolute>/srv/game/data/</Absolute>\n", true, "/srv/game/data/"},
        {"relative without its final separator", "<Relative>../../data</Relative>\n", true, "@../../data/"},
        {"absolute without its final separator", "<Absolute>/srv/game/data</Absolute>\n", true,
         "/srv/game/data/"},
        {"relative wins over absolute", "<Absolute>/srv/</Absolute>\n<Relative>here/</Relative>\n", true,
         "@here/"},
        {"line break kept", "<Relative>\ndata/</Relative>\n", true, "@\ndata/"},
        {"windows line ends", "<Absolute>/srv/game/</Absolute>\r\n", true, "/srv/game/"},
        {"other element", "<Directory>data/</Directory>\n", false, ""},
        {"plain text", "/srv/game/data/\n", false, ""},
        {"empty file", "", false, ""},
    };
    for (const PathDefinitionCase& c : cases) {
        SCOPED_TRACE(c.label);
        TemporaryDirectory directory;
        writeFile(directory.name() + "path.def", c.content);
        Application3D application;
        std::string result = "unchanged";
        CoutCapture capture;
        EXPECT_EQ(application.findPathDefinition(directory.name(), result), c.found);
        std::string expected = c.found ? c.expected : "unchanged";
        if (!expected.empty() && expected[0] == '@') {
            expected = directory.name() + expected.substr(1);
        }
        EXPECT_EQ(result, expected);
    }
}

TEST(PathDefinition, AMissingFileFindsNothing) {
    TemporaryDirectory directory;
    Application3D application;
    std::string result = "unchanged";
    EXPECT_FALSE(application.findPathDefinition(directory.name(), result));
    EXPECT_EQ(result, "unchanged");
}

TEST(InitPath, AResolvedPathIsOnlyHandedOn) {
    Application3D application;
    application.world = std::make_unique<korvum::World>();
    application.path = "/srv/data/";
    CoutCapture capture;
    EXPECT_TRUE(application.initPath());
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(application.world->getPath(), "/srv/data/");
}

TEST(InitPath, WithoutPathDefinitionTheExecutableDirectoryIsUsed) {
    const std::string executable = Application3D::getExecutableName();
    ASSERT_FALSE(executable.empty());
    EXPECT_TRUE(fs::equivalent(executable, "/proc/self/exe"));
    const std::string directory = executable.substr(0, executable.find_last_of('/') + 1);
    if (fs::exists(directory + "path.def") || fs::exists(directory + "../path.def")) {
        GTEST_SKIP() << "a path.def lies next to the test executable";
    }
    Application3D application;
    CoutCapture capture;
    EXPECT_TRUE(application.initPath());
    EXPECT_EQ(application.path, directory);
    EXPECT_EQ(capture.text(),
              "[information] Executable Path: " + executable + "\n" +
                  "[information] Path directory: " + directory + "\n" +
                  "[information] Please note that shaders are to be in subdirectory 'Shaders'\n" +
                  "[information] .log file record all information for debugging\n");
}

TEST(Configuration, IsKeptAsATree) {
    TemporaryDirectory directory;
    writeFile(directory.name() + "config.def",
              "<View>\n  <Width>1280</Width>\n</View>\n<Memory><Verbose>x</Verbose></Memory>\n");
    Application3D application;
    application.path = directory.name();
    CoutCapture capture;
    ASSERT_TRUE(application.initConfig());
    ASSERT_NE(application.configuration, nullptr);
    application.configuration->startAttributes();
    korvum::Token* view = application.configuration->getNextAttribute("View");
    ASSERT_NE(view, nullptr);
    view->startAttributes();
    int32_t width = 0;
    EXPECT_TRUE(view->getNextAttributeValueInt("Width", width));
    EXPECT_EQ(width, 1280);
    // The tree is printed after parsing.
    EXPECT_NE(capture.text().find("<__module>\n<View>\n<Width>1280\n</Width>\n</View>\n"), std::string::npos);
}

TEST(Configuration, LookupsTakeTheFirstElementAndFallBackOnAnythingMissing) {
    TemporaryDirectory directory;
    writeFile(directory.name() + "config.def",
              "<View>\n  <Width>1280</Width>\n  <Gain>0.25</Gain>\n  <Width>9</Width>\n"
              "  <Title>Vortall</Title>\n  <Height>tall</Height>\n</View>\n"
              "<View><Depth>3</Depth></View>\n<Banner><Visible></Visible></Banner>\n");
    Application3D application;
    const Application3D& unconfigured = application;
    EXPECT_FALSE(unconfigured.hasConfiguration("Banner", "Visible"));
    EXPECT_EQ(unconfigured.configurationInt("View", "Width", 7), 7);
    application.path = directory.name();
    CoutCapture capture;
    ASSERT_TRUE(application.initConfig());

    struct Case {
        const char* element;
        const char* child;
        bool present;
        int32_t integer; // with fallback -1
    };
    const Case cases[] = {
        {"View", "Width", true, 1280},   {"View", "Gain", true, 0},      {"View", "Height", true, -1},
        {"View", "Depth", false, -1},    {"View", "Missing", false, -1}, {"Banner", "Visible", true, -1},
        {"Missing", "Width", false, -1}, {"view", "Width", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + "/" + c.child);
        EXPECT_EQ(application.hasConfiguration(c.element, c.child), c.present);
        EXPECT_EQ(application.configurationInt(c.element, c.child, -1), c.integer);
        int32_t value = -1;
        EXPECT_EQ(application.readConfigurationInt(c.element, c.child, value), c.integer != -1);
        EXPECT_EQ(value, c.integer);
    }
    EXPECT_FLOAT_EQ(application.configurationFloat("View", "Gain", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(application.configurationFloat("View", "Title", 1.0f), 1.0f);
    EXPECT_EQ(application.configurationString("View", "Title", "none"), "Vortall");
    EXPECT_EQ(application.configurationString("Banner", "Title", "none"), "none");
}

TEST(Configuration, MissingOrEmptyFileIsNotFound) {
    TemporaryDirectory directory;
    Application3D application;
    application.path = directory.name();
    EXPECT_FALSE(application.initConfig());
    writeFile(directory.name() + "config.def", "");
    EXPECT_FALSE(application.initConfig());
    EXPECT_EQ(application.configuration, nullptr);
}

TEST(Configuration, VerbositySwitchesCountByTheirPresence) {
    TemporaryDirectory directory;
    writeFile(directory.name() + "config.def",
              "<Models><Verbose></Verbose></Models>\n<Picking>\n  <Verbose>no</Verbose>\n</Picking>\n");
    Application3D application;
    application.path = directory.name();
    application.loadModelList = false;
    CoutCapture capture;
    ASSERT_TRUE(application.initConfig());
    capture.clear();

    // Without a window the registration fails; its result does not stop the step.
    EXPECT_TRUE(application.initEvents());
    EXPECT_TRUE(application.pickingVerbose);
    EXPECT_TRUE(application.initModels());
    ASSERT_NE(application.modelManager, nullptr);
    EXPECT_TRUE(application.modelManager->verbose);
    EXPECT_EQ(application.modelManager->path, directory.name());
    EXPECT_EQ(capture.text(), "[Error] syndication of NULL window\n"
                              "[Information] Picking is now verbose\n"
                              "[Information] Model Manager is now verbose\n");
    application.modelManager->verbose = false;
}

TEST(Configuration, WithoutConfigurationTheSwitchesStayOff) {
    Application3D application;
    application.loadModelList = false;
    CoutCapture capture;
    EXPECT_TRUE(application.initEvents());
    EXPECT_FALSE(application.pickingVerbose);
    EXPECT_TRUE(application.initModels());
    EXPECT_FALSE(application.modelManager->verbose);
}

class ViewConfiguration : public GlTest {};

TEST_F(ViewConfiguration, StartAndEndSetTheProjection) {
    TemporaryDirectory directory;
    writeFile(directory.name() + "config.def", "<View>\n  <End>500</End>\n  <Start>1</Start>\n</View>\n");
    Application3D application;
    application.world = std::make_unique<korvum::World>();
    application.path = directory.name();
    application.setSceneParameters(800, 600, 0.5f, 300.0f);
    CoutCapture capture;
    ASSERT_TRUE(application.initConfig());
    capture.clear();
    EXPECT_TRUE(application.initView());
    const std::string messages =
        "[Information] Start base for view changed:1\n[Information] End base for view changed:500\n";
    EXPECT_EQ(capture.text().substr(0, messages.size()), messages);
    EXPECT_FLOAT_EQ(application.viewStart, 1.0f);
    EXPECT_FLOAT_EQ(application.viewEnd, 500.0f);
    EXPECT_FLOAT_EQ(application.world->nearDistance, 1.0f);
    EXPECT_FLOAT_EQ(application.world->farDistance, 500.0f);
    Matrix4D expected;
    expected.setProjection(0.7853982f, 800.0f / 600.0f, 1.0f, 500.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(application.world->getProjection().m[i], expected.m[i]);
    }
    // The light direction is normalised and handed on.
    EXPECT_NEAR(application.world->getMainLight().norm3D(), 1.0f, 1e-5f);
}

TEST(LogName, FollowsTheNameAndLocalTime) {
    std::tm time{};
    time.tm_year = 2015 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 7;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 2;
    EXPECT_EQ(Application3D::makeLogBaseName("Vortall", time), "Vortall_2015_03_07_09-05-02");
}

std::vector<std::string> logFilesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().extension() == ".log") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Log, RedirectsTheStandardOutputBetweenItsFirstAndLastLine) {
    TemporaryDirectory directory;
    Application3D application;
    application.path = directory.name();
    application.applicationName = "Unit";
    std::streambuf* console = std::cout.rdbuf();
    ASSERT_TRUE(application.initLog());
    std::cout << "a line for the log" << std::endl;
    ASSERT_TRUE(application.endLog());
    EXPECT_EQ(std::cout.rdbuf(), console);

    const std::vector<std::string> logs = logFilesIn(directory.name());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(matchesPattern(logs[0], "Unit_####_##_##_##-##-##.log")) << logs[0];
    EXPECT_EQ(readFile(directory.name() + logs[0]),
              "[information] Start logging events on 'out' flow stream\n"
              "a line for the log\n"
              "[information] End logging events\n");
}

TEST(Log, NeverTruncatesALogOfAnotherStart) {
    TemporaryDirectory directory;
    // The logs another start would have made in the next few seconds.
    std::set<std::string> foreign;
    const std::time_t now = std::time(nullptr);
    for (int second = 0; second < 5; ++second) {
        const std::time_t at = now + second;
        std::tm local{};
        localtime_r(&at, &local);
        const std::string name = Application3D::makeLogBaseName("Unit", local) + ".log";
        writeFile(directory.name() + name, "another start\n");
        foreign.insert(name);
    }

    Application3D first;
    first.path = directory.name();
    first.applicationName = "Unit";
    ASSERT_TRUE(first.initLog());
    ASSERT_TRUE(first.endLog());
    Application3D second;
    second.path = directory.name();
    second.applicationName = "Unit";
    ASSERT_TRUE(second.initLog());
    ASSERT_TRUE(second.endLog());

    for (const std::string& name : foreign) {
        EXPECT_EQ(readFile(directory.name() + name), "another start\n") << name;
    }
    std::vector<std::string> made;
    for (const std::string& name : logFilesIn(directory.name())) {
        if (foreign.count(name) == 0) {
            made.push_back(name);
        }
    }
    ASSERT_EQ(made.size(), 2u);
    for (const std::string& name : made) {
        EXPECT_TRUE(matchesPattern(name, "Unit_####_##_##_##-##-##_1.log") ||
                    matchesPattern(name, "Unit_####_##_##_##-##-##_2.log"))
            << name;
        EXPECT_EQ(
            readFile(directory.name() + name),
            "[information] Start logging events on 'out' flow stream\n[information] End logging events\n");
    }
}

TEST(Log, ASecondStartEndsTheFirstLogBeforeOpeningItsOwn) {
    TemporaryDirectory directory;
    Application3D application;
    application.path = directory.name();
    application.applicationName = "Unit";
    std::streambuf* console = std::cout.rdbuf();
    ASSERT_TRUE(application.initLog());
    std::cout << "first" << std::endl;
    ASSERT_TRUE(application.initLog());
    std::cout << "second" << std::endl;
    ASSERT_TRUE(application.endLog());
    EXPECT_EQ(std::cout.rdbuf(), console);

    std::multiset<std::string> contents;
    for (const std::string& name : logFilesIn(directory.name())) {
        contents.insert(readFile(directory.name() + name));
    }
    const std::string start = "[information] Start logging events on 'out' flow stream\n";
    const std::string end = "[information] End logging events\n";
    EXPECT_EQ(contents, (std::multiset<std::string>{start + "first\n" + end, start + "second\n" + end}));
}

// Sets (or, given null, removes) an environment variable for the life of the object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvironmentVariable() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(Log, AnUnwritableDirectoryWithoutAStateDirectoryKeepsTheConsole) {
    const EnvironmentVariable noState("XDG_STATE_HOME", nullptr);
    const EnvironmentVariable noHome("HOME", nullptr);
    Application3D application;
    application.path = "/proc/";
    application.applicationName = "Unit";
    std::streambuf* console = std::cout.rdbuf();
    EXPECT_TRUE(application.initLog());
    EXPECT_EQ(std::cout.rdbuf(), console);
    EXPECT_TRUE(application.endLog());
}

TEST(Log, AnUnwritableDirectoryLogsIntoTheStateDirectory) {
    TemporaryDirectory state;
    std::string stateHomeName = state.name();
    stateHomeName.pop_back(); // without its final separator, as a variable holds it
    const EnvironmentVariable stateHome("XDG_STATE_HOME", stateHomeName.c_str());
    Application3D application;
    application.path = "/proc/";
    application.applicationName = "Unit";
    testing::internal::CaptureStdout();
    ASSERT_TRUE(application.initLog());
    std::cout << "a line for the log" << std::endl;
    ASSERT_TRUE(application.endLog());
    const std::string console = testing::internal::GetCapturedStdout();

    const std::string directory = state.name() + "unit/";
    const std::vector<std::string> logs = logFilesIn(directory);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(readFile(directory + logs[0]), "[information] Start logging events on 'out' flow stream\n"
                                             "a line for the log\n"
                                             "[information] End logging events\n");
    EXPECT_NE(console.find("[information] data directory /proc/ is not writable: the log goes to " +
                           directory + "\n[information] log is now directed to file " + directory + logs[0] +
                           "\n"),
              std::string::npos)
        << console;
}

TEST(Log, TheStateDirectoryComesFromXdgStateHomeOrElseHome) {
    struct Case {
        const char* state;
        const char* home;
        std::string directory;
    };
    const Case cases[] = {
        {"/srv/state", "/home/player", "/srv/state/vortall/"},
        {"relative/state", "/home/player", "/home/player/.local/state/vortall/"},
        {nullptr, "/home/player", "/home/player/.local/state/vortall/"},
        {"", "/home/player", "/home/player/.local/state/vortall/"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        const EnvironmentVariable state("XDG_STATE_HOME", c.state);
        const EnvironmentVariable home("HOME", c.home);
        EXPECT_EQ(Application3D::logStateDirectory("Vortall"), c.directory);
    }
}

TEST(Log, EndWithoutStartFails) {
    Application3D application;
    EXPECT_FALSE(application.endLog());
}

} // namespace
