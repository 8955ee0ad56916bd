#pragma once

#include "definition/Parser.h"
#include "foundation/Object.h"

#include <memory>
#include <string>

namespace korvum {

// Reads a definition file (or takes a text) and parses it; subclasses act on the tree in execute().
class Interpreter : public Object {
    KORVUM_CLASS_NAME(Interpreter)

    Interpreter();
    ~Interpreter() override;

    // A non-empty file name takes precedence over the source text.
    void setFileName(const std::string& name);
    void setSource(const std::string& text);

    // Parses the file's text (or the source) with a fresh parser; false for a missing file or empty text.
    bool parse();
    // The base version parses; overrides call it first and then walk getParser()->getModule().
    virtual bool execute();

    // The parser of the last parse(), or null.
    Parser* getParser() const;
    void releaseParser();

protected:
    std::string fileName;
    std::string source;
    std::unique_ptr<Parser> parser;
};

} // namespace korvum
