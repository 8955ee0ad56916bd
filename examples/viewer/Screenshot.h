#pragma once

#include <string>

namespace viewer {

// The picture being drawn (the back buffer of the current context) as a PNG file.
class Screenshot {
public:
    // False, with error set, when the file cannot be written.
    static bool write(const std::string& file, int width, int height, std::string& error);
};

} // namespace viewer
