#pragma once

#include <cstdint>

// Prints the information log of a failed program link and/or shader compilation.
class OpenGLError {
public:
    // Loads the log entry points; needs a current context.
    static bool init();

    OpenGLError() = default;

    void setProgram(std::uint32_t name) { program = name; }
    void setShader(std::uint32_t name) { shader = name; }

    // The program's log first, then the shader's; nothing for a field that is 0.
    void dump() const;

    // Capacity of the log buffer, terminating zero included.
    static constexpr int logCapacity = 8192;

private:
    std::uint32_t program = 0;
    std::uint32_t shader = 0;
};
