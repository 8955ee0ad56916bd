#include "rendering/ShaderFragment.h"

ShaderFragment::ShaderFragment() : Shader(stageFragment) {}

ShaderFragment::ShaderFragment(const std::string& source) : Shader(stageFragment) {
    setSource(source);
}

ShaderFragment::~ShaderFragment() = default;
