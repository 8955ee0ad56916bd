#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvum {

// The game's command line. Every option is optional: without any, the game starts as its
// data directory and "config.def" say.
//
//   --server [PORT]        be a server on that UDP port (default 27015)
//   --connect HOST[:PORT]  be a client of that server (default port 27015)
//   --standalone           play alone, whatever "config.def" says
//   --data DIR             the data directory, instead of the one "path.def" names
//   --window WxH           the window's size in pixels
//   --position X,Y         the window's top-left corner on the screen
//   --screenshot FILE      write a PNG of the window after a while, then quit
//   --after SECONDS        how long the game runs before that picture (default 5)
//   --help, --version
class CommandLine {
public:
    static constexpr int defaultPort = 27015;
    static constexpr double defaultScreenshotDelay = 5.0;

    enum class Outcome {
        Run,  // start the game with the options below
        Help, // print usage() on the standard output, exit 0
        Version,
        Error, // print error and usage() on the standard error, exit 2
    };
    enum class Role { FromConfiguration, Standalone, Server, Client };
    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Point {
        int x = 0;
        int y = 0;
    };

    // Reads the arguments after the program's name.
    static CommandLine parse(const std::vector<std::string>& arguments);
    static std::string usage();

    Outcome outcome = Outcome::Run;
    std::string error; // one line, for Outcome::Error

    Role role = Role::FromConfiguration;
    std::string serverAddress; // Role::Client
    int port = defaultPort;    // Role::Server and Role::Client
    std::string dataDirectory; // empty: from "path.def"; otherwise ends with "/"
    std::optional<Size> window;
    std::optional<Point> position;
    std::string screenshot; // empty: none
    double screenshotDelay = defaultScreenshotDelay;

private:
    bool fail(const std::string& message);
    bool chooseRole(Role chosen, const std::string& option);
};

} // namespace korvum
