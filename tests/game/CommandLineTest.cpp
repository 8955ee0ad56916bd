#include "game/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvum::CommandLine;
using Outcome = CommandLine::Outcome;
using Role = CommandLine::Role;

namespace {

CommandLine parse(const std::vector<std::string>& arguments) {
    return CommandLine::parse(arguments);
}

TEST(CommandLine, NoArgumentsLeaveEverythingToTheDataDirectory) {
    const CommandLine line = parse({});
    EXPECT_EQ(line.outcome, Outcome::Run);
    EXPECT_EQ(line.role, Role::FromConfiguration);
    EXPECT_TRUE(line.dataDirectory.empty());
    EXPECT_FALSE(line.window.has_value());
    EXPECT_FALSE(line.position.has_value());
    EXPECT_TRUE(line.screenshot.empty());
}

TEST(CommandLine, RolesTakeTheirAddressAndPort) {
    struct Case {
        std::vector<std::string> arguments;
        Role role;
        std::string address;
        int port;
    };
    const Case cases[] = {
        {{"--standalone"}, Role::Standalone, "", 27015},
        {{"--server"}, Role::Server, "", 27015},
        {{"--server", "4000"}, Role::Server, "", 4000},
        // A following option is not the server's port.
        {{"--server", "--window", "10x10"}, Role::Server, "", 27015},
        {{"--connect", "example.org"}, Role::Client, "example.org", 27015},
        {{"--connect", "127.0.0.1:65535"}, Role::Client, "127.0.0.1", 65535},
        {{"--connect", "h:1"}, Role::Client, "h", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const CommandLine line = parse(c.arguments);
        ASSERT_EQ(line.outcome, Outcome::Run) << line.error;
        EXPECT_EQ(line.role, c.role);
        EXPECT_EQ(line.serverAddress, c.address);
        EXPECT_EQ(line.port, c.port);
    }
}

TEST(CommandLine, PlacementDataAndScreenshotAreRead) {
    const CommandLine line = parse({"--data", "/srv/vortall", "--window", "800x600", "--position", "-5,40",
                                    "--screenshot", "shot.png", "--after", "1.5"});
    ASSERT_EQ(line.outcome, Outcome::Run) << line.error;
    EXPECT_EQ(line.dataDirectory, "/srv/vortall/");
    ASSERT_TRUE(line.window.has_value());
    EXPECT_EQ(line.window->width, 800);
    EXPECT_EQ(line.window->height, 600);
    ASSERT_TRUE(line.position.has_value());
    EXPECT_EQ(line.position->x, -5);
    EXPECT_EQ(line.position->y, 40);
    EXPECT_EQ(line.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(line.screenshotDelay, 1.5);

    // A directory given with its separator keeps it; a picture without --after waits 5 s.
    const CommandLine other = parse({"--data", "data/", "--screenshot", "a.png"});
    EXPECT_EQ(other.dataDirectory, "data/");
    EXPECT_DOUBLE_EQ(other.screenshotDelay, 5.0);
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    EXPECT_EQ(parse({"--help"}).outcome, Outcome::Help);
    EXPECT_EQ(parse({"-h", "--bogus"}).outcome, Outcome::Help);
    EXPECT_EQ(parse({"--version"}).outcome, Outcome::Version);
    EXPECT_EQ(parse({"--standalone", "--version"}).outcome, Outcome::Version);
    // Only what comes before counts: an error there stops the reading.
    EXPECT_EQ(parse({"--bogus", "--help"}).outcome, Outcome::Error);
}

TEST(CommandLine, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"server"}, "unknown option: server"},
        {{"--server", "0"}, "--server: \"0\" is not a UDP port (1 to 65535)"},
        {{"--server", "65536"}, "--server: \"65536\" is not a UDP port (1 to 65535)"},
        {{"--server", "12ab"}, "--server: \"12ab\" is not a UDP port (1 to 65535)"},
        {{"--connect"}, "--connect needs a value"},
        {{"--connect", ":4000"}, "--connect needs a host: HOST or HOST:PORT"},
        {{"--connect", "host:"}, "--connect: \"\" is not a UDP port (1 to 65535)"},
        {{"--connect", "host:70000"}, "--connect: \"70000\" is not a UDP port (1 to 65535)"},
        {{"--server", "--connect", "host"}, "--connect: choose one of --server, --connect and --standalone"},
        {{"--standalone", "--standalone"},
         "--standalone: choose one of --server, --connect and --standalone"},
        {{"--data"}, "--data needs a value"},
        {{"--data", ""}, "--data needs a directory"},
        {{"--window", "800"}, "--window: \"800\" is not WIDTHxHEIGHT in pixels (1 to 16384)"},
        {{"--window", "0x600"}, "--window: \"0x600\" is not WIDTHxHEIGHT in pixels (1 to 16384)"},
        {{"--window", "800x99999"}, "--window: \"800x99999\" is not WIDTHxHEIGHT in pixels (1 to 16384)"},
        {{"--window", "800x600x2"}, "--window: \"800x600x2\" is not WIDTHxHEIGHT in pixels (1 to 16384)"},
        {{"--position", "10"}, "--position: \"10\" is not X,Y in pixels"},
        {{"--position", "a,b"}, "--position: \"a,b\" is not X,Y in pixels"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--screenshot", "a.png", "--after", "soon"}, "--after: \"soon\" is not a number of seconds"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after: \"-1\" is not a number of seconds"},
        {{"--screenshot", "a.png", "--after", "inf"}, "--after: \"inf\" is not a number of seconds"},
        {{"--after", "2"}, "--after goes with --screenshot FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.outcome, Outcome::Error);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = CommandLine::usage();
    EXPECT_EQ(usage.rfind("Usage: Vortall [OPTION]...\n", 0), 0u);
    for (const char* option :
         {"--server [PORT]", "--connect HOST[:PORT]", "--standalone", "--data DIR", "--window WxH",
          "--position X,Y", "--screenshot FILE", "--after SECONDS", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

} // namespace
