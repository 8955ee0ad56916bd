#pragma once

// A private X server (Xvfb) for one test: programs started on it see only the test's own
// windows, so keyboard focus and pointer moves cannot be taken by tests running in parallel.
// The server picks a free display number itself and ends with the object. A held key
// repeats only after 20 seconds, so a test makes every key event itself.
//
//     XvfbDisplay display;
//     ASSERT_TRUE(display.isReady());
//     ChildProcess game({"Vortall"}, {.environment = display.environment()});

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"

class XvfbDisplay {
public:
    explicit XvfbDisplay(int width = 1920, int height = 1080) {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return;
        }
        ChildProcess::Options options;
        options.descriptor3 = pipeEnds[1];
        options.outputFile = "/dev/null";
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp", "-noreset", "-ardelay", "20000"},
            options);
        ::close(pipeEnds[1]);
        // Xvfb writes its display number, then a line end, once it accepts clients.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd readable{pipeEnds[0], POLLIN, 0};
            if (poll(&readable, 1, 100) <= 0) {
                continue;
            }
            char chunk[16];
            const ssize_t count = ::read(pipeEnds[0], chunk, sizeof chunk);
            if (count <= 0) {
                break;
            }
            number.append(chunk, static_cast<std::size_t>(count));
        }
        ::close(pipeEnds[0]);
        if (number.find('\n') != std::string::npos) {
            name = ":";
            name.append(number, 0, number.find('\n'));
        }
    }

    bool isReady() const { return !name.empty(); }

    // The variables a program needs to draw on this display, in software like the rest of the suite.
    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"DISPLAY", name}, {"LIBGL_ALWAYS_SOFTWARE", "1"}};
    }

    // The same for a whole program that ends by unloading the OpenGL driver (glfwTerminate):
    // what the driver never freed can then no longer be told from the program's own leaks, so
    // a sanitizer build of the program is not leak-checked (the unit tests keep the driver and
    // check).
    std::vector<std::pair<std::string, std::string>> programEnvironment() const {
        std::vector<std::pair<std::string, std::string>> variables = environment();
        const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
        variables.emplace_back("ASAN_OPTIONS",
                               (sanitizerOptions != nullptr ? std::string(sanitizerOptions) + ":" : "") +
                                   "detect_leaks=0");
        return variables;
    }

private:
    std::unique_ptr<ChildProcess> server;
    std::string name;
};
