#include "definition/Module.h"

#include "definition/Token.h"

#include <memory>

namespace korvum {

Module::Module() {
    name = "__module";
}

bool Module::extract(const std::string& source, std::size_t& position, bool& endReached) {
    if (endReached) {
        return true;
    }
    // Every successful element consumes its end tag, so the position grows and this ends.
    while (true) {
        auto token = std::make_unique<Token>();
        const bool tokenRead = token->extract(source, position, endReached);
        attributes.push_back(std::move(token));
        if (!tokenRead) {
            endReached = true;
            return false;
        }
        if (endReached) {
            return true;
        }
    }
}

} // namespace korvum
