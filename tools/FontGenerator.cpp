// Renders the bitmap font "Arial" (Arial.png and its descriptor Arial.oft) into a data
// directory, from Liberation Sans, the free face with Arial's metrics.
//
// Every printable ASCII character gets a cell as high as the font's line (ascent + descent)
// with its baseline at the same row, so that text laid out cell by cell stands on one line.
// Cells are as wide as the glyph's advance, except "O": text layout scales every glyph so
// that "O" comes out square, so its cell is made square (the glyph centred in it) and all
// glyphs then keep their natural proportions. Glyphs are white; alpha holds the coverage.
//
// Usage: generate_font <font file> <output directory>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <lodepng.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int pixelSize = 48;
constexpr int imageSize = 512;
constexpr int padding = 2; // empty pixels around each cell, against filtering bleed
constexpr char firstCode = 32;
constexpr char lastCode = 126;

struct Cell {
    int code;
    int x, y, width, height;
};

class Atlas {
public:
    Atlas() : pixels_(static_cast<std::size_t>(imageSize) * imageSize * 4, 0) {
        // White everywhere, so filtering at glyph edges blends towards white, not black.
        for (std::size_t i = 0; i < pixels_.size(); i += 4) {
            pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
        }
    }

    void coverage(int x, int y, unsigned char value) {
        if (x >= 0 && y >= 0 && x < imageSize && y < imageSize) {
            pixels_[(static_cast<std::size_t>(y) * imageSize + x) * 4 + 3] = value;
        }
    }

    bool save(const std::string& fileName) const {
        return lodepng::encode(fileName, pixels_, imageSize, imageSize) == 0;
    }

private:
    std::vector<unsigned char> pixels_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font file> <output directory>\n", argv[0]);
        return 2;
    }
    std::string directory = argv[2];
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "cannot open the font %s\n", argv[1]);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    const int cellHeight = ascent + descent;

    Atlas atlas;
    std::vector<Cell> cells;
    int penX = padding, penY = padding;
    for (int code = firstCode; code <= lastCode; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
            std::fprintf(stderr, "cannot render character %d\n", code);
            return 1;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int advance = static_cast<int>(glyph->advance.x >> 6);
        // Bearings may reach outside the advance (as in "j"): the cell covers both.
        const int left = std::min(0, glyph->bitmap_left);
        const int right = std::max(advance, glyph->bitmap_left + static_cast<int>(bitmap.width));
        int width = right - left;
        int offsetX = -left;
        if (code == 'O') {
            offsetX += (cellHeight - width) / 2;
            width = cellHeight;
        }
        if (penX + width + padding > imageSize) {
            penX = padding;
            penY += cellHeight + 2 * padding;
        }
        if (penY + cellHeight + padding > imageSize) {
            std::fprintf(stderr, "the glyphs do not fit into %d x %d pixels\n", imageSize, imageSize);
            return 1;
        }
        const int originX = penX + offsetX + glyph->bitmap_left;
        const int originY = penY + ascent - glyph->bitmap_top;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            for (unsigned int column = 0; column < bitmap.width; ++column) {
                atlas.coverage(originX + static_cast<int>(column), originY + static_cast<int>(row),
                               bitmap.buffer[row * bitmap.pitch + column]);
            }
        }
        cells.push_back({code, penX, penY, width, cellHeight});
        penX += width + 2 * padding;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::ostringstream oft;
    oft << "<FontDefinition>\n"
        << "  <Name>Arial</Name>\n"
        << "  <Ascent>" << ascent << "</Ascent>\n"
        << "  <Descent>" << descent << "</Descent>\n"
        << "  <Padding>" << padding << "</Padding>\n"
        << "  <ImageWidth>" << imageSize << "</ImageWidth>\n"
        << "  <ImageHeight>" << imageSize << "</ImageHeight>\n"
        << "</FontDefinition>\n"
        << "<Glyphs>\n";
    for (const Cell& cell : cells) {
        oft << "  <Glyph><Code>" << cell.code << "</Code><X>" << cell.x << "</X><Y>" << cell.y
            << "</Y><SizeX>" << cell.width << "</SizeX><SizeY>" << cell.height << "</SizeY></Glyph>\n";
    }
    oft << "</Glyphs>\n";

    std::ofstream descriptor(directory + "Arial.oft", std::ios::binary | std::ios::trunc);
    descriptor << oft.str();
    if (!descriptor || !atlas.save(directory + "Arial.png")) {
        std::fprintf(stderr, "cannot write the font into %s\n", directory.c_str());
        return 1;
    }
    return 0;
}
