// The real game's command line: what it prints and how it ends without starting, and each
// option at work in a running game on a private display.
#include <gtest/gtest.h>

#include <lodepng.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"
#include "tests/game/endtoend/GameWindow.h"
#include "tests/game/endtoend/LogLines.h"
#include "tests/support/Loopback.h"

namespace endtoend {
namespace {

// A PNG read back as RGBA, top row first; empty when it cannot be read.
struct Png {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;

    static Png read(const fs::path& file) {
        Png png;
        if (lodepng::decode(png.rgba, png.width, png.height, file.string()) != 0) {
            return {};
        }
        return png;
    }
    std::size_t litPixels() const {
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60 ? 1 : 0;
        }
        return lit;
    }
    bool opaque() const {
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            if (rgba[i] != 255) {
                return false;
            }
        }
        return !rgba.empty();
    }
};

// "Position: X,Y" and "Geometry: WxH" of a window, as xdotool reports them.
std::string windowGeometry(const XvfbDisplay& display, pid_t pid) {
    const CommandResult found = runCommand({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                            std::to_string(pid), "--name", "^Vortall$", "getwindowgeometry"},
                                           display.environment(), 10s);
    return found.output;
}

TEST(GameCommandLine, OptionsThatEndAtOnceSayWhyAndStartNothing) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string output; // the beginning of the standard output
        std::string error;  // the beginning of the standard error
    };
    const std::string usage = "Usage: Vortall [OPTION]...\n";
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--version"}, 0, std::string("Vortall ") + VORTALL_VERSION + "\n", ""},
        {{"--bogus"}, 2, "", "Vortall: unknown option: --bogus\n" + usage},
        {{"--server", "70000"},
         2,
         "",
         "Vortall: --server: \"70000\" is not a UDP port (1 to 65535)\n" + usage},
        {{"--connect"}, 2, "", "Vortall: --connect needs a value\n" + usage},
        {{"--server", "--standalone"},
         2,
         "",
         "Vortall: --standalone: choose one of --server, --connect and --standalone\n" + usage},
        {{"--window", "wide"},
         2,
         "",
         "Vortall: --window: \"wide\" is not WIDTHxHEIGHT in pixels (1 to 16384)\n"},
        {{"--position", "1;2"}, 2, "", "Vortall: --position: \"1;2\" is not X,Y in pixels\n"},
        {{"--after", "3"}, 2, "", "Vortall: --after goes with --screenshot FILE\n"},
        {{"--data", "/no/such/directory"},
         2,
         "",
         "Vortall: --data: /no/such/directory/ is not a directory\n"},
    };
    GameInstallation game("command_line_exits");
    game.configure(smallView());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const fs::path errorFile = game.bin() / "error.txt";
        std::vector<std::string> command{"bash", "-c", "exec \"$0\" \"$@\" 2>\"" + errorFile.string() + "\"",
                                         game.executable().string()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult result = runCommand(command, {}, 20s);
        EXPECT_EQ(result.status, c.status);
        const std::string error = readFile(errorFile);
        EXPECT_TRUE(startsWith(result.output, c.output)) << result.output;
        EXPECT_TRUE(startsWith(error, c.error)) << error;
        EXPECT_EQ(c.output.empty(), result.output.empty()) << result.output;
        EXPECT_EQ(c.error.empty(), error.empty()) << error;
        EXPECT_TRUE(game.logFiles().empty()) << "a log was started";
    }
}

TEST(GameCommandLine, PlacesItsWindowTakesItsPictureAndEndsByItself) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    GameInstallation game("command_line_screenshot");
    // The configuration asks for a server and another size: the command line wins.
    game.configure(smallView() + "<isServer>\n  <port>" + std::to_string(freeUdpPort()) +
                   "</port>\n</isServer>\n");
    const auto process = game.start(display, {},
                                    {"--standalone", "--window", "320x200", "--position", "30,40",
                                     "--screenshot", "shot.png", "--after", "4"});
    ASSERT_TRUE(game.waitForLogLine("[Success] world initialized")) << game.describe();
    std::string geometry;
    waitUntil(
        [&] {
            geometry = windowGeometry(display, process->pid());
            return !geometry.empty();
        },
        20s);
    EXPECT_NE(geometry.find("Position: 30,40"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 320x200"), std::string::npos) << geometry;

    EXPECT_EQ(process->wait(60s), 0) << game.describe();
    // The name is taken from the directory the game was started in.
    const fs::path shot = game.bin().parent_path() / "shot.png";
    const Png png = Png::read(shot);
    EXPECT_EQ(png.width, 320u);
    EXPECT_EQ(png.height, 200u);
    EXPECT_TRUE(png.opaque());
    EXPECT_GT(png.litPixels(), 50u) << "no asteroid in the picture";
    EXPECT_NE(game.consoleText().find("[information] screenshot written to " + shot.string() + "\n"),
              std::string::npos)
        << game.describe();

    EXPECT_EQ(game.countLogLines("[Information] application plays alone (command line)"), 1u);
    EXPECT_EQ(game.countLogLines("[Information] application is server"), 0u);
    EXPECT_EQ(game.countLogLines("[Information] window size requested: 320x200"), 1u);
    EXPECT_EQ(game.countLogLines("[Information] screenshot written: " + shot.string()), 1u);
    expectTeardownAtTheEnd(game);
}

TEST(GameCommandLine, APictureThatCannotBeWrittenFailsTheRun) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    GameInstallation game("command_line_unwritable");
    game.configure(smallView());
    const auto process =
        game.start(display, {}, {"--screenshot", "/no/such/directory/shot.png", "--after", "0"});
    EXPECT_EQ(process->wait(60s), 1) << game.describe();
    EXPECT_NE(game.consoleText().find("Vortall: screenshot not written to /no/such/directory/shot.png: "),
              std::string::npos)
        << game.describe();
    EXPECT_EQ(game.countLogLines("[ERROR] screenshot not written: /no/such/directory/shot.png: "), 1u);
}

TEST(GameCommandLine, DataOptionWinsOverPathDef) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    GameInstallation game("command_line_data");
    game.configure(smallView());
    // path.def now names an empty directory, where the game cannot start.
    const fs::path empty = game.bin().parent_path() / "empty";
    fs::create_directories(empty);
    std::ofstream(game.bin() / "path.def", std::ios::trunc)
        << "<Absolute>" << empty.string() << "/</Absolute>";

    EXPECT_EQ(game.start(display, {}, {"--after", "0", "--screenshot", "first.png"})->wait(60s), 1)
        << game.describe();
    EXPECT_TRUE(game.logFiles().empty());

    const auto process = game.start(
        display, {}, {"--data", game.data().string(), "--screenshot", "second.png", "--after", "0"});
    EXPECT_EQ(process->wait(60s), 0) << game.describe();
    ASSERT_EQ(game.logFiles().size(), 1u) << game.describe();
    EXPECT_NE(game.consoleText().find("Path changed: " + game.data().string() + "/\n"), std::string::npos)
        << game.describe();
}

TEST(GameCommandLine, RolesFromTheCommandLineWinOverTheConfiguration) {
    XvfbDisplay display;
    ASSERT_TRUE(display.isReady());
    const int port = freeUdpPort();
    ASSERT_NE(port, 0);
    GameInstallation serverGame("command_line_server");
    GameInstallation clientGame("command_line_client");
    // Neither configuration names this port; the client's even asks for a server.
    serverGame.configure(smallView());
    clientGame.configure(smallView() + "<isServer>\n  <port>" + std::to_string(freeUdpPort()) +
                         "</port>\n</isServer>\n");

    const auto server =
        serverGame.start(display, {}, {"--server", std::to_string(port), "--position", "700,0"});
    ASSERT_TRUE(serverGame.waitForLogLine("[Success] world initialized")) << serverGame.describe();
    const auto client = clientGame.start(
        display, {}, {"--connect", "127.0.0.1:" + std::to_string(port), "--position", "0,0"});
    ASSERT_TRUE(clientGame.waitForLogLine("[Success] world initialized")) << clientGame.describe();
    EXPECT_TRUE(clientGame.waitForLogLine("[Information] Server message Id: ", 30s, 10))
        << clientGame.describe();

    EXPECT_EQ(serverGame.countLogLines("[Information] application is server (command line)"), 1u);
    EXPECT_EQ(serverGame.countLogLines("Port: " + std::to_string(port)), 1u);
    EXPECT_EQ(clientGame.countLogLines("[Information] application is client of 127.0.0.1:" +
                                       std::to_string(port) + " (command line)"),
              1u);
    EXPECT_EQ(clientGame.countLogLines("[Information] application is server"), 0u);

    for (auto [game, process] :
         {std::pair{&clientGame, client.get()}, std::pair{&serverGame, server.get()}}) {
        const std::optional<GameWindow> window = GameWindow::find(display, process->pid());
        ASSERT_TRUE(window.has_value());
        ASSERT_TRUE(window->pressKey("Escape"));
        EXPECT_EQ(process->wait(30s), 0) << game->describe();
    }
}

} // namespace
} // namespace endtoend
