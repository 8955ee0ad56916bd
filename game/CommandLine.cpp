#include "game/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace korvum {

namespace {

constexpr int largestWindowSide = 16384;

bool toInt(const std::string& text, int lowest, int highest, int& value) {
    int converted = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, converted);
    if (failure != std::errc() || stop != end || converted < lowest || converted > highest) {
        return false;
    }
    value = converted;
    return true;
}

bool toPort(const std::string& text, int& port) {
    return toInt(text, 1, 65535, port);
}

// "AxB" or "A,B" into two integers of the range.
bool toPair(const std::string& text, char separator, int lowest, int highest, int& first, int& second) {
    const std::size_t at = text.find(separator);
    return at != std::string::npos && toInt(text.substr(0, at), lowest, highest, first) &&
           toInt(text.substr(at + 1), lowest, highest, second);
}

bool toSeconds(const std::string& text, double& seconds) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0) {
        return false;
    }
    seconds = value;
    return true;
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool delayGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // The value of an option that needs one; null (and the line failed) without it.
        auto value = [&]() -> const std::string* {
            if (!hasValue) {
                line.fail(option + " needs a value");
                return nullptr;
            }
            return &arguments[++i];
        };
        if (option == "--help" || option == "-h") {
            line.outcome = Outcome::Help;
            return line;
        }
        if (option == "--version") {
            line.outcome = Outcome::Version;
            return line;
        }
        if (option == "--standalone") {
            if (!line.chooseRole(Role::Standalone, option)) {
                return line;
            }
        } else if (option == "--server") {
            if (!line.chooseRole(Role::Server, option)) {
                return line;
            }
            // The port is optional: a following word that is not an option is taken as it.
            if (hasValue && arguments[i + 1].rfind("-", 0) != 0) {
                const std::string& text = arguments[++i];
                if (!toPort(text, line.port)) {
                    line.fail("--server: \"" + text + "\" is not a UDP port (1 to 65535)");
                    return line;
                }
            }
        } else if (option == "--connect") {
            const std::string* text = value();
            if (text == nullptr || !line.chooseRole(Role::Client, option)) {
                return line;
            }
            const std::size_t colon = text->rfind(':');
            line.serverAddress = text->substr(0, colon);
            if (colon != std::string::npos && !toPort(text->substr(colon + 1), line.port)) {
                line.fail("--connect: \"" + text->substr(colon + 1) + "\" is not a UDP port (1 to 65535)");
                return line;
            }
            if (line.serverAddress.empty()) {
                line.fail("--connect needs a host: HOST or HOST:PORT");
                return line;
            }
        } else if (option == "--data") {
            const std::string* text = value();
            if (text == nullptr) {
                return line;
            }
            if (text->empty()) {
                line.fail("--data needs a directory");
                return line;
            }
            line.dataDirectory = text->back() == '/' ? *text : *text + "/";
        } else if (option == "--window") {
            const std::string* text = value();
            Size size;
            if (text == nullptr) {
                return line;
            }
            if (!toPair(*text, 'x', 1, largestWindowSide, size.width, size.height)) {
                line.fail("--window: \"" + *text + "\" is not WIDTHxHEIGHT in pixels (1 to 16384)");
                return line;
            }
            line.window = size;
        } else if (option == "--position") {
            const std::string* text = value();
            Point point;
            if (text == nullptr) {
                return line;
            }
            if (!toPair(*text, ',', -largestWindowSide, largestWindowSide, point.x, point.y)) {
                line.fail("--position: \"" + *text + "\" is not X,Y in pixels");
                return line;
            }
            line.position = point;
        } else if (option == "--screenshot") {
            const std::string* text = value();
            if (text == nullptr) {
                return line;
            }
            if (text->empty()) {
                line.fail("--screenshot needs a file name");
                return line;
            }
            line.screenshot = *text;
        } else if (option == "--after") {
            const std::string* text = value();
            if (text == nullptr) {
                return line;
            }
            if (!toSeconds(*text, line.screenshotDelay)) {
                line.fail("--after: \"" + *text + "\" is not a number of seconds");
                return line;
            }
            delayGiven = true;
        } else {
            line.fail("unknown option: " + option);
            return line;
        }
    }
    if (delayGiven && line.screenshot.empty()) {
        line.fail("--after goes with --screenshot FILE");
    }
    return line;
}

bool CommandLine::fail(const std::string& message) {
    outcome = Outcome::Error;
    error = message;
    return false;
}

bool CommandLine::chooseRole(Role chosen, const std::string& option) {
    if (role != Role::FromConfiguration) {
        return fail(option + ": choose one of --server, --connect and --standalone");
    }
    role = chosen;
    return true;
}

std::string CommandLine::usage() {
    return "Usage: Vortall [OPTION]...\n"
           "A networked 3D space shooter. Without options the game plays as its data directory's\n"
           "config.def says (alone, as a server or as a client).\n"
           "\n"
           "  --server [PORT]        be a server on that UDP port (default 27015)\n"
           "  --connect HOST[:PORT]  join the server at HOST (default port 27015)\n"
           "  --standalone           play alone, whatever config.def says\n"
           "  --data DIR             read the game's data from DIR instead of the one path.def names\n"
           "  --window WxH           window size in pixels, for example 1280x720\n"
           "  --position X,Y         window's top-left corner on the screen, in pixels\n"
           "  --screenshot FILE      write a PNG picture of the window, then quit\n"
           "  --after SECONDS        run that long before the picture (default 5)\n"
           "  -h, --help             print this help and exit\n"
           "  --version              print the version and exit\n";
}

} // namespace korvum
