#pragma once

// Splits one fuzz input into the files it stands for: parts separated by lines "=====".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

inline std::vector<std::string> splitParts(const std::uint8_t* data, std::size_t size, std::size_t maxParts) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string separator = "\n=====\n";
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < maxParts) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            break;
        }
        parts.push_back(text.substr(start, found - start + 1));
        start = found + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace fuzzing
