#pragma once

// The lines of the game's log that tell its lifecycle, and their comparison with patterns.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"

namespace endtoend {

// Start-up steps, failures and teardown; the per-event lines (key positions, messages,
// requests, states) and the parser's and loaders' details are left out.
inline bool isLifecycleLine(const std::string& line) {
    // A textured model is a flat shape without reduced levels; the loader may say so.
    if (startsWith(line, "[Success] server got message!") || startsWith(line, "[ERROR] LOD generation")) {
        return false;
    }
    static const char* const prefixes[] = {"[Success]",
                                           "[ERROR]",
                                           "[Warning] configuration",
                                           "[Information] Author",
                                           "[Information] Application:",
                                           "[Information] Version",
                                           "[information] Start logging",
                                           "[information] screen size",
                                           "[information] launch of delete world",
                                           "[information] end of delete world",
                                           "[information] start of model manager clean up",
                                           "[information] end of model manager clean up",
                                           "[information] End logging events",
                                           "[Information] Width",
                                           "[Information] Height",
                                           "[Information] Joystick",
                                           "[Information] application is server",
                                           "Port: "};
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char* prefix) { return startsWith(line, prefix); });
}

inline std::vector<std::string> lifecycleLines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), isLifecycleLine);
    return kept;
}

// Compares the lines with patterns (matchesPattern), one to one and in order.
inline void expectLinesMatch(const std::vector<std::string>& lines,
                             const std::vector<std::string>& patterns) {
    std::string all;
    for (const std::string& line : lines) {
        all += "  " + line + "\n";
    }
    EXPECT_EQ(lines.size(), patterns.size()) << "lines:\n" << all;
    for (std::size_t i = 0; i < std::min(lines.size(), patterns.size()); ++i) {
        EXPECT_TRUE(matchesPattern(lines[i], patterns[i]))
            << "line " << i << ": " << lines[i] << "\n expected: " << patterns[i] << "\nlines:\n"
            << all;
    }
}

inline std::vector<std::string> concatenated(std::vector<std::string> first,
                                             const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The log of a start with smallView(), up to the start of the network (standalone or not).
inline const std::vector<std::string> startUpLines = {
    "[information] Start logging events on 'out' flow stream",
    "[Information] Author: ",
    "[Information] Application: Vortall",
    "[Information] Version: ",
    "[Success] configuration retrieved",
    "[Success] GLFW initialized",
    "[information] screen size, width: * / height: *",
    "[Information] Width for view changed:640",
    "[Information] Height for view changed:360",
    "[Success] Window created",
    "[Success] OpenGL functions initiated",
    "[Success] events set",
    "[Success] shader program established",
    "[Success] openGL variables set",
    "[Success] view initiated",
    "[Success] texture manager ready",
    "[Success] model retrieved",
};

inline const std::vector<std::string> worldLines = {
    "[Information] Joystick information: 0",
    "[Success] world initialized",
};

inline const std::vector<std::string> teardownLines = {
    "[information] launch of delete world",
    "[information] end of delete world",
    "[information] start of model manager clean up",
    "[information] end of model manager clean up",
    "[information] End logging events",
};

// The game ended through its teardown: the lifecycle of its log ends with the teardown lines.
inline void expectTeardownAtTheEnd(const GameInstallation& game) {
    const std::vector<std::string> lifecycle = lifecycleLines(game.logLines());
    ASSERT_GE(lifecycle.size(), teardownLines.size()) << game.describe();
    expectLinesMatch(
        std::vector<std::string>(lifecycle.end() - static_cast<std::ptrdiff_t>(teardownLines.size()),
                                 lifecycle.end()),
        teardownLines);
}

} // namespace endtoend
