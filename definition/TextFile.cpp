#include "definition/TextFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace korvum {

bool TextFile::read(const std::string& fileName, std::string& out) {
    std::error_code error;
    if (std::filesystem::is_directory(fileName, error)) {
        return false;
    }
    std::ifstream file(fileName);
    if (!file) {
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    }
    return true;
}

} // namespace korvum
