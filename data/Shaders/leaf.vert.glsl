#version 330 core
#include "lib/vertex.glsl"

uniform float time;

out vec3 vWorld;
out vec3 vNormal;
out vec3 vModel;

// Leaves sway gently; the motion grows with the distance from the stem at the origin.
void main()
{
    float reach = length(in_Position);
    vec3 sway = vec3(sin(time * 1.7 + in_Position.y * 2.0), 0.0, cos(time * 1.3 + in_Position.x * 2.0))
        * 0.03 * reach;
    vec4 world = refObject * vec4(in_Position + sway, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(refObject) * in_Normal;
    vModel = in_Position;
    gl_Position = projection * modelview * world;
}
