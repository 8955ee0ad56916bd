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
    // Flat wood colour; the other inputs keep the standard interface active.
    float unused = (fogstart + fogend + phong.x + fogcolor.x + length(normal) + uv.x) * 0.0;
    color = vec4(0.8, 0.5, 0.2, 1.0) + vec4(unused) + texture(textureSampler, uv) * 0.0;
}
