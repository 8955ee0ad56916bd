#include "examples/viewer/ViewerOptions.h"

namespace viewer {

namespace {

bool parseLevel(const std::string& text, int& level) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + ViewerOptions::highestLevel) {
        return false;
    }
    level = text[0] - '0';
    return true;
}

} // namespace

bool ViewerOptions::parse(const std::vector<std::string>& arguments, ViewerOptions& options,
                          std::string& error) {
    ViewerOptions read;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            read.help = true;
        } else if (argument == "--lod") {
            if (!hasValue || !parseLevel(arguments[i + 1], read.level)) {
                error = "--lod needs a level of detail from 0 to " + std::to_string(highestLevel);
                return false;
            }
            ++i;
        } else if (argument == "--screenshot") {
            if (!hasValue || arguments[i + 1].empty()) {
                error = "--screenshot needs the name of the PNG file to write";
                return false;
            }
            read.screenshotFile = arguments[++i];
        } else if (argument.starts_with("-")) {
            error = "unknown option " + argument;
            return false;
        } else if (!read.modelFile.empty()) {
            error = "one model file at a time (" + read.modelFile + " and " + argument + ")";
            return false;
        } else {
            read.modelFile = argument;
        }
    }
    if (read.modelFile.empty() && !read.help) {
        error = "no model file given";
        return false;
    }
    options = read;
    return true;
}

} // namespace viewer
