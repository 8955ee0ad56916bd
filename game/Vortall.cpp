#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "game/ApplicationVortall.h"
#include "game/CommandLine.h"

using korvum::Log;

namespace {

// Hands the command line's choices to the game before it starts.
void apply(const korvum::CommandLine& options, korvum::ApplicationVortall& game) {
    if (!options.dataDirectory.empty()) {
        game.path = options.dataDirectory;
    }
    game.roleChoice = options.role;
    if (options.role == korvum::CommandLine::Role::Server ||
        options.role == korvum::CommandLine::Role::Client) {
        game.serverAddress = options.serverAddress;
        game.port = options.port;
    }
    if (options.window) {
        game.requestedWidth = options.window->width;
        game.requestedHeight = options.window->height;
    }
    if (options.position) {
        game.positionRequested = true;
        game.requestedX = options.position->x;
        game.requestedY = options.position->y;
    }
    game.screenshotFile = options.screenshot;
    game.screenshotDelay = options.screenshotDelay;
}

// A termination or an interrupt ends the game as its window's closing would: with its teardown
// and its log closed.
extern "C" void requestStop(int) {
    korvum::ApplicationVortall::stopRequested = true;
}

int usageError(const std::string& message) {
    std::cerr << "Vortall: " << message << "\n" << korvum::CommandLine::usage();
    return 2;
}

} // namespace

// Without options everything the game reads comes from its data directory.
int main(int argc, char** argv) {
    korvum::CommandLine options = korvum::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.outcome) {
    case korvum::CommandLine::Outcome::Help:
        std::cout << korvum::CommandLine::usage();
        return 0;
    case korvum::CommandLine::Outcome::Version:
        std::cout << "Vortall " << VORTALL_VERSION << std::endl;
        return 0;
    case korvum::CommandLine::Outcome::Error:
        return usageError(options.error);
    case korvum::CommandLine::Outcome::Run:
        break;
    }
    std::error_code error;
    if (!options.dataDirectory.empty() && !std::filesystem::is_directory(options.dataDirectory, error)) {
        return usageError("--data: " + options.dataDirectory + " is not a directory");
    }
    if (!options.dataDirectory.empty()) {
        // Every data file name starts with it: it stays right whatever the working directory.
        options.dataDirectory = std::filesystem::absolute(options.dataDirectory, error).string();
    }
    if (!options.screenshot.empty()) {
        // The picture's name is taken from where the game was started, whatever happens later.
        options.screenshot = std::filesystem::absolute(options.screenshot, error).string();
    }

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    auto* application = new korvum::ApplicationVortall();
    apply(options, *application);
    application->initPath();
    Log() << "Path changed: " << application->path;
    application->applicationName = "Vortall";
    application->setup();
    application->run();
}
