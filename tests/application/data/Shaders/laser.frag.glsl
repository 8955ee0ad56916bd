#version 330 core

in vec2 uv;
in float lighting;
in float distanceToCamera;

uniform sampler2D textureSampler;
uniform vec4 phong;

out vec4 fragColor;

#include "fog.glsl"

void main() {
    vec4 texel = texture(textureSampler, uv);
    vec3 base = vec3(1.0, 0.2, 0.1) + texel.rgb * phong.w * 0.0001;
    fragColor = applyFog(vec4(base * (phong.x + phong.y * lighting + 0.5), 0.5), distanceToCamera);
}
