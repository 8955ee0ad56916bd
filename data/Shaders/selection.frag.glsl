#version 330 core
#include "lib/shading.glsl"

// Highlight of a selected surface: translucent gold, lit, pulsing with `time`.
uniform float time;

in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    float pulse = 0.75 + 0.25 * sin(time * 6.0);
    vec3 gold = vec3(1.0, 0.8, 0.25);
    vec3 colour = lit(gold, vNormal, vWorld, 8.0, 0.6) * pulse + gold * 0.25;
    fragColor = vec4(fogged(colour, vWorld), 0.6);
}
