#version 330 core

in vec4 in_Position;
in vec4 in_Normal;
in vec2 in_UV;

uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
uniform vec3 light;
uniform vec3 camera;
uniform float time;

out vec2 uv;
out float lighting;
out float distanceToCamera;

void main() {
    vec4 world = refObject * vec4(in_Position.xyz, 1.0);
    gl_Position = projection * modelview * world;
    vec3 normal = normalize(mat3(refObject) * in_Normal.xyz);
    lighting = max(dot(normal, -normalize(light)), 0.0);
    uv = in_UV + vec2(time, 0.0);
    distanceToCamera = length(world.xyz - camera);
}
