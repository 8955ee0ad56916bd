#version 330 core
#include "lib/shading.glsl"

// Painted metal from the texture, with a tight highlight. The texture's alpha is a glow
// mask: where it is low (engines, cockpit lights) the colour shines by itself.
uniform sampler2D textureSampler;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;

void main()
{
    vec4 texel = texture(textureSampler, vUV);
    vec3 colour = lit(texel.rgb, vNormal, vWorld, 24.0, 0.9);
    colour += texel.rgb * (1.0 - texel.a) * 1.2;
    fragColor = vec4(fogged(colour, vWorld), 1.0);
}
