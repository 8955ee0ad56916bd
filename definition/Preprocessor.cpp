#include "definition/Preprocessor.h"

#include "definition/TextFile.h"
#include "foundation/Log.h"

#include <algorithm>

namespace korvum {

namespace {

constexpr const char* directive = "#include";
// How much of a refused directive its message shows.
constexpr std::size_t maxShownDirective = 80;

} // namespace

Preprocessor::Preprocessor() = default;

void Preprocessor::setSource(const std::string& text) {
    source = text;
}

bool Preprocessor::process(std::string& out) {
    position = 0;
    if (source.empty()) {
        Log() << "[Warning] stop pre-processing empty source";
        return true;
    }
    output = &out;
    out = source;
    while (true) {
        std::size_t start = out.find(directive, position);
        if (start == std::string::npos) {
            return true;
        }
        position = start;
        // The name stands in double quotes only; a bracketed one would take the next quoted
        // text of the source instead.
        const std::size_t named =
            out.find_first_not_of(" \t", start + std::char_traits<char>::length(directive));
        if (named != std::string::npos && out[named] == '<') {
            const std::size_t lineEnd =
                std::min({out.find('\n', named), out.size(), start + maxShownDirective});
            Log() << "[Error] preprocessing include with a name in angle brackets, only a name in double "
                     "quotes is read: "
                  << out.substr(start, lineEnd - start);
            return false;
        }
        std::size_t openQuote = out.find('"', start);
        if (openQuote == std::string::npos) {
            Log() << "[Error] preprocessing include with no defined file";
            return false;
        }
        std::size_t closeQuote = out.find('"', openQuote + 1);
        if (closeQuote == std::string::npos) {
            Log() << "[Error] preprocessing include with ill-formed file name";
            return false;
        }
        const std::string fileName = out.substr(openQuote + 1, closeQuote - openQuote - 1);
        out.erase(start, closeQuote + 1 - start);
        const std::size_t lengthBefore = out.size();
        if (!processInclude(fileName)) {
            return false;
        }
        // The inserted text is fully expanded already: resume right after it, so that a
        // directive that follows at once is never skipped.
        position = start + (out.size() - lengthBefore);
    }
}

bool Preprocessor::processInclude(const std::string& fileName) {
    if (output == nullptr) {
        Log() << "[Error] preprocessing include outside of process: " << fileName;
        return false;
    }
    if (std::find(includeChain.begin(), includeChain.end(), fileName) != includeChain.end()) {
        Log cycle;
        cycle << "[Error] preprocessing include cycle: ";
        for (const std::string& including : includeChain) {
            cycle << including << " -> ";
        }
        cycle << fileName;
        return false;
    }
    if (includeChain.size() >= maxIncludeDepth) {
        Log() << "[Error] preprocessing includes nested deeper than " << maxIncludeDepth
              << " at: " << fileName;
        return false;
    }
    std::string text;
    if (!getStringFromFile(path + "/" + fileName, text)) {
        Log() << "[Error] preprocessing cannot find include file: " << fileName;
        return false;
    }
    if (!text.empty()) {
        Preprocessor included;
        included.path = path;
        included.verbose = verbose;
        included.includeChain = includeChain;
        included.includeChain.push_back(fileName);
        included.setSource(text);
        if (!included.process(text)) {
            return false;
        }
    }
    if (output->size() + text.size() > maxOutputSize) {
        Log() << "[Error] preprocessing output longer than " << maxOutputSize
              << " characters at: " << fileName;
        return false;
    }
    output->insert(position, text);
    return true;
}

bool Preprocessor::getStringFromFile(const std::string& fileName, std::string& out) {
    if (!TextFile::read(fileName, out, DataFile::shaderSourceLimit)) {
        Log() << "[Error] unable to open file";
        return false;
    }
    return true;
}

} // namespace korvum
