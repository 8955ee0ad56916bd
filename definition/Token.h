#pragma once

#include "definition/BaseParserElement.h"

#include <cstddef>
#include <string>

namespace korvum {

// One element of a definition text: <name>value</name>, or <name> children </name>.
class Token : public BaseParserElement {
    KORVUM_CLASS_NAME(Token)

    // Elements nest at most this deep (a top-level element is at depth 1); deeper texts
    // fail with a message instead of exhausting the stack.
    static constexpr std::size_t maxNestingDepth = 256;

    Token();

    bool extract(const std::string& source, std::size_t& position, bool& endReached) override;

    // Decides what may follow a complete element: another "<" somewhere, or only whitespace.
    bool checkEnd(const std::string& source, std::size_t& position, bool& endReached);

    // Looks for the next "<": true if there is one with a character after it; an end tag
    // ("</") sets endReached and moves position onto the "/".
    bool isEndOfToken(const std::string& source, std::size_t& position, bool& endReached);

private:
    explicit Token(std::size_t depth);

    std::size_t depth = 1;
};

} // namespace korvum
