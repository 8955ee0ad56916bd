#version 330 core
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_UV;
uniform mat4 projection;
uniform mat4 modelview;
uniform mat4 refObject;
uniform vec3 light;
uniform vec3 camera;
uniform float time;
out vec3 normal;
out vec2 uv;
void main() {
    normal = mat3(refObject) * in_Normal;
    uv = in_UV + vec2(time * 0.0);
    gl_Position = projection * modelview * refObject * vec4(in_Position + (light + camera) * 0.0, 1.0);
}
