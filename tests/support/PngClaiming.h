#pragma once

#include <lodepng.h>

#include <string>
#include <vector>

// A PNG whose header claims width x height pixels over the data of a 1 x 1 image: its size is
// known from the header alone, and decoding it would fail.
inline std::string pngClaiming(unsigned width, unsigned height) {
    std::vector<unsigned char> png;
    const std::vector<unsigned char> pixel = {0, 0, 0, 255};
    lodepng::encode(png, pixel, 1, 1);
    unsigned char* header = png.data() + 8; // the IHDR chunk, after the signature
    for (int i = 0; i < 4; ++i) {
        header[8 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        header[12 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    lodepng_chunk_generate_crc(header);
    return std::string(png.begin(), png.end());
}
