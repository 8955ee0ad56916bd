#version 330 core
#include "lib/shading.glsl"
#include "lib/noise.glsl"

// Layered stone: warm bands that wander through the body like the grain of wood, with
// speckles and a rough, broad sheen. The default surface of untextured models.
in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    vec3 p = vModel * 0.35;
    float warp = fbm(p * 0.8);
    float bands = 0.5 + 0.5 * sin(p.y * 5.0 + warp * 6.0);
    vec3 pale = vec3(0.56, 0.47, 0.38);
    vec3 dark = vec3(0.30, 0.24, 0.20);
    vec3 albedo = mix(dark, pale, smoothstep(0.15, 0.85, bands));
    albedo *= 0.8 + 0.35 * fbmFine(p * 6.0);
    float speck = step(0.86, valueNoise(vModel * 9.0));
    albedo = mix(albedo, vec3(0.72, 0.67, 0.6), speck * 0.35);
    vec3 colour = lit(albedo, vNormal, vWorld, 4.0, 0.25);
    fragColor = vec4(fogged(colour, vWorld), 1.0);
}
