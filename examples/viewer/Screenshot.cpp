#include "examples/viewer/Screenshot.h"

#include "rendering/GLEntryPoint.h"

#include <lodepng.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace viewer {

bool Screenshot::write(const std::string& file, int width, int height, std::string& error) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL gives the bottom row first, PNG wants the top row first; the picture is opaque.
    std::vector<unsigned char> image(pixels.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(&image[static_cast<std::size_t>(row) * rowBytes],
                    &pixels[static_cast<std::size_t>(height - 1 - row) * rowBytes], rowBytes);
    }
    for (std::size_t alpha = 3; alpha < image.size(); alpha += 4) {
        image[alpha] = 255;
    }
    const unsigned code =
        lodepng::encode(file, image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (code != 0) {
        error = file + ": " + lodepng_error_text(code);
        return false;
    }
    return true;
}

} // namespace viewer
