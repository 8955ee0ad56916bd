// Writes the asteroid models "asteroid" and "asteroid2" (OBJ and MTL) into a data directory.
//
// Both are closed rocky bodies without texture coordinates, so the engine loads them as
// indexed shapes and derives their levels of detail. Their relief comes from the engine's
// own value noise (korvum::Random::noise) plus craters, so the output is the same on every run.
//
// Usage: generate_asteroids <output directory>
#include "foundation/Random.h"
#include "foundation/Vector4D.h"
#include "tools/ObjWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Crater {
    Vector4D centre; // unit direction
    float angle;     // angular radius in radians
    float depth;     // relative depth of the bowl
};

struct AsteroidStyle {
    std::string name;
    std::string shader; // program given through #mapmaterial
    float radius;       // mean radius in model units
    Vector4D axes;      // ellipsoid stretch per axis
    int seed;           // noise seed
    float roughness;    // amplitude of the noise relief
    int craterCount;
    float craterAngleMin, craterAngleMax;
    std::uint32_t craterSeed;
};

// Small deterministic generator for crater placement (independent of the C runtime).
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    float next() { // in [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state;
};

Vector4D unit(float x, float y, float z) {
    Vector4D v(x, y, z, 0.0f);
    v.normalize3D();
    return v;
}

std::vector<Crater> makeCraters(const AsteroidStyle& style) {
    Lcg random(style.craterSeed);
    std::vector<Crater> craters;
    for (int i = 0; i < style.craterCount; ++i) {
        // Uniform direction on the sphere.
        const float z = 2.0f * random.next() - 1.0f;
        const float phi = 6.2831853f * random.next();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float size = random.next();
        Crater c;
        c.centre = unit(r * std::cos(phi), r * std::sin(phi), z);
        // Many small craters, few large ones.
        c.angle = style.craterAngleMin + (style.craterAngleMax - style.craterAngleMin) * size * size;
        c.depth = 0.12f + 0.1f * random.next();
        craters.push_back(c);
    }
    return craters;
}

// Fractal value noise over the sphere of directions, in about [-1, 1].
float relief(const Vector4D& direction, int seed) {
    const Vector4D p(direction.x * 100.0f + 1000.0f, direction.y * 100.0f + 1000.0f,
                     direction.z * 100.0f + 1000.0f, 1.0f);
    const std::array<int, 5> cellSizes{64, 32, 16, 8, 4};
    float sum = 0.0f;
    float amplitude = 0.5f;
    for (int size : cellSizes) {
        sum += amplitude * korvum::Random::noise(p, size, seed);
        amplitude *= 0.5f;
    }
    // A ridged octave sharpens the large shapes into rocky edges.
    const float ridge = 1.0f - std::fabs(korvum::Random::noise(p, 40, seed + 1));
    return sum * 1.6f + 0.35f * (ridge - 0.5f);
}

float craterOffset(const Vector4D& direction, const std::vector<Crater>& craters) {
    float offset = 0.0f;
    for (const Crater& c : craters) {
        const float cosine = std::clamp(direction.scal3D(c.centre), -1.0f, 1.0f);
        const float t = std::acos(cosine) / c.angle;
        const float rim = 0.25f * c.depth;
        if (t < 1.0f) {
            offset += c.depth * (t * t - 1.0f) + rim;
        } else if (t < 1.6f) {
            const float s = 1.0f - (t - 1.0f) / 0.6f;
            offset += rim * s * s;
        }
    }
    return offset;
}

Vector4D displace(const Vector4D& direction, const AsteroidStyle& style, const std::vector<Crater>& craters) {
    const float scale =
        1.0f + style.roughness * relief(direction, style.seed) + craterOffset(direction, craters);
    const float r = style.radius * scale;
    return Vector4D(direction.x * r * style.axes.x, direction.y * r * style.axes.y,
                    direction.z * r * style.axes.z, 1.0f);
}

// Unit sphere as an icosahedron subdivided `levels` times.
void makeIcosphere(int levels, std::vector<Vector4D>& points, std::vector<std::array<int, 3>>& faces) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const float base[12][3] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                               {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (const auto& p : base) {
        points.push_back(unit(p[0], p[1], p[2]));
    }
    faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
             {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<int, int>, int> middles;
        auto middle = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end()) {
                return found->second;
            }
            const Vector4D& pa = points[a];
            const Vector4D& pb = points[b];
            points.push_back(unit(pa.x + pb.x, pa.y + pb.y, pa.z + pb.z));
            const int index = static_cast<int>(points.size()) - 1;
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& f : faces) {
            const int ab = middle(f[0], f[1]);
            const int bc = middle(f[1], f[2]);
            const int ca = middle(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces.swap(finer);
    }
}

// Unit sphere as a cube whose faces are n x n grids, pushed out to the sphere.
void makeCubeSphere(int n, std::vector<Vector4D>& points, std::vector<std::array<int, 3>>& faces) {
    std::map<std::tuple<int, int, int>, int> indexOf;
    auto pointAt = [&](int i, int j, int k) {
        const auto key = std::make_tuple(i, j, k);
        auto found = indexOf.find(key);
        if (found != indexOf.end()) {
            return found->second;
        }
        // The tangent warp spreads the points evenly over the sphere.
        auto warp = [n](int c) { return std::tan((2.0f * c / n - 1.0f) * 0.78539816f); };
        points.push_back(unit(warp(i), warp(j), warp(k)));
        const int index = static_cast<int>(points.size()) - 1;
        indexOf.emplace(key, index);
        return index;
    };
    // Each face: a fixed axis at 0 or n, two running axes.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side <= n; side += n) {
            for (int a = 0; a < n; ++a) {
                for (int b = 0; b < n; ++b) {
                    auto corner = [&](int da, int db) {
                        std::array<int, 3> c{};
                        c[axis] = side;
                        c[(axis + 1) % 3] = a + da;
                        c[(axis + 2) % 3] = b + db;
                        return pointAt(c[0], c[1], c[2]);
                    };
                    const int p00 = corner(0, 0), p10 = corner(1, 0);
                    const int p11 = corner(1, 1), p01 = corner(0, 1);
                    if ((a + b) % 2 == 0) {
                        faces.push_back({p00, p10, p11});
                        faces.push_back({p00, p11, p01});
                    } else {
                        faces.push_back({p00, p10, p01});
                        faces.push_back({p10, p11, p01});
                    }
                }
            }
        }
    }
}

// Winds every face counter-clockwise seen from outside the unit sphere.
void orientOutwards(const std::vector<Vector4D>& points, std::vector<std::array<int, 3>>& faces) {
    for (auto& f : faces) {
        const Vector4D& a = points[f[0]];
        const Vector4D& b = points[f[1]];
        const Vector4D& c = points[f[2]];
        const Vector4D normal = (b - a).pvect3D(c - a);
        const Vector4D centre = a + b + c;
        if (normal.scal3D(centre) < 0.0f) {
            std::swap(f[1], f[2]);
        }
    }
}

bool writeAsteroid(const std::string& directory, const AsteroidStyle& style,
                   const std::vector<Vector4D>& sphere, const std::vector<std::array<int, 3>>& faces) {
    const std::vector<Crater> craters = makeCraters(style);
    ObjWriter obj;
    obj.comment("Asteroid \"" + style.name + "\", written by tools/AsteroidGenerator.cpp.");
    // Keep the body centred on its origin: it spins about it.
    obj.comment("shapecenter");
    obj.line("mtllib " + style.name + ".mtl");
    obj.line("o " + style.name);
    obj.line("usemtl rock");
    for (const Vector4D& direction : sphere) {
        obj.vertex(displace(direction, style, craters));
    }
    for (const auto& f : faces) {
        obj.face({f[0] + 1, f[1] + 1, f[2] + 1});
    }

    ObjWriter mtl;
    mtl.comment("Material of \"" + style.name + "\", written by tools/AsteroidGenerator.cpp.");
    mtl.line("newmtl rock");
    mtl.line("Kd 0.55 0.5 0.45");
    mtl.line("#mapmaterial rock " + style.shader);
    return obj.save(directory + style.name + ".obj") && mtl.save(directory + style.name + ".mtl");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string directory = ObjWriter::asDirectory(argv[1]);

    const AsteroidStyle potato{"asteroid", "Soil", 5.0f,  Vector4D(1.3f, 0.85f, 1.0f, 0.0f), 3, 0.22f, 16,
                               0.12f,      0.45f,  20261u};
    const AsteroidStyle lump{"asteroid2", "Wood", 5.2f, Vector4D(1.0f, 1.08f, 0.78f, 0.0f), 11, 0.32f, 28,
                             0.08f,       0.32f,  777u};

    std::vector<Vector4D> ico;
    std::vector<std::array<int, 3>> icoFaces;
    makeIcosphere(4, ico, icoFaces);
    orientOutwards(ico, icoFaces);

    std::vector<Vector4D> cube;
    std::vector<std::array<int, 3>> cubeFaces;
    makeCubeSphere(24, cube, cubeFaces);
    orientOutwards(cube, cubeFaces);

    const bool written =
        writeAsteroid(directory, potato, ico, icoFaces) && writeAsteroid(directory, lump, cube, cubeFaces);
    if (!written) {
        std::fprintf(stderr, "cannot write the asteroids into %s\n", directory.c_str());
        return 1;
    }
    return 0;
}
