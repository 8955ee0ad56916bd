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
    vec3 base = vec3(0.6, 0.6, 0.6) + texel.rgb * phong.w * 0.0001;
    vec3 shaded = base * (phong.x + phong.y * lighting);
    fragColor = applyFog(vec4(shaded, 1.0), distanceToCamera);
}
