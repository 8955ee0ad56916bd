#include "definition/Token.h"

#include "foundation/Log.h"

#include <memory>

namespace korvum {

namespace {

// The language's whitespace: tab, line feed and space (a carriage return is not).
bool isWhitespace(char c) {
    return c == '\t' || c == '\n' || c == ' ';
}

// Characters are reported by their signed code.
int codeOf(char c) {
    return static_cast<int>(static_cast<signed char>(c));
}

// Index of the next "<" at or after from, if a character follows it.
bool findTagStart(const std::string& source, std::size_t from, std::size_t& tagStart) {
    tagStart = source.find('<', from);
    return tagStart != std::string::npos && tagStart + 1 < source.size();
}

} // namespace

Token::Token() = default;

Token::Token(std::size_t depth) : depth(depth) {}

bool Token::extract(const std::string& source, std::size_t& position, bool& endReached) {
    std::size_t open = source.find('<', position);
    if (open == std::string::npos) {
        return false;
    }
    for (std::size_t i = position; i < open; ++i) {
        if (!isWhitespace(source[i])) {
            Log() << "[ERROR] Token char not expected in starting definition: " << codeOf(source[i]);
            return false;
        }
    }
    std::size_t close = source.find('>', open + 1);
    if (close == std::string::npos) {
        position = open;
        return false;
    }
    name = source.substr(open + 1, close - open - 1);
    position = close + 1;
    const std::size_t contentStart = position;
    Log() << "[Information] tag being parsed: " << name;

    std::size_t next = 0;
    if (!findTagStart(source, position, next)) {
        return false;
    }
    if (source[next + 1] == '/') {
        value = source.substr(contentStart, next - contentStart);
    } else {
        do {
            if (depth >= maxNestingDepth) {
                Log() << "[ERROR] Token nesting deeper than " << maxNestingDepth << " levels in: " << name;
                endReached = true;
                return false;
            }
            std::unique_ptr<Token> child(new Token(depth + 1));
            const bool childRead = child->extract(source, position, endReached);
            attributes.push_back(std::move(child));
            if (!childRead) {
                endReached = true;
                return false;
            }
            if (!findTagStart(source, position, next)) {
                return false;
            }
        } while (source[next + 1] != '/');
    }
    position = next + 1;

    std::size_t endClose = source.find('>', position + 1);
    if (endClose == std::string::npos) {
        position = contentStart;
        return false;
    }
    const std::string endName = source.substr(position + 1, endClose - position - 1);
    position = endClose + 1;
    if (endName != name) {
        Log() << "[ERROR] end name is wrong: " << endName;
        return false;
    }
    return checkEnd(source, position, endReached);
}

bool Token::checkEnd(const std::string& source, std::size_t& position, bool& endReached) {
    if (source.find('<', position) != std::string::npos) {
        endReached = false;
        return true;
    }
    for (std::size_t i = position; i < source.size(); ++i) {
        if (!isWhitespace(source[i])) {
            Log() << "[ERROR] Token char not expected in ending : " << codeOf(source[i]);
            return false;
        }
    }
    endReached = true;
    return true;
}

bool Token::isEndOfToken(const std::string& source, std::size_t& position, bool& endReached) {
    std::size_t next = 0;
    if (!findTagStart(source, position, next)) {
        return false;
    }
    if (source[next + 1] == '/') {
        endReached = true;
        position = next + 1;
    } else {
        endReached = false;
    }
    return true;
}

} // namespace korvum
