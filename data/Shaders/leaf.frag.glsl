#version 330 core
#include "lib/shading.glsl"
#include "lib/noise.glsl"

// Thin green leaves: both faces lit, light shining through from behind.
in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    vec3 normal = gl_FrontFacing ? vNormal : -vNormal;
    vec3 green = mix(vec3(0.12, 0.35, 0.08), vec3(0.35, 0.55, 0.12), fbm(vModel * 3.0));
    vec3 front = lit(green, normal, vWorld, 4.0, 0.2);
    float through = max(dot(normalize(normal), normalize(light)), 0.0);
    vec3 colour = front + green * through * phong.y * 0.5;
    fragColor = vec4(fogged(colour, vWorld), 1.0);
}
