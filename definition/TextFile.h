#pragma once

#include <string>

namespace korvum {

// Reads text files the way every definition and shader reader does.
class TextFile {
public:
    // Appends every line of the file to out, each followed by one line feed; a carriage
    // return just before a line feed is dropped. False (out untouched) if the file cannot
    // be opened or is a directory.
    static bool read(const std::string& fileName, std::string& out);
};

} // namespace korvum
