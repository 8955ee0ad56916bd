#version 330 core
#include "lib/shading.glsl"

// A textured surface under the main light.
uniform sampler2D textureSampler;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;

void main()
{
    vec4 texel = texture(textureSampler, vUV);
    vec3 colour = lit(texel.rgb, vNormal, vWorld, 8.0, 0.4);
    fragColor = vec4(fogged(colour, vWorld), texel.a);
}
