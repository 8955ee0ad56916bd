#include "fuzz/targets/GameFixture.h"

#include <GLFW/glfw3.h>

#include <iostream>
#include <memory>

#include "application/World.h"
#include "definition/Parser.h"
#include "rendering/EntryPoints.h"
#include "rendering/HiddenWindow.h"

namespace fuzzing {

namespace {

// A current context with the entry points loaded: the caller's (a test fixture's) or a
// hidden window of our own.
bool makeContext() {
    if (glfwInit() == GLFW_TRUE && glfwGetCurrentContext() != nullptr) {
        return korvum::EntryPoints::load();
    }
    return korvum::HiddenWindow::open(64, 64, "Vortall fuzzing") != nullptr;
}

std::unique_ptr<korvum::ApplicationVortall> startGame() {
    if (!makeContext()) {
        std::cerr << "fuzzing: no OpenGL context (run under scripts/with-display)" << std::endl;
        return nullptr;
    }
    auto game = std::make_unique<korvum::ApplicationVortall>();
    game->path = GameFixture::dataDirectory();
    game->world = std::make_unique<korvum::World>();
    game->setPath(game->path);
    // A standalone game: no network role, no banner.
    korvum::Parser parser;
    parser.parse("<View><Width>64</Width><Height>64</Height></View>");
    game->configuration = parser.detachModule();
    game->width = 64;
    game->height = 64;
    if (!game->initScene()) {
        std::cerr << "fuzzing: the game did not start on the shipped data" << std::endl;
        return nullptr;
    }
    return game;
}

} // namespace

korvum::ApplicationVortall* GameFixture::game() {
    // Kept for the whole process: the managers it filled hold on to its programs and models.
    static korvum::ApplicationVortall* const started = startGame().release();
    return started;
}

const char* GameFixture::dataDirectory() {
    return VORTALL_SOURCE_DIR "/data/";
}

} // namespace fuzzing
