#include "rendering/OpenGLError.h"

#include "foundation/Log.h"
#include "rendering/GLEntryPoint.h"

#include <string>

using korvum::Log;

namespace {

PFNGLGETSHADERINFOLOGPROC pglGetShaderInfoLog = nullptr;
PFNGLGETPROGRAMINFOLOGPROC pglGetProgramInfoLog = nullptr;

// The driver's log ends with a line break of its own; the message adds its line end.
std::string withoutTrailingLineBreaks(const char* log) {
    std::string text(log);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace

bool OpenGLError::init() {
    pglGetShaderInfoLog = nullptr;
    pglGetProgramInfoLog = nullptr;
    return lookUpEntryPoint(pglGetShaderInfoLog, "glGetShaderInfoLog") &&
           lookUpEntryPoint(pglGetProgramInfoLog, "glGetProgramInfoLog");
}

void OpenGLError::dump() const {
    char log[logCapacity];
    if (program != 0) {
        log[0] = '\0';
        pglGetProgramInfoLog(program, logCapacity, nullptr, log);
        log[logCapacity - 1] = '\0';
        Log() << "[ERROR] OPENGL ERROR type Program: " << withoutTrailingLineBreaks(log);
    }
    if (shader != 0) {
        log[0] = '\0';
        pglGetShaderInfoLog(shader, logCapacity, nullptr, log);
        log[logCapacity - 1] = '\0';
        Log() << "[ERROR] OPENGL ERROR type shader: " << withoutTrailingLineBreaks(log);
    }
}
