// Text writer for the OBJ and MTL files of the generators: fixed number formatting, so that
// the same geometry always gives the same bytes.
#pragma once

#include "foundation/Vector4D.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

class ObjWriter {
public:
    void line(const std::string& text) { text_ += text + "\n"; }
    void comment(const std::string& text) { line("# " + text); }

    // The engine's reader wants exactly one blank between the values.
    void vertex(const Vector4D& p) { line("v " + number(p.x) + " " + number(p.y) + " " + number(p.z)); }
    void uv(float u, float v) { line("vt " + number(u) + " " + number(v)); }
    void normal(const Vector4D& n) { line("vn " + number(n.x) + " " + number(n.y) + " " + number(n.z)); }

    // Corners in the plain form "v".
    void face(std::initializer_list<int> positions) {
        std::string text = "f";
        for (int p : positions) {
            text += ' ';
            text += std::to_string(p);
        }
        line(text);
    }

    // One corner in the form "v/vt/vn".
    static std::string corner(int position, int uv, int normal) {
        return std::to_string(position) + "/" + std::to_string(uv) + "/" + std::to_string(normal);
    }

    bool save(const std::string& fileName) const {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out << text_;
        return static_cast<bool>(out);
    }

    // The directory argument of a generator, ending with a separator.
    static std::string asDirectory(std::string directory) {
        if (directory.empty() || directory.back() != '/') {
            directory += '/';
        }
        return directory;
    }

private:
    static std::string number(float value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
        std::string text = buffer;
        if (text == "-0.0000") {
            text = "0.0000";
        }
        return text;
    }

    std::string text_;
};
