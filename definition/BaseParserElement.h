#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvum {

class Token;

// One node of a parsed definition text: a tag name, the text of a leaf, and the child
// elements (called attributes) in text order, which the node owns.
class BaseParserElement : public Object {
    KORVUM_CLASS_NAME(BaseParserElement)

    using AttributeList = std::vector<std::unique_ptr<Token>>;

    BaseParserElement();
    ~BaseParserElement() override;
    BaseParserElement(const BaseParserElement&) = delete;
    BaseParserElement& operator=(const BaseParserElement&) = delete;

    // Reads from source at position (advanced as the text is consumed). endReached turns
    // true once only whitespace is left after the last top-level element, or after a failure.
    virtual bool extract(const std::string& source, std::size_t& position, bool& endReached) = 0;

    // Object::dump() const prints the object; this one prints the element tree.
    using Object::dump;
    virtual void dump();

    // Puts the lookup cursor on the first attribute. A fresh element's cursor starts there too.
    void startAttributes();

    // Walks forward from the cursor (moving it past every attribute looked at) to the first
    // attribute with exactly this name; null at the end.
    Token* getNextAttribute(const std::string& attributeName);
    // The found attribute's value (owned by it), or null.
    const std::string* getNextAttributeValue(const std::string& attributeName);
    // True if found; out is left untouched otherwise.
    bool getNextAttributeValueString(const std::string& attributeName, std::string& out);
    // True if found and converted. Found but not a number (or out of range): out = 0, false.
    // Not found: false, out untouched.
    bool getNextAttributeValueInt(const std::string& attributeName, int32_t& out);
    bool getNextAttributeValueFloat(const std::string& attributeName, float& out);
    bool getNextAttributeValueDouble(const std::string& attributeName, double& out);

    // Lookups that leave the cursor alone. find: the first attribute with this name, or null.
    Token* find(const std::string& attributeName) const;
    bool has(const std::string& attributeName) const { return find(attributeName) != nullptr; }
    // The first such attribute's value; nothing when it is missing or does not convert.
    std::optional<std::string> findString(const std::string& attributeName) const;
    std::optional<int32_t> findInt(const std::string& attributeName) const;
    std::optional<float> findFloat(const std::string& attributeName) const;
    std::optional<double> findDouble(const std::string& attributeName) const;
    // The same, with the value to use when there is none.
    std::string readString(const std::string& attributeName, const std::string& fallback) const;
    int32_t readInt(const std::string& attributeName, int32_t fallback) const;
    float readFloat(const std::string& attributeName, float fallback) const;

    // Destroys every attribute; the cursor is left at the (empty) end.
    void releaseAttributes();

    std::string name = "ERRORTAG";
    std::string value;
    AttributeList attributes;

private:
    // Index of the next attribute a lookup looks at.
    std::size_t cursor = 0;
};

} // namespace korvum
