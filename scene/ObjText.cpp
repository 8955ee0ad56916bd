#include "scene/ObjText.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace korvum {

namespace {

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space and a plus sign, which the standard conversions do not take.
std::string_view trimNumberStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhite(text[i])) {
        ++i;
    }
    if (i < text.size() && text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-') {
        ++i;
    }
    return text.substr(i);
}

} // namespace

float ObjText::toFloat(std::string_view text) {
    // The usual coordinate: an optional minus, at most fifteen digits with a decimal point among
    // them, nothing else. The significand and the power of ten are then exact doubles, and their
    // correctly rounded quotient q is within half a double step of the value of the text; rounding
    // q to float gives the float of the text (the library's) unless q lies exactly on the middle
    // between two floats, the one case left to the library. (To be safe, the doubles next to such
    // a middle are left to it as well.)
    constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    uint64_t significand = 0;
    int digits = 0;
    int decimals = -1; // no point yet
    for (; i < text.size() && digits <= 15; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            significand = significand * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
            decimals += decimals >= 0 ? 1 : 0;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (i == text.size() && digits > 0 && digits <= 15) {
        const double quotient = static_cast<double>(significand) /
                                powersOfTen[decimals < 0 ? 0 : static_cast<std::size_t>(decimals)];
        // The 29 bits of a double's significand below a float's; the middle between two floats.
        constexpr uint64_t below = (uint64_t{1} << 29) - 1;
        constexpr uint64_t middle = uint64_t{1} << 28;
        const uint64_t rest = std::bit_cast<uint64_t>(quotient) & below;
        if (rest + 1 < middle || rest > middle + 1) {
            const auto magnitude = static_cast<float>(quotient);
            return text[0] == '-' ? -magnitude : magnitude;
        }
    }
    text = trimNumberStart(text);
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0.0f;
}

int ObjText::toInt(std::string_view text) {
    // The usual index: up to nine digits (which cannot overflow) and nothing else.
    if (!text.empty() && text.size() <= 9) {
        int value = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        if (i == text.size()) {
            return value;
        }
    }
    text = trimNumberStart(text);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

bool ObjText::readPoint(std::string_view line, std::size_t keywordEnd, Vector4D& point) {
    if (keywordEnd >= line.size()) {
        return false;
    }
    const std::size_t first = keywordEnd + 1;
    const std::size_t second = line.find(' ', first);
    if (second == std::string_view::npos) {
        return false;
    }
    const float x = toFloat(line.substr(first, second - first));
    const std::size_t third = line.find(' ', second + 1);
    float y = 0.0f;
    float z = 0.0f;
    if (third == std::string_view::npos) {
        y = toFloat(line.substr(second + 1));
    } else {
        y = toFloat(line.substr(second + 1, third - second - 1));
        z = toFloat(line.substr(third + 1));
    }
    point = Vector4D(x, y, z, 1.0f);
    return true;
}

ObjText::CornerResult ObjText::readCorner(std::string_view line, std::size_t& position, Corner& corner) {
    while (position < line.size() && line[position] == ' ') {
        ++position;
    }
    if (position >= line.size()) {
        return CornerResult::End;
    }
    const std::size_t start = position;
    // The usual corner: a position index of up to nine digits, read on the way to the blank.
    int value = 0;
    for (; position < line.size() && position - start < 9 && line[position] >= '0' && line[position] <= '9';
         ++position) {
        value = value * 10 + (line[position] - '0');
    }
    if (position > start && (position == line.size() || line[position] == ' ')) {
        corner = Corner();
        corner.position = value;
        return CornerResult::Read;
    }
    position = start;
    // Otherwise one pass to the next blank, noting the first two slashes on the way.
    std::size_t slash = std::string_view::npos;
    std::size_t secondSlash = std::string_view::npos;
    for (; position < line.size() && line[position] != ' '; ++position) {
        if (line[position] == '/' && secondSlash == std::string_view::npos) {
            (slash == std::string_view::npos ? slash : secondSlash) = position - start;
        }
    }
    const std::string_view text = line.substr(start, position - start);
    corner = Corner();
    if (slash == std::string_view::npos) {
        corner.position = toInt(text);
        return CornerResult::Read;
    }
    if (secondSlash == std::string_view::npos) {
        return CornerResult::Malformed;
    }
    corner.position = toInt(text.substr(0, slash));
    if (secondSlash > slash + 1) {
        corner.uv = toInt(text.substr(slash + 1, secondSlash - slash - 1));
    }
    corner.normal = toInt(text.substr(secondSlash + 1));
    return CornerResult::Read;
}

std::string_view ObjText::wordAfter(std::string_view line, std::size_t keywordEnd) {
    if (keywordEnd >= line.size()) {
        return {};
    }
    const std::size_t start = keywordEnd + 1;
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) {
        end = line.size();
    }
    return line.substr(start, end - start);
}

void ObjText::extractTokens(std::string_view line, std::vector<std::string_view>& tokens) {
    tokens.clear();
    std::size_t start = 0;
    while (start < line.size() && line[start] == ' ') {
        ++start;
    }
    if (start >= line.size()) {
        tokens.emplace_back();
        return;
    }
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) {
            tokens.push_back(line.substr(start));
            return;
        }
        tokens.push_back(line.substr(start, end - start));
        start = end;
        while (start < line.size() && line[start] == ' ') {
            ++start;
        }
    }
    // The line ended with blanks.
    tokens.emplace_back();
}

} // namespace korvum
