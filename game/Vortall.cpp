#include <iostream>

#include "game/ApplicationVortall.h"

// The game takes no arguments: everything it reads comes from its data directory.
int main() {
    auto* application = new korvum::ApplicationVortall();
    application->initPath();
    std::cout << "Path changed: " << application->path << std::endl;
    application->applicationName = "Vortall";
    application->setup();
    application->run();
}
