#pragma once

#include "foundation/Matrix4D.h"
#include "foundation/Object.h"
#include "foundation/Vector4D.h"

#include <memory>
#include <string>
#include <vector>

class ShaderProgram;
class ShaderProgramBase;

namespace korvum {

class Shape3D;
class TextFont;

// Lines of text drawn over the scene in window pixels with a bitmap font: blended, without
// depth test, untouched by the camera, the projection and the fog. It owns its font and a
// private "Text" program, so the world never changes what it draws with.
//
//     TextOverlay overlay;                    // an OpenGL context must be current
//     overlay.load(dataDirectory);            // "Arial.oft" there, the glyph image through
//                                             // the texture manager, the program through the
//                                             // shader program manager
//     overlay.setLines({"F1: controls"});
//     overlay.setPosition(10, 10);            // top-left corner, pixels from the window's top left
//     overlay.show();
//     ... every frame, after the world:  overlay.draw(width, height);
class TextOverlay : public Object {
    KORVUM_CLASS_NAME(TextOverlay)

    static constexpr int lineHeightDefault = 16;

    TextOverlay();
    ~TextOverlay() override;
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;

    // Reads the font directory + fontName + ".oft" and makes the program; false, with an
    // error line, when either fails (the overlay then draws nothing).
    bool load(const std::string& directory, const std::string& fontName = "Arial");
    bool isLoaded() const { return font != nullptr && program != nullptr; }

    // One entry per line, drawn top down; a line never wraps.
    void setLines(const std::vector<std::string>& lines);
    const std::vector<std::string>& getLines() const { return lines; }

    // Top-left corner of the first line, in pixels from the window's top-left corner.
    void setPosition(int x, int y);
    // Height in pixels of a line of the font (its glyph cells, scaled so that "O" is as high);
    // the lines of the block are a fifth of it apart.
    void setLineHeight(int pixels);
    int getLineHeight() const { return lineHeight; }

    // Size in pixels of the block of lines, to place it (centred, at the bottom...).
    int getWidth() const;
    int getHeight() const;

    void show() { visible = true; }
    void hide() { visible = false; }
    void setVisible(bool shown) { visible = shown; }
    bool isVisible() const { return visible; }

    // Draws the lines when visible and loaded, over whatever the frame holds, in a window of
    // that size in pixels. The depth test and blending are left as they were found.
    void draw(int windowWidth, int windowHeight);

private:
    void rebuild();

    std::unique_ptr<TextFont> font;
    std::unique_ptr<ShaderProgram> program;
    std::vector<std::string> lines;
    std::vector<std::unique_ptr<Shape3D>> messages; // one per non-empty line, or null
    int x = 0;
    int y = 0;
    int lineHeight = lineHeightDefault;
    bool visible = false;

    // What the private program is given at each draw; it keeps pointers to them.
    Matrix4D projection;
    Matrix4D view;
    Vector4D camera;
};

} // namespace korvum
