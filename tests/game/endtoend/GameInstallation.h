#pragma once

// One installation of the real game in a temporary directory, as a player would have it:
//
//     <root>/bin/Vortall     a copy of the built executable (a link would lead the program back
//                            to the build directory, which it finds from its own file)
//     <root>/bin/path.def    <Absolute><root>/data/</Absolute>
//     <root>/data/           links to every shipped file (so one can be removed or replaced
//                            without touching the shipped data) and the test's config.def
//
// The game writes its dated log into data/; its console (the lines before the log opens)
// goes to <root>/console.txt.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbDisplay.h"

namespace endtoend {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

using ::waitUntil;

// Whether the text matches the pattern, in which '*' stands for any run of characters and
// '#' for one digit; every other character stands for itself.
inline bool matchesPattern(const std::string& text, const std::string& pattern, std::size_t t = 0,
                           std::size_t p = 0) {
    for (; p < pattern.size(); ++p, ++t) {
        if (pattern[p] == '*') {
            for (std::size_t rest = t; rest <= text.size(); ++rest) {
                if (matchesPattern(text, pattern, rest, p + 1)) {
                    return true;
                }
            }
            return false;
        }
        const bool digit = pattern[p] == '#' && t < text.size() && text[t] >= '0' && text[t] <= '9';
        if (t >= text.size() || (!digit && text[t] != pattern[p])) {
            return false;
        }
    }
    return t == text.size();
}

// A small window keeps software rendering fast; two of them fit side by side on the display.
// A far distance below the default 300 also leaves the farther asteroids undrawn.
inline std::string smallView(int farDistance = 300) {
    return "<View>\n  <Width>640</Width>\n  <Height>360</Height>\n  <End>" + std::to_string(farDistance) +
           "</End>\n</View>\n";
}

class GameInstallation {
public:
    explicit GameInstallation(const std::string& name) : root("vortall_" + name) {
        fs::create_directories(bin());
        fs::copy_file(VORTALL_EXECUTABLE, executable());
        writeFile(bin() / "path.def", "<Absolute>" + data().string() + "/</Absolute>");
        linkShippedData(fs::path(VORTALL_SOURCE_DIR) / "data", data());
    }

    fs::path bin() const { return root.path() / "bin"; }
    fs::path data() const { return root.path() / "data"; }
    fs::path executable() const { return bin() / "Vortall"; }
    fs::path consoleFile() const { return root.path() / "console.txt"; }

    void configure(const std::string& text) const { writeData("config.def", text); }
    // Replaces the file of the data directory (a link to the shipped one) by these bytes.
    void writeData(const fs::path& relativeName, const std::string& text) const {
        fs::remove(data() / relativeName);
        writeFile(data() / relativeName, text);
    }
    void removeData(const fs::path& relativeName) const { fs::remove(data() / relativeName); }

    // The launcher's words go before the executable (for example to run it in a network namespace),
    // the arguments after it (its command line).
    std::unique_ptr<ChildProcess> start(const XvfbDisplay& display, std::vector<std::string> launcher = {},
                                        const std::vector<std::string>& arguments = {}) const {
        ChildProcess::Options options;
        options.environment = display.programEnvironment();
        options.outputFile = consoleFile();
        options.workingDirectory = root.path();
        launcher.push_back(executable().string());
        launcher.insert(launcher.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(launcher, options);
    }

    std::string consoleText() const { return readFile(consoleFile()); }

    // The logs the game wrote into its data directory.
    std::vector<fs::path> logFiles() const {
        std::vector<fs::path> logs;
        for (const auto& entry : fs::directory_iterator(data())) {
            if (entry.path().extension() == ".log") {
                logs.push_back(entry.path());
            }
        }
        std::sort(logs.begin(), logs.end());
        return logs;
    }
    // The lines of the first log; none before it exists.
    std::vector<std::string> logLines() const {
        const std::vector<fs::path> logs = logFiles();
        return logs.empty() ? std::vector<std::string>() : linesOf(readFile(logs.front()));
    }
    std::vector<std::string> logLinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> kept;
        for (const std::string& line : logLines()) {
            if (startsWith(line, prefix)) {
                kept.push_back(line);
            }
        }
        return kept;
    }
    std::size_t countLogLines(const std::string& prefix) const { return logLinesStartingWith(prefix).size(); }
    bool waitForLogLine(const std::string& prefix, std::chrono::milliseconds timeout = 60s,
                        std::size_t count = 1) const {
        return waitUntil([&] { return countLogLines(prefix) >= count; }, timeout);
    }

    // What a failing test shows: the console and the end of the log.
    std::string describe() const {
        const std::vector<std::string> log = logLines();
        std::string text = "console:\n" + consoleText() + "log (last lines):\n";
        for (std::size_t i = log.size() > 40 ? log.size() - 40 : 0; i < log.size(); ++i) {
            text += log[i] + "\n";
        }
        return text;
    }

private:
    static void writeFile(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Directories are made, files are linked; the shipped configuration, logs, examples and
    // hidden files stay out.
    static void linkShippedData(const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) {
            const fs::path name = entry.path().filename();
            if (name == "examples" || name == "config.def" || entry.path().extension() == ".log" ||
                startsWith(name.string(), ".")) {
                continue;
            }
            if (entry.is_directory()) {
                linkShippedData(entry.path(), to / name);
            } else {
                fs::create_symlink(fs::canonical(entry.path()), to / name);
            }
        }
    }

    TemporaryDirectory root;
};

} // namespace endtoend
