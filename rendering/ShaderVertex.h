#pragma once

#include "rendering/Shader.h"

class ShaderVertex : public Shader {
public:
    static constexpr std::uint32_t stageVertex = 35633; // GL_VERTEX_SHADER

    ShaderVertex();
    explicit ShaderVertex(const std::string& source);
    ~ShaderVertex() override;
};
