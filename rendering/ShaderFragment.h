#pragma once

#include "rendering/Shader.h"

class ShaderFragment : public Shader {
public:
    static constexpr std::uint32_t stageFragment = 35632; // GL_FRAGMENT_SHADER

    ShaderFragment();
    explicit ShaderFragment(const std::string& source);
    ~ShaderFragment() override;
};
