#pragma once

#include <cstddef>
#include <string>

#include "foundation/DataFile.h"

namespace korvum {

// Reads text files the way every definition and shader reader does.
class TextFile {
public:
    // Appends every line of the file to out, each followed by one line feed; a carriage
    // return just before a line feed is dropped. False (out untouched) if the file cannot be
    // opened, or, after its "[ERROR]" line, when it is no regular file or larger than limit
    // (see DataFile).
    static bool read(const std::string& fileName, std::string& out,
                     std::size_t limit = DataFile::definitionLimit);
};

} // namespace korvum
