#pragma once

#include "definition/BaseParserElement.h"

#include <cstddef>
#include <string>

namespace korvum {

// Root of a parsed definition text, named "__module"; its attributes are the top-level elements.
class Module : public BaseParserElement {
    KORVUM_CLASS_NAME(Module)

    Module();

    bool extract(const std::string& source, std::size_t& position, bool& endReached) override;
};

} // namespace korvum
