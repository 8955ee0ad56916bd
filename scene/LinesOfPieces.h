#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvum {

// Cuts a text that arrives in pieces into the lines that ObjText::forEachLine finds in the
// whole text (without the end of line and a carriage return before it); a line may run over
// several pieces.
class LinesOfPieces {
public:
    // Calls lineHandler(line) for every line that the piece completes; false as soon as the
    // handler returns false (nothing more should be fed then).
    template <typename Handler> bool feed(std::string_view piece, Handler&& lineHandler) {
        std::size_t start = 0;
        if (!pending.empty()) {
            const std::size_t end = piece.find('\n');
            if (end == std::string_view::npos) {
                pending.append(piece);
                return true;
            }
            pending.append(piece.substr(0, end));
            start = end + 1;
            const bool handled = handle(pending, lineHandler);
            pending.clear();
            if (!handled) {
                return false;
            }
        }
        for (std::size_t end = piece.find('\n', start); end != std::string_view::npos;
             end = piece.find('\n', start)) {
            if (!handle(piece.substr(start, end - start), lineHandler)) {
                return false;
            }
            start = end + 1;
        }
        pending.append(piece.substr(start));
        return true;
    }

    // The last line, when the text does not end with an end of line.
    template <typename Handler> bool finish(Handler&& lineHandler) {
        if (pending.empty()) {
            return true;
        }
        const bool handled = handle(pending, lineHandler);
        pending.clear();
        return handled;
    }

private:
    template <typename Handler> static bool handle(std::string_view line, Handler& lineHandler) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return lineHandler(line);
    }

    std::string pending; // the start of a line that the next piece goes on with
};

} // namespace korvum
