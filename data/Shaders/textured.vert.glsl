#version 330 core
#include "lib/vertex.glsl"

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;

void main()
{
    vec4 world = refObject * vec4(in_Position, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(refObject) * in_Normal;
    vUV = in_UV;
    gl_Position = projection * modelview * world;
}
