#include "rendering/FramePicture.h"

#include "rendering/GLEntryPoint.h"

#include <lodepng.h>

#include <cstdint>
#include <vector>

namespace korvum {

bool FramePicture::write(const std::string& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "no frame to read";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());

    // OpenGL stores the bottom row first; a picture starts at the top. The window shows its
    // frame opaque, whatever alpha the drawing left.
    std::vector<std::uint8_t> picture(rows.size());
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* from = &rows[rowBytes * static_cast<std::size_t>(height - 1 - row)];
        std::uint8_t* to = &picture[rowBytes * static_cast<std::size_t>(row)];
        for (std::size_t i = 0; i < rowBytes; ++i) {
            to[i] = (i % 4 == 3) ? 255 : from[i];
        }
    }
    const unsigned failure =
        lodepng::encode(file, picture, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (failure != 0) {
        error = lodepng_error_text(failure);
        return false;
    }
    return true;
}

} // namespace korvum
