#include "definition/BaseParserElement.h"

#include "definition/Token.h"
#include "foundation/Log.h"

#include <charconv>
#include <system_error>
#include <type_traits>

namespace korvum {

namespace {

// Formatted numeric input skips these before a number.
bool isNumberSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(const std::string& text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

// Finds the longest number at the start of text (after blanks): [begin, end) is the part
// to convert, without a leading "+" (from_chars accepts only "-"). False if there is none.
bool scanNumber(const std::string& text, bool withFraction, std::size_t& begin, std::size_t& end) {
    std::size_t i = 0;
    while (i < text.size() && isNumberSpace(text[i])) {
        ++i;
    }
    begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '+') {
            begin = i + 1;
        }
        ++i;
    }
    std::size_t digitsStart = i;
    i = skipDigits(text, i);
    std::size_t digitCount = i - digitsStart;
    if (withFraction && i < text.size() && text[i] == '.') {
        std::size_t fractionStart = i + 1;
        i = skipDigits(text, fractionStart);
        digitCount += i - fractionStart;
    }
    if (digitCount == 0) {
        return false;
    }
    if (withFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        std::size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent) {
            i = exponentEnd;
        }
    }
    end = i;
    return true;
}

// Locale-independent conversion of the number that starts text; out = 0 on failure.
template <typename Number> bool convertNumber(const std::string& text, Number& out) {
    constexpr bool withFraction = std::is_floating_point_v<Number>;
    std::size_t begin = 0;
    std::size_t end = 0;
    if (scanNumber(text, withFraction, begin, end)) {
        Number number{};
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        std::from_chars_result result{};
        if constexpr (withFraction) {
            result = std::from_chars(first, last, number, std::chars_format::general);
        } else {
            result = std::from_chars(first, last, number);
        }
        if (result.ec == std::errc() && result.ptr == last) {
            out = number;
            return true;
        }
    }
    out = 0;
    return false;
}

// The converted value of a found attribute; nothing when it is missing or does not convert.
template <typename Number> std::optional<Number> findNumber(const Token* found) {
    Number number{};
    if (found == nullptr || !convertNumber(found->value, number)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

BaseParserElement::BaseParserElement() = default;

BaseParserElement::~BaseParserElement() = default;

void BaseParserElement::dump() {
    Log() << "<" << name << ">" << value;
    for (const auto& attribute : attributes) {
        attribute->dump();
    }
    Log() << "</" << name << ">";
}

void BaseParserElement::startAttributes() {
    cursor = 0;
}

Token* BaseParserElement::getNextAttribute(const std::string& attributeName) {
    while (cursor < attributes.size()) {
        Token* attribute = attributes[cursor++].get();
        if (attribute->name == attributeName) {
            return attribute;
        }
    }
    return nullptr;
}

const std::string* BaseParserElement::getNextAttributeValue(const std::string& attributeName) {
    Token* attribute = getNextAttribute(attributeName);
    return attribute != nullptr ? &attribute->value : nullptr;
}

bool BaseParserElement::getNextAttributeValueString(const std::string& attributeName, std::string& out) {
    const std::string* found = getNextAttributeValue(attributeName);
    if (found == nullptr) {
        return false;
    }
    out = *found;
    return true;
}

Token* BaseParserElement::find(const std::string& attributeName) const {
    for (const std::unique_ptr<Token>& attribute : attributes) {
        if (attribute->name == attributeName) {
            return attribute.get();
        }
    }
    return nullptr;
}

std::optional<std::string> BaseParserElement::findString(const std::string& attributeName) const {
    const Token* found = find(attributeName);
    return found != nullptr ? std::optional<std::string>(found->value) : std::nullopt;
}

std::optional<int32_t> BaseParserElement::findInt(const std::string& attributeName) const {
    return findNumber<int32_t>(find(attributeName));
}

std::optional<float> BaseParserElement::findFloat(const std::string& attributeName) const {
    return findNumber<float>(find(attributeName));
}

std::optional<double> BaseParserElement::findDouble(const std::string& attributeName) const {
    return findNumber<double>(find(attributeName));
}

std::string BaseParserElement::readString(const std::string& attributeName,
                                          const std::string& fallback) const {
    return findString(attributeName).value_or(fallback);
}

int32_t BaseParserElement::readInt(const std::string& attributeName, int32_t fallback) const {
    return findInt(attributeName).value_or(fallback);
}

float BaseParserElement::readFloat(const std::string& attributeName, float fallback) const {
    return findFloat(attributeName).value_or(fallback);
}

bool BaseParserElement::getNextAttributeValueInt(const std::string& attributeName, int32_t& out) {
    const std::string* found = getNextAttributeValue(attributeName);
    return found != nullptr && convertNumber(*found, out);
}

bool BaseParserElement::getNextAttributeValueFloat(const std::string& attributeName, float& out) {
    const std::string* found = getNextAttributeValue(attributeName);
    return found != nullptr && convertNumber(*found, out);
}

bool BaseParserElement::getNextAttributeValueDouble(const std::string& attributeName, double& out) {
    const std::string* found = getNextAttributeValue(attributeName);
    return found != nullptr && convertNumber(*found, out);
}

void BaseParserElement::releaseAttributes() {
    attributes.clear();
    cursor = 0;
}

} // namespace korvum
