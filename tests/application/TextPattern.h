#pragma once

#include <string>

// Matches text against a simple pattern: '#' stands for one decimal digit, '*' for any run
// of characters (possibly empty); every other character stands for itself.
inline bool matchesPattern(const char* text, const char* pattern) {
    for (; *pattern != '\0'; ++pattern, ++text) {
        if (*pattern == '*') {
            for (const char* rest = text;; ++rest) {
                if (matchesPattern(rest, pattern + 1)) {
                    return true;
                }
                if (*rest == '\0') {
                    return false;
                }
            }
        }
        if (*text == '\0') {
            return false;
        }
        if (*pattern == '#' ? (*text < '0' || *text > '9') : *text != *pattern) {
            return false;
        }
    }
    return *text == '\0';
}

inline bool matchesPattern(const std::string& text, const std::string& pattern) {
    return matchesPattern(text.c_str(), pattern.c_str());
}
