#version 330 core
#include "lib/shading.glsl"
#include "lib/noise.glsl"

// A funnel of plasma seen from both sides: rings of light stream along it with `time`,
// brightest at its grazing edges, violet fading to blue.
uniform float time;

in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    float edge = 1.0 - facing(vNormal, vWorld);
    float rings = 0.5 + 0.5 * sin(vModel.z * 3.0 - time * 8.0);
    float swirl = fbm(vec3(atan(vModel.y, vModel.x) * 2.0, vModel.z * 0.6 - time * 1.5, time * 0.3));
    float energy = clamp(0.25 + 0.5 * rings * swirl + 0.6 * edge * edge, 0.0, 1.0);
    vec3 colour = mix(vec3(0.25, 0.35, 1.0), vec3(0.85, 0.45, 1.0), rings) * (0.6 + 1.2 * energy);
    float seen = visibility(vWorld);
    fragColor = vec4(mix(fogcolor.rgb, colour, seen), energy * 0.8 * seen);
}
