#pragma once

#include <string>
#include <vector>

namespace viewer {

// What the command line asks for: vortall-viewer MODEL.obj [--lod N] [--screenshot FILE]
struct ViewerOptions {
    static constexpr const char* usage = "usage: vortall-viewer MODEL.obj [--lod N] [--screenshot FILE]";
    static constexpr int highestLevel = 3;

    // Reads the arguments after the program's name; false, with error set, when they are not
    // usable. --help sets help and nothing else is required.
    static bool parse(const std::vector<std::string>& arguments, ViewerOptions& options, std::string& error);

    std::string modelFile;
    // Level of detail shown first, 0 (the full model) to highestLevel.
    int level = 0;
    // When set, the window is drawn a few times, written to this PNG file, and the viewer ends.
    std::string screenshotFile;
    bool help = false;
};

} // namespace viewer
