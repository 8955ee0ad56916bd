#include "bench/gl_call_counter.h"

#include <GL/gl.h>
#include <GL/glext.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace glcount {
namespace {

Counts current;
bool inspecting = false;
GLuint programInUse = 0;

// The last value sent to each (program, location).
struct UniformValue {
    std::array<std::uint32_t, 16> words{};
    int size = -1;
};
std::unordered_map<std::uint64_t, UniformValue> sentValues;

void noteUniform(GLint location, const void* values, int words) {
    ++current.uniformUploads;
    if (!inspecting) {
        return;
    }
    const std::uint64_t key =
        (static_cast<std::uint64_t>(programInUse) << 32) | static_cast<std::uint32_t>(location);
    UniformValue& last = sentValues[key];
    const std::size_t bytes = static_cast<std::size_t>(words) * sizeof(std::uint32_t);
    if (last.size == words && std::memcmp(last.words.data(), values, bytes) == 0) {
        ++current.repeatedUniforms;
    }
    last.size = words;
    std::memcpy(last.words.data(), values, bytes);
}

PFNGLUSEPROGRAMPROC realUseProgram = nullptr;
PFNGLUNIFORMMATRIX4FVPROC realUniformMatrix4fv = nullptr;
PFNGLUNIFORM1IPROC realUniform1i = nullptr;
PFNGLUNIFORM1FPROC realUniform1f = nullptr;
PFNGLUNIFORM3FVPROC realUniform3fv = nullptr;
PFNGLUNIFORM4FVPROC realUniform4fv = nullptr;
PFNGLBUFFERDATAPROC realBufferData = nullptr;
PFNGLBUFFERSUBDATAPROC realBufferSubData = nullptr;
PFNGLBINDVERTEXARRAYPROC realBindVertexArray = nullptr;

void APIENTRY countUseProgram(GLuint program) {
    ++current.programSwitches;
    programInUse = program;
    realUseProgram(program);
}

void APIENTRY countUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                    const GLfloat* value) {
    noteUniform(location, value, count == 1 ? 16 : 0);
    realUniformMatrix4fv(location, count, transpose, value);
}

void APIENTRY countUniform1i(GLint location, GLint value) {
    noteUniform(location, &value, 1);
    realUniform1i(location, value);
}

void APIENTRY countUniform1f(GLint location, GLfloat value) {
    noteUniform(location, &value, 1);
    realUniform1f(location, value);
}

void APIENTRY countUniform3fv(GLint location, GLsizei count, const GLfloat* value) {
    noteUniform(location, value, count == 1 ? 3 : 0);
    realUniform3fv(location, count, value);
}

void APIENTRY countUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    noteUniform(location, value, count == 1 ? 4 : 0);
    realUniform4fv(location, count, value);
}

void APIENTRY countBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++current.bufferUploads;
    current.bufferBytes += size;
    realBufferData(target, size, data, usage);
}

void APIENTRY countBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    ++current.bufferUploads;
    current.bufferBytes += size;
    realBufferSubData(target, offset, size, data);
}

void APIENTRY countBindVertexArray(GLuint array) {
    ++current.vertexArrayBinds;
    realBindVertexArray(array);
}

// Replaces the entry point `name` by its forwarder when there is one.
template <typename Function> GLFWglproc forward(GLFWglproc found, Function& real, Function counting) {
    real = reinterpret_cast<Function>(found);
    return found == nullptr ? nullptr : reinterpret_cast<GLFWglproc>(counting);
}

} // namespace

Counts& counts() {
    return current;
}

void reset() {
    current = Counts{};
}

void setInspecting(bool on) {
    inspecting = on;
    sentValues.clear();
}

} // namespace glcount

extern "C" {

GLFWglproc __real_glfwGetProcAddress(const char* name);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glBindTexture(GLenum target, GLuint texture);

GLFWglproc __wrap_glfwGetProcAddress(const char* name) {
    using namespace glcount;
    const GLFWglproc found = __real_glfwGetProcAddress(name);
    const std::string_view n(name);
    if (n == "glUseProgram")
        return forward(found, realUseProgram, &countUseProgram);
    if (n == "glUniformMatrix4fv")
        return forward(found, realUniformMatrix4fv, &countUniformMatrix4fv);
    if (n == "glUniform1i")
        return forward(found, realUniform1i, &countUniform1i);
    if (n == "glUniform1f")
        return forward(found, realUniform1f, &countUniform1f);
    if (n == "glUniform3fv")
        return forward(found, realUniform3fv, &countUniform3fv);
    if (n == "glUniform4fv")
        return forward(found, realUniform4fv, &countUniform4fv);
    if (n == "glBufferData")
        return forward(found, realBufferData, &countBufferData);
    if (n == "glBufferSubData")
        return forward(found, realBufferSubData, &countBufferSubData);
    if (n == "glBindVertexArray")
        return forward(found, realBindVertexArray, &countBindVertexArray);
    return found;
}

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++glcount::counts().draws;
    __real_glDrawElements(mode, count, type, indices);
}

void __wrap_glBindTexture(GLenum target, GLuint texture) {
    ++glcount::counts().textureBinds;
    __real_glBindTexture(target, texture);
}

} // extern "C"
