#include "definition/Interpreter.h"

#include "definition/TextFile.h"

namespace korvum {

Interpreter::Interpreter() = default;

Interpreter::~Interpreter() = default;

void Interpreter::setFileName(const std::string& name) {
    fileName = name;
}

void Interpreter::setSource(const std::string& text) {
    source = text;
}

bool Interpreter::parse() {
    parser.reset();
    if (!fileName.empty()) {
        source.clear();
        TextFile::read(fileName, source);
    }
    if (source.empty()) {
        return false;
    }
    parser = std::make_unique<Parser>();
    return parser->parse(source);
}

bool Interpreter::execute() {
    return parse();
}

Parser* Interpreter::getParser() const {
    return parser.get();
}

void Interpreter::releaseParser() {
    parser.reset();
}

} // namespace korvum
