#pragma once

// A scratch data directory for font tests: a small glyph image and descriptors written on
// demand, removed with the fixture.
#include <lodepng.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class FontFixture {
public:
    explicit FontFixture(const std::string& label)
        : directory(std::filesystem::temp_directory_path() /
                    ("vortall_font_" + label + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    ~FontFixture() { std::filesystem::remove_all(directory); }
    FontFixture(const FontFixture&) = delete;
    FontFixture& operator=(const FontFixture&) = delete;

    // The directory with its final separator, as the engine's readers expect it.
    std::string path() const { return directory.string() + "/"; }

    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(directory / name, std::ios::binary) << text;
    }

    // A width x height RGBA image, opaque white.
    void writeImage(const std::string& name, unsigned width, unsigned height) const {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 255);
        lodepng::encode((directory / (name + ".png")).string(), pixels, width, height);
    }

    static std::string glyph(int code, int x, int y, int sizeX, int sizeY) {
        return "<Glyph><Code>" + std::to_string(code) + "</Code><X>" + std::to_string(x) + "</X><Y>" +
               std::to_string(y) + "</Y><SizeX>" + std::to_string(sizeX) + "</SizeX><SizeY>" +
               std::to_string(sizeY) + "</SizeY></Glyph>\n";
    }

    static std::string definition(const std::string& name, int imageWidth, int imageHeight) {
        return "<FontDefinition>\n<Name>" + name +
               "</Name>\n<Ascent>12</Ascent>\n<Descent>4</Descent>\n"
               "<Padding>1</Padding>\n<ImageWidth>" +
               std::to_string(imageWidth) +
               "</ImageWidth>\n"
               "<ImageHeight>" +
               std::to_string(imageHeight) + "</ImageHeight>\n</FontDefinition>\n";
    }

private:
    std::filesystem::path directory;
};
