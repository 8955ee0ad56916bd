#version 330 core
in vec3 normal;
in vec2 uv;
uniform sampler2D textureSampler;
uniform vec4 phong;
uniform vec4 fogcolor;
uniform float fogstart;
uniform float fogend;
out vec4 color;
void main() {
    float unused = (fogstart + fogend + phong.x + fogcolor.x + length(normal)) * 0.0;
    color = texture(textureSampler, uv) + vec4(unused);
}
