#pragma once

#include <string_view>
#include <vector>

#include "foundation/Vector4D.h"

namespace korvum {

// Text scanning of model and material file lines, kept apart from the loader so that
// the scanning alone can be measured.
class ObjText {
public:
    static constexpr int ABSENT = -1;

    // One face corner: position, texture coordinate and normal index (ABSENT when missing).
    struct Corner {
        int position = ABSENT;
        int uv = ABSENT;
        int normal = ABSENT;
    };

    enum class CornerResult { Read, End, Malformed };

    // Decimal text to float: leading white space skipped, no number gives 0, reading stops
    // at the first character that cannot continue the number.
    static float toFloat(std::string_view text);
    // Decimal text to int with the same rules.
    static int toInt(std::string_view text);

    // The values of a "v", "vn" or "vt" line, after the keyword that ends at keywordEnd
    // (the first blank): values separated by exactly one blank, the last one running to
    // the end of the line, z = 0 when there are only two. False with fewer than two.
    static bool readPoint(std::string_view line, std::size_t keywordEnd, Vector4D& point);

    // Reads the next corner of a face from position on (corners are separated by blanks;
    // the forms are v, v/vt/vn and v//vn); position moves past it.
    static CornerResult readCorner(std::string_view line, std::size_t& position, Corner& corner);

    // The word that follows the keyword ending at keywordEnd, up to the next blank.
    static std::string_view wordAfter(std::string_view line, std::size_t keywordEnd);

    // Material file tokens: cut at blanks, runs of blanks give no empty token in between,
    // a blank at the end of the line gives one empty last token, an empty line one empty
    // token. Tabs do not separate.
    static void extractTokens(std::string_view line, std::vector<std::string_view>& tokens);

    // Calls lineHandler(line) for every line of text, without its end of line and without
    // a carriage return before it; stops early when the handler returns false.
    template <typename Handler> static bool forEachLine(std::string_view text, Handler&& lineHandler) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (!lineHandler(line)) {
                return false;
            }
            start = next;
        }
        return true;
    }
};

} // namespace korvum
