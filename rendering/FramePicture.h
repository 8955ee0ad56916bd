#pragma once

#include <string>

namespace korvum {

// The picture of what the current OpenGL context has drawn into its frame (the buffer that
// is read, the back buffer before a swap), written as an opaque RGBA PNG.
class FramePicture {
public:
    // Reads width x height pixels from the bottom-left corner and writes them, top row first,
    // to file. False, with the reason in error, when the file cannot be written.
    static bool write(const std::string& file, int width, int height, std::string& error);
};

} // namespace korvum
