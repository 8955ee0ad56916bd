#version 330 core
#include "lib/shading.glsl"
#include "lib/noise.glsl"

// Dusty regolith: grey-brown patches, fine grain and dull light.
in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    vec3 p = vModel * 0.4;
    float patches = fbm(p * 0.7);
    vec3 grey = vec3(0.42, 0.41, 0.40);
    vec3 brown = vec3(0.40, 0.31, 0.23);
    vec3 albedo = mix(grey, brown, smoothstep(0.3, 0.7, patches));
    albedo *= 0.7 + 0.45 * fbmFine(p * 8.0);
    albedo *= 0.85 + 0.15 * valueNoise(vModel * 12.0);
    vec3 colour = lit(albedo, vNormal, vWorld, 2.0, 0.12);
    fragColor = vec4(fogged(colour, vWorld), 1.0);
}
