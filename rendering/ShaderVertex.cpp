#include "rendering/ShaderVertex.h"

ShaderVertex::ShaderVertex() : Shader(stageVertex) {}

ShaderVertex::ShaderVertex(const std::string& source) : Shader(stageVertex) {
    setSource(source);
}

ShaderVertex::~ShaderVertex() = default;
