#version 330 core
#include "lib/vertex.glsl"

// Text quads are flat and unlit: only their place and glyph coordinates matter.
out vec3 vWorld;
out vec2 vUV;

void main()
{
    vec4 world = refObject * vec4(in_Position, 1.0);
    vWorld = world.xyz;
    vUV = in_UV;
    gl_Position = projection * modelview * world;
}
