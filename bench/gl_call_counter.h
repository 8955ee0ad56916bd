#pragma once

// Counts the OpenGL calls of the engine in a benchmark executable linked with
// GL_CALL_COUNTER_LINK_OPTIONS (bench/game.cmake): the linker routes the engine's
// glfwGetProcAddress, glDrawElements and glBindTexture through counting forwarders, so the
// engine itself is unchanged. Uploads that repeat the value a program's uniform already
// holds are told apart while inspecting is on.
namespace glcount {

struct Counts {
    long draws = 0;            // glDrawElements
    long uniformUploads = 0;   // glUniform* of every kind
    long repeatedUniforms = 0; // ... that sent the value the uniform already had (when inspecting)
    long programSwitches = 0;  // glUseProgram
    long bufferUploads = 0;    // glBufferData and glBufferSubData
    long long bufferBytes = 0;
    long textureBinds = 0;     // glBindTexture
    long vertexArrayBinds = 0; // glBindVertexArray
};

Counts& counts();
void reset();
void setInspecting(bool on);

} // namespace glcount
