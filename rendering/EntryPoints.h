#pragma once

namespace korvum {

// Every OpenGL entry point the engine uses, looked up in the current context in the order
// of the graphics start-up (BaseGL, Shader, ShaderProgram, OpenGLError, GLBaseStructure,
// ShaderProgramManagerBase, TextureManager).
class EntryPoints {
public:
    // False at the first group the context does not offer.
    static bool load();
};

} // namespace korvum
