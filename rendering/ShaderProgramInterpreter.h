#pragma once

#include "definition/Interpreter.h"

#include <memory>
#include <string>
#include <vector>

class Shader;
class ShaderProgram;

namespace korvum {

class Token;

// Reads a shader definition: each top-level "vertex" or "fragment" element names, in its
// "file" leaf, a GLSL file of the shader directory whose text is appended to that shader
// of the program, with its #include directives expanded.
class ShaderProgramInterpreter : public Interpreter {
    KORVUM_CLASS_NAME(ShaderProgramInterpreter)

    bool execute() override;

    bool manageAttributes(const std::vector<std::unique_ptr<Token>>& elements);
    bool loadShader(Shader* shader, const std::string& fileName);

    // Object's verbose flag, copied from the manager, makes loadShader print the expanded
    // source.
    // The program whose shaders are filled; not owned.
    ShaderProgram* program = nullptr;
    // The shader directory.
    std::string path;
};

} // namespace korvum
