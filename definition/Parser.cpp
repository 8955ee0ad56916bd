#include "definition/Parser.h"

#include <cstddef>

namespace korvum {

Parser::Parser() = default;

Parser::~Parser() = default;

bool Parser::parse(const std::string& text) {
    if (!module) {
        module = std::make_unique<Module>();
    }
    std::size_t position = 0;
    bool endReached = false;
    return module->extract(text, position, endReached);
}

Module* Parser::getModule() const {
    return module.get();
}

std::unique_ptr<Module> Parser::detachModule() {
    return std::move(module);
}

void Parser::releaseModule() {
    module.reset();
}

void Parser::dump() {
    if (module) {
        module->dump();
    }
}

} // namespace korvum
