#version 330 core
#include "lib/shading.glsl"
#include "lib/noise.glsl"

// A ball of fire: white-hot where it faces the eye, orange to red at its edge, boiling with
// noise; `time` is its age in seconds: it cools and fades as it grows old. Its outer smoke
// catches the main light.
uniform float time;

in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    float heat = facing(vNormal, vWorld);
    float boil = fbm(vModel * 250.0 + vec3(0.0, time * 3.0, time * 1.7));
    float core = clamp(heat * heat * (0.7 + 0.6 * boil), 0.0, 1.0);
    float cooling = exp(-1.2 * time);
    vec3 ember = vec3(0.55, 0.08, 0.02);
    vec3 flame = vec3(1.0, 0.5, 0.12);
    vec3 white = vec3(1.0, 0.95, 0.8);
    vec3 fire = mix(ember, flame, smoothstep(0.0, 0.5, core));
    fire = mix(fire, white, smoothstep(0.5, 1.0, core) * cooling);
    vec3 smoke = lit(vec3(0.22, 0.2, 0.19), vNormal, vWorld, 1.0, 0.0);
    vec3 colour = mix(smoke, fire * 1.6, clamp(cooling * 1.4 * (0.4 + core), 0.0, 1.0));
    float alpha = clamp((0.25 + 0.75 * core) * (1.0 - smoothstep(0.6, 2.5, time)), 0.0, 1.0);
    float seen = visibility(vWorld);
    fragColor = vec4(mix(fogcolor.rgb, colour, seen), alpha * seen);
}
