#include "definition/TextFile.h"

#include <string_view>

namespace korvum {

bool TextFile::read(const std::string& fileName, std::string& out, std::size_t limit) {
    std::string bytes;
    if (DataFile::read(fileName, limit, bytes) != DataFile::Result::Read) {
        return false;
    }
    const std::string_view text(bytes);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        out += line;
        out += '\n';
        start = next;
    }
    return true;
}

} // namespace korvum
