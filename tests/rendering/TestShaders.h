#pragma once

#include "rendering/ShaderFragment.h"
#include "rendering/ShaderProgramBase.h"
#include "rendering/ShaderVertex.h"

#include <memory>
#include <string>
#include <vector>

// GLSL sources for the rendering tests, all written against the engine's standard interface.
namespace testshaders {

// Reads every attribute and every uniform of the standard interface.
inline const std::string fullVertex = R"(#version 330 core
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_UV;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
uniform vec3 light;
uniform float time;
uniform vec3 camera;
out vec3 normal;
out vec2 uv;
out float depth;
void main()
{
    vec4 p = modelview * refObject * vec4(in_Position, 1.0);
    normal = mat3(refObject) * in_Normal + light;
    uv = in_UV;
    depth = length(p.xyz - camera) + time;
    gl_Position = projection * p;
}
)";

inline const std::string fullFragment = R"(#version 330 core
in vec3 normal;
in vec2 uv;
in float depth;
uniform sampler2D textureSampler;
uniform vec4 phong;
uniform vec4 fogcolor;
uniform float fogstart;
uniform float fogend;
out vec4 color;
void main()
{
    float f = clamp((depth - fogstart) / (fogend - fogstart), 0.0, 1.0);
    color = mix(texture(textureSampler, uv) * phong * length(normal), fogcolor, f);
}
)";

// Positions through the three matrices, nothing else.
inline const std::string matricesVertex = R"(#version 330 core
in vec3 in_Position;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
void main()
{
    gl_Position = projection * modelview * refObject * vec4(in_Position, 1.0);
}
)";

inline const std::string whiteFragment = R"(#version 330 core
out vec4 color;
void main()
{
    color = vec4(1.0);
}
)";

// Positions through the matrices, texture coordinates passed on; the fragment shows the texture.
inline const std::string texturedVertex = R"(#version 330 core
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_UV;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
out vec2 uv;
void main()
{
    uv = in_UV + 0.0 * in_Normal.xy;
    gl_Position = projection * modelview * refObject * vec4(in_Position, 1.0);
}
)";

inline const std::string texturedFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D textureSampler;
out vec4 color;
void main()
{
    color = texture(textureSampler, uv);
}
)";

// A ShaderProgramBase with two owned shaders holding the given sources (not made yet).
inline std::unique_ptr<ShaderProgramBase> program(const std::string& vertex, const std::string& fragment) {
    auto made = std::make_unique<ShaderProgramBase>();
    made->setVertexOwned(new ShaderVertex());
    made->setFragmentOwned(new ShaderFragment());
    made->getVertex()->getSource() = vertex;
    made->getFragment()->getSource() = fragment;
    return made;
}

// The lines of a text, without their line feeds.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            result.push_back(text.substr(start));
            break;
        }
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

} // namespace testshaders
