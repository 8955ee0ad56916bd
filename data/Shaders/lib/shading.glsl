// Scene-wide lighting and fog, shared by the fragment programs.
//   light     direction the main light shines along (world space)
//   camera    eye position (world space)
//   phong     ambient, diffuse and specular weights, and the base shininess exponent
//   fogcolor  background colour the scene fades into between fogstart and fogend
uniform vec3 light;
uniform vec3 camera;
uniform vec4 phong;
uniform vec4 fogcolor;
uniform float fogstart;
uniform float fogend;

out vec4 fragColor;

// Phong lighting of a surface of colour `albedo`; `gloss` scales the shininess exponent and
// `shine` the specular weight of the material.
vec3 lit(vec3 albedo, vec3 normal, vec3 position, float gloss, float shine)
{
    vec3 n = normalize(normal);
    vec3 towardsLight = -normalize(light);
    vec3 towardsEye = normalize(camera - position);
    float diffuse = max(dot(n, towardsLight), 0.0);
    vec3 reflected = reflect(-towardsLight, n);
    float specular = diffuse > 0.0
        ? pow(max(dot(reflected, towardsEye), 0.0), max(phong.w * gloss, 1.0))
        : 0.0;
    return albedo * (phong.x + phong.y * diffuse) + vec3(phong.z * shine * specular);
}

// Share of the surface's own colour that survives the linear fog (1 near, 0 at fogend).
float visibility(vec3 position)
{
    float range = max(fogend - fogstart, 0.0001);
    return clamp((fogend - distance(position, camera)) / range, 0.0, 1.0);
}

vec3 fogged(vec3 colour, vec3 position)
{
    return mix(fogcolor.rgb, colour, visibility(position));
}

// How squarely the surface faces the eye: 1 head-on, 0 at the silhouette.
float facing(vec3 normal, vec3 position)
{
    return abs(dot(normalize(normal), normalize(camera - position)));
}
