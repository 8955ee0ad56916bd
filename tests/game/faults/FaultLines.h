#pragma once

// What a game started on damaged data printed: the console's lines (before the log opens)
// followed by every log's lines, and the search for expected lines in order.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/endtoend/GameInstallation.h"

namespace faults {

inline std::vector<std::string> consoleAndLogLines(const endtoend::GameInstallation& game) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines = endtoend::linesOf(game.consoleText());
    // The log is in the data directory, or next to the executable when path.def names none.
    for (const fs::path& directory : {game.data(), game.bin()}) {
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (entry.path().extension() == ".log") {
                const std::vector<std::string> log = endtoend::linesOf(endtoend::readFile(entry.path()));
                lines.insert(lines.end(), log.begin(), log.end());
            }
        }
    }
    return lines;
}

// The expected lines found in this order, each a pattern of endtoend::matchesPattern in which
// "<data>" and "<bin>" stand for the game's data and executable directories (with their
// trailing '/'); the first one missing otherwise, empty when all are there.
inline std::string firstMissingLine(const std::vector<std::string>& lines,
                                    const std::vector<std::string>& expected,
                                    const endtoend::GameInstallation& game) {
    const std::pair<std::string, std::string> places[] = {{"<data>", game.data().string() + "/"},
                                                          {"<bin>", game.bin().string() + "/"}};
    std::size_t at = 0;
    for (std::string wanted : expected) {
        for (const auto& [placeholder, directory] : places) {
            for (std::size_t p = wanted.find(placeholder); p != std::string::npos;
                 p = wanted.find(placeholder)) {
                wanted.replace(p, placeholder.size(), directory);
            }
        }
        while (at < lines.size() && !endtoend::matchesPattern(lines[at], wanted)) {
            ++at;
        }
        if (at == lines.size()) {
            return wanted;
        }
        ++at;
    }
    return {};
}

} // namespace faults
