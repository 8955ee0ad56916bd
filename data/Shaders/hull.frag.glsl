#version 330 core
#include "lib/shading.glsl"
#include "lib/noise.glsl"

// Painted metal plates: the planes of a grid through the model cut the surface into plates
// with dark seams; each plate has its own shade, and the paint a tight highlight.
in vec3 vWorld;
in vec3 vNormal;
in vec3 vModel;

void main()
{
    vec3 p = vModel * vec3(5.0, 6.0, 3.5);
    vec3 cell = floor(p);
    vec3 inside = fract(p);
    vec3 border = min(inside, 1.0 - inside) / max(fwidth(p), vec3(0.0001));
    float seam = 1.0 - smoothstep(0.3, 1.1, min(border.x, min(border.y, border.z)));
    vec3 paint = vec3(0.7, 0.73, 0.78) * (0.85 + 0.25 * hash3(cell + 7.0));
    paint *= 0.9 + 0.15 * fbmFine(vModel * 6.0);
    vec3 albedo = mix(paint, vec3(0.25, 0.26, 0.3), seam * 0.7);
    vec3 colour = lit(albedo, vNormal, vWorld, 24.0, 0.9 * (1.0 - seam));
    fragColor = vec4(fogged(colour, vWorld), 1.0);
}
