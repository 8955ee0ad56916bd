#version 330 core
#include "lib/vertex.glsl"

// World position and normal for lighting and fog, model position for procedural detail.
out vec3 vWorld;
out vec3 vNormal;
out vec3 vModel;

void main()
{
    vec4 world = refObject * vec4(in_Position, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(refObject) * in_Normal;
    vModel = in_Position;
    gl_Position = projection * modelview * world;
}
