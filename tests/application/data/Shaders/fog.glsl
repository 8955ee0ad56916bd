uniform vec4 fogcolor;
uniform float fogstart;
uniform float fogend;

vec4 applyFog(vec4 color, float distance) {
    float amount = clamp((distance - fogstart) / max(fogend - fogstart, 0.0001), 0.0, 1.0);
    return vec4(mix(color.rgb, fogcolor.rgb, amount), color.a);
}
