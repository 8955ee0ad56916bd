#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace korvum {

// Expands #include "file" directives of a text with the text of files found in path.
// Directives inside included files are expanded too; an include cycle, a chain deeper
// than maxIncludeDepth or an expansion longer than maxOutputSize fails with a message.
class Preprocessor : public Object {
    KORVUM_CLASS_NAME(Preprocessor)

    static constexpr std::size_t maxIncludeDepth = 32;
    // Bounds files that include others several times over (each level doubling the text).
    static constexpr std::size_t maxOutputSize = std::size_t{1} << 24;

    Preprocessor();

    void setSource(const std::string& text);

    // out := the source with every directive replaced by its file's text. An empty source
    // warns and leaves out untouched. On failure out holds the text as far as expanded.
    bool process(std::string& out);

    // Reads path + "/" + fileName, expands it and inserts it into the output at the current position.
    bool processInclude(const std::string& fileName);

    // Appends the file's text to out, one line feed after every line (carriage returns before
    // line feeds dropped).
    bool getStringFromFile(const std::string& fileName, std::string& out);

    // Directory that include names are relative to; assigned by the owner before process().
    std::string path;

private:
    std::string source;
    std::string* output = nullptr;
    std::size_t position = 0;
    // Names of the files being expanded around this text, outermost first.
    std::vector<std::string> includeChain;
};

} // namespace korvum
