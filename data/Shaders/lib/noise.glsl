// Value noise over 3D space, for procedural surfaces.
float hash3(vec3 p)
{
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

// hash3 of a lattice corner, regrouped (equal up to rounding) around the parts that the eight
// corners of a cell share: with x, y, z the fractions hash3 takes of the corner's coordinates,
// xy = x + y and sxy = x * (y + 33.33) + y * (x + 33.33), and sz = z * (z + 33.33).
float cornerHash(float xy, float sxy, float z, float sz)
{
    float s = sxy + sz;
    return fract((xy + 2.0 * s) * (z + s));
}

float valueNoise(vec3 p)
{
    vec3 cell = floor(p);
    vec3 f = fract(p);
    vec3 t = f * f * (3.0 - 2.0 * f);
    vec3 q0 = fract(cell * vec3(0.1031, 0.1030, 0.0973));
    vec3 q1 = fract((cell + 1.0) * vec3(0.1031, 0.1030, 0.0973));
    vec4 x = vec4(q0.x, q1.x, q0.x, q1.x);
    vec4 y = vec4(q0.yy, q1.yy);
    vec4 xy = x + y;
    vec4 sxy = x * (y + 33.33) + y * (x + 33.33);
    vec2 z = vec2(q0.z, q1.z);
    vec2 sz = z * (z + 33.33);
    float a = mix(cornerHash(xy.x, sxy.x, z.x, sz.x), cornerHash(xy.y, sxy.y, z.x, sz.x), t.x);
    float b = mix(cornerHash(xy.z, sxy.z, z.x, sz.x), cornerHash(xy.w, sxy.w, z.x, sz.x), t.x);
    float c = mix(cornerHash(xy.x, sxy.x, z.y, sz.y), cornerHash(xy.y, sxy.y, z.y, sz.y), t.x);
    float d = mix(cornerHash(xy.z, sxy.z, z.y, sz.y), cornerHash(xy.w, sxy.w, z.y, sz.y), t.x);
    return mix(mix(a, b, t.y), mix(c, d, t.y), t.z);
}

// Four octaves, in [0, 1].
float fbm(vec3 p)
{
    float sum = 0.0;
    float amplitude = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * valueNoise(p);
        p = p * 2.03 + vec3(17.1, 3.7, 9.2);
        amplitude *= 0.5;
    }
    return sum / 0.9375;
}

// fbm with its fourth octave at its mean: the same grain without its finest, faintest layer
// (at most 1/30 of the range away from fbm).
float fbmFine(vec3 p)
{
    float sum = 0.0;
    float amplitude = 0.5;
    for (int octave = 0; octave < 3; ++octave) {
        sum += amplitude * valueNoise(p);
        p = p * 2.03 + vec3(17.1, 3.7, 9.2);
        amplitude *= 0.5;
    }
    return (sum + 0.5 * amplitude) / 0.9375;
}
