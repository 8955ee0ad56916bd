#pragma once

#include "definition/Module.h"
#include "foundation/Object.h"

#include <memory>
#include <string>

namespace korvum {

// Parses definition texts into one Module tree, which it owns until detachModule().
class Parser : public Object {
    KORVUM_CLASS_NAME(Parser)

    Parser();
    ~Parser() override;

    // Appends the top-level elements of text to the module (created on first use). The
    // module keeps what was read even when the parse fails.
    bool parse(const std::string& text);

    // The current tree, or null before the first parse; still owned by the parser.
    Module* getModule() const;
    // Hands the tree over to the caller; the parser forgets it.
    std::unique_ptr<Module> detachModule();
    void releaseModule();

    using Object::dump;
    virtual void dump();

private:
    std::unique_ptr<Module> module;
};

} // namespace korvum
