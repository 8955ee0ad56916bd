#version 330 core
#include "lib/shading.glsl"

// Glyphs from the font image: its alpha is the coverage; the ink is a pale blue-white that
// fades into the fog like everything else.
uniform sampler2D textureSampler;

in vec3 vWorld;
in vec2 vUV;

void main()
{
    float coverage = texture(textureSampler, vUV).a;
    float seen = visibility(vWorld);
    vec3 ink = vec3(0.85, 0.95, 1.0);
    fragColor = vec4(mix(fogcolor.rgb, ink, seen), coverage * seen);
}
