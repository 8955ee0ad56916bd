#version 330 core
#include "lib/shading.glsl"

// A bolt of light: a white core inside a cyan glow, shimmering along its length with its
// age `time`. Drawn blended; it lights itself.
uniform float time;

in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    float core = pow(facing(vNormal, vWorld), 2.5);
    float shimmer = 0.85 + 0.15 * sin(time * 40.0 + vModel.y * 6.0);
    vec3 glow = vec3(0.15, 0.75, 1.0);
    vec3 colour = mix(glow, vec3(0.95, 1.0, 1.0), core) * (1.3 * shimmer);
    float seen = visibility(vWorld);
    fragColor = vec4(mix(fogcolor.rgb, colour, seen), (0.35 + 0.65 * core) * seen);
}
