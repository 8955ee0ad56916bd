#pragma once

// The game started once per process on a hidden window with the shipped data, through its
// own start-up steps from the shader programs to the world, without a log file: the
// readers that need OpenGL objects, models or the game's entities run against it.

#include "game/ApplicationVortall.h"

namespace fuzzing {

class GameFixture {
public:
    // The started game, or null when no context or no shipped data could be had.
    static korvum::ApplicationVortall* game();
    // The shipped data directory, with a trailing '/'.
    static const char* dataDirectory();
};

} // namespace fuzzing
