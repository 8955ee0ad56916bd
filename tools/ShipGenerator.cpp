// Writes the model "spaceship" (spaceship.obj, spaceship.mtl) into a data directory.
//
// A small fighter, nose towards -z and top towards +y (the way a camera looks), centred on
// its origin: a lofted fuselage with a glass canopy, swept wings with cannons at their tips,
// two engine pods with glowing nozzles and a tail fin. It is textured from the atlas "hull"
// (tools/HullAtlas.h) and drawn with the program "Hull".
//
// Usage: generate_spaceship <output directory>
#include "foundation/Vector4D.h"
#include "tools/HullAtlas.h"
#include "tools/ObjWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float pi = 3.14159265f;

struct Corner {
    Vector4D position;
    float u, v;
};

// Triangles with texture coordinates and flat normals, wound counter-clockwise from outside.
class Mesh {
public:
    // `inside` is a point inside the part: the triangle is turned to face away from it.
    void triangle(Corner a, Corner b, Corner c, const Vector4D& inside) {
        Vector4D normal = (b.position - a.position).pvect3D(c.position - a.position);
        const Vector4D centre = (a.position + b.position + c.position) * (1.0f / 3.0f);
        if (normal.scal3D(centre - inside) < 0.0f) {
            std::swap(b, c);
            normal = normal * -1.0f;
        }
        if (normal.norm3D() < 1e-7f) {
            return;  // degenerate
        }
        normal.normalize3D();
        const int n = normalIndex(normal);
        faces_.push_back({Face{positionIndex(a.position), uvIndex(a.u, a.v), n},
                          Face{positionIndex(b.position), uvIndex(b.u, b.v), n},
                          Face{positionIndex(c.position), uvIndex(c.u, c.v), n}});
    }

    void quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, const Vector4D& inside) {
        triangle(a, b, c, inside);
        triangle(a, c, d, inside);
    }

    void write(ObjWriter& obj) const {
        for (const Vector4D& p : positions_) {
            obj.vertex(p);
        }
        for (const auto& uv : uvs_) {
            obj.uv(uv.first, uv.second);
        }
        for (const Vector4D& n : normals_) {
            obj.normal(n);
        }
        for (const auto& f : faces_) {
            obj.line("f " + ObjWriter::corner(f[0].p, f[0].t, f[0].n) + " " +
                     ObjWriter::corner(f[1].p, f[1].t, f[1].n) + " " +
                     ObjWriter::corner(f[2].p, f[2].t, f[2].n));
        }
    }

    std::size_t triangleCount() const { return faces_.size(); }

private:
    struct Face {
        int p, t, n;
    };
    using Key = std::tuple<long, long, long>;

    static long quantise(float value) { return std::lround(value * 10000.0f); }

    template <typename Store, typename Index, typename Value>
    static int indexOf(Store& store, Index& index, const Key& key, const Value& value) {
        auto found = index.find(key);
        if (found != index.end()) {
            return found->second;
        }
        store.push_back(value);
        const int i = static_cast<int>(store.size());  // OBJ indices count from 1
        index.emplace(key, i);
        return i;
    }

    int positionIndex(const Vector4D& p) {
        return indexOf(positions_, positionIndex_, Key{quantise(p.x), quantise(p.y), quantise(p.z)}, p);
    }
    int uvIndex(float u, float v) {
        return indexOf(uvs_, uvIndex_, Key{quantise(u), quantise(v), 0}, std::make_pair(u, v));
    }
    int normalIndex(const Vector4D& n) {
        return indexOf(normals_, normalIndex_, Key{quantise(n.x), quantise(n.y), quantise(n.z)}, n);
    }

    std::vector<Vector4D> positions_, normals_;
    std::vector<std::pair<float, float>> uvs_;
    std::map<Key, int> positionIndex_, uvIndex_, normalIndex_;
    std::vector<std::array<Face, 3>> faces_;
};

Vector4D point(float x, float y, float z) { return Vector4D(x, y, z, 1.0f); }

// A ring of the fuselage: an ellipse of half-width w and half-height h around (0, y, z).
struct Station {
    float z, w, h, y;
};

// Lofts rings of `sides` corners through the stations; the first and last rings are closed
// by fans towards their centres. u runs around the hull, v along it.
void loft(Mesh& mesh, const std::vector<Station>& stations, int sides, const AtlasRegion& skin,
          const AtlasRegion& caps, float startAngle, float sweep) {
    const bool closedRing = sweep >= 2.0f * pi - 1e-4f;
    const int ringCorners = closedRing ? sides : sides + 1;
    auto ring = [&](const Station& s, int k) {
        const float angle = startAngle + sweep * static_cast<float>(k) / sides;
        return point(s.w * std::cos(angle), s.y + s.h * std::sin(angle), s.z);
    };
    const float length = stations.back().z - stations.front().z;
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const Station& s0 = stations[i];
        const Station& s1 = stations[i + 1];
        const Vector4D inside = point(0.0f, (s0.y + s1.y) * 0.5f, (s0.z + s1.z) * 0.5f);
        const float t0 = (s0.z - stations.front().z) / length, t1 = (s1.z - stations.front().z) / length;
        for (int k = 0; k < sides; ++k) {
            const int k1 = closedRing ? (k + 1) % ringCorners : k + 1;
            const float a0 = static_cast<float>(k) / sides, a1 = static_cast<float>(k + 1) / sides;
            mesh.quad({ring(s0, k), skin.u(a0), skin.v(t0)}, {ring(s0, k1), skin.u(a1), skin.v(t0)},
                      {ring(s1, k1), skin.u(a1), skin.v(t1)}, {ring(s1, k), skin.u(a0), skin.v(t1)}, inside);
        }
    }
    // End caps.
    const std::array<const Station*, 2> ends{&stations.front(), &stations.back()};
    for (std::size_t e = 0; e < ends.size(); ++e) {
        const Station& s = *ends[e];
        if (s.w < 1e-4f && s.h < 1e-4f) {
            continue;  // a point: nothing to close
        }
        const Vector4D centre = point(0.0f, s.y, s.z);
        const Vector4D inside = point(0.0f, s.y, s.z + (e == 0 ? 0.3f : -0.3f));
        for (int k = 0; k < sides; ++k) {
            const int k1 = closedRing ? (k + 1) % ringCorners : k + 1;
            const float a0 = startAngle + sweep * static_cast<float>(k) / sides;
            const float a1 = startAngle + sweep * static_cast<float>(k + 1) / sides;
            mesh.triangle({centre, caps.u(0.5f), caps.v(0.5f)},
                          {ring(s, k), caps.u(0.5f + 0.5f * std::cos(a0)), caps.v(0.5f + 0.5f * std::sin(a0))},
                          {ring(s, k1), caps.u(0.5f + 0.5f * std::cos(a1)), caps.v(0.5f + 0.5f * std::sin(a1))},
                          inside);
        }
    }
}

// A cylinder along z from z0 to z1 around (x, y), with its back cap in `back`.
void pod(Mesh& mesh, float x, float y, float z0, float z1, float radius, int sides, const AtlasRegion& skin,
         const AtlasRegion& front, const AtlasRegion& back) {
    auto at = [&](float z, int k, float r) {
        const float angle = 2.0f * pi * static_cast<float>(k) / sides;
        return point(x + r * std::cos(angle), y + r * std::sin(angle), z);
    };
    const Vector4D inside = point(x, y, (z0 + z1) * 0.5f);
    // A tapered front makes the pod read as an engine.
    const float zTaper = z0 + 0.25f * (z1 - z0);
    for (int k = 0; k < sides; ++k) {
        const float a0 = static_cast<float>(k) / sides, a1 = static_cast<float>(k + 1) / sides;
        mesh.quad({at(z0, k, radius * 0.7f), skin.u(a0), skin.v(0.0f)},
                  {at(z0, k + 1, radius * 0.7f), skin.u(a1), skin.v(0.0f)},
                  {at(zTaper, k + 1, radius), skin.u(a1), skin.v(0.25f)},
                  {at(zTaper, k, radius), skin.u(a0), skin.v(0.25f)}, inside);
        mesh.quad({at(zTaper, k, radius), skin.u(a0), skin.v(0.25f)},
                  {at(zTaper, k + 1, radius), skin.u(a1), skin.v(0.25f)},
                  {at(z1, k + 1, radius), skin.u(a1), skin.v(1.0f)},
                  {at(z1, k, radius), skin.u(a0), skin.v(1.0f)}, inside);
        const float c0 = std::cos(2.0f * pi * a0), s0 = std::sin(2.0f * pi * a0);
        const float c1 = std::cos(2.0f * pi * a1), s1 = std::sin(2.0f * pi * a1);
        mesh.triangle({point(x, y, z0), front.u(0.5f), front.v(0.5f)},
                      {at(z0, k, radius * 0.7f), front.u(0.5f + 0.5f * c0), front.v(0.5f + 0.5f * s0)},
                      {at(z0, k + 1, radius * 0.7f), front.u(0.5f + 0.5f * c1), front.v(0.5f + 0.5f * s1)},
                      inside);
        mesh.triangle({point(x, y, z1), back.u(0.5f), back.v(0.5f)},
                      {at(z1, k, radius), back.u(0.5f + 0.5f * c0), back.v(0.5f + 0.5f * s0)},
                      {at(z1, k + 1, radius), back.u(0.5f + 0.5f * c1), back.v(0.5f + 0.5f * s1)}, inside);
    }
}

// A thin slab between two outlines: `top` and `bottom` hold the same number of corners, in
// order around the outline. The faces get the region `skin` from the planform.
void slab(Mesh& mesh, const std::vector<Vector4D>& top, const std::vector<Vector4D>& bottom,
          const AtlasRegion& skin, const AtlasRegion& edge, float uScale, float vScale, bool planformXZ) {
    Vector4D inside(0, 0, 0, 0);
    for (std::size_t i = 0; i < top.size(); ++i) {
        inside += top[i] + bottom[i];
    }
    inside = inside * (1.0f / (2.0f * top.size()));
    inside.w = 1.0f;
    auto corner = [&](const Vector4D& p) {
        // Planar mapping of the outline into the region.
        const float s = planformXZ ? std::fabs(p.x) * uScale : p.y * uScale;
        const float t = p.z * vScale;
        return Corner{p, skin.u(std::fmod(std::fabs(s), 1.0f)), skin.v(std::fmod(std::fabs(t), 1.0f))};
    };
    for (std::size_t i = 1; i + 1 < top.size(); ++i) {
        mesh.triangle(corner(top[0]), corner(top[i]), corner(top[i + 1]), inside);
        mesh.triangle(corner(bottom[0]), corner(bottom[i]), corner(bottom[i + 1]), inside);
    }
    for (std::size_t i = 0; i < top.size(); ++i) {
        const std::size_t j = (i + 1) % top.size();
        mesh.quad({top[i], edge.u(0.0f), edge.v(0.0f)}, {top[j], edge.u(1.0f), edge.v(0.0f)},
                  {bottom[j], edge.u(1.0f), edge.v(1.0f)}, {bottom[i], edge.u(0.0f), edge.v(1.0f)}, inside);
    }
}

// A box from corner (x0, y0, z0) to (x1, y1, z1).
void box(Mesh& mesh, float x0, float y0, float z0, float x1, float y1, float z1, const AtlasRegion& skin) {
    const std::vector<Vector4D> top{point(x0, y1, z0), point(x1, y1, z0), point(x1, y1, z1), point(x0, y1, z1)};
    const std::vector<Vector4D> bottom{point(x0, y0, z0), point(x1, y0, z0), point(x1, y0, z1), point(x0, y0, z1)};
    slab(mesh, top, bottom, skin, skin, 1.0f, 0.5f, true);
}

Mesh buildShip() {
    Mesh mesh;
    using namespace HullAtlas;

    // Fuselage: a pointed nose, a full middle, a squared-off tail.
    loft(mesh,
         {{-2.4f, 0.0f, 0.0f, 0.0f}, {-1.9f, 0.22f, 0.14f, 0.0f}, {-1.2f, 0.4f, 0.28f, 0.02f},
          {-0.3f, 0.5f, 0.36f, 0.04f}, {0.8f, 0.52f, 0.38f, 0.04f}, {1.7f, 0.44f, 0.32f, 0.02f},
          {2.1f, 0.34f, 0.24f, 0.0f}},
         12, plating, darkMetal, 0.0f, 2.0f * pi);

    // Canopy: a glass half-bubble on the fuselage's back.
    loft(mesh,
         {{-1.55f, 0.0f, 0.0f, 0.2f}, {-1.2f, 0.18f, 0.12f, 0.24f}, {-0.7f, 0.24f, 0.2f, 0.28f},
          {-0.1f, 0.22f, 0.17f, 0.3f}, {0.3f, 0.12f, 0.08f, 0.31f}},
         8, canopy, canopy, 0.0f, pi);

    // Swept wings, slightly raised towards their tips.
    for (float side : {-1.0f, 1.0f}) {
        auto wingPoint = [side](float x, float y, float z) { return point(side * x, y, z); };
        const float t = 0.05f;
        const std::vector<Vector4D> top{wingPoint(0.4f, t, -0.3f), wingPoint(2.3f, 0.18f + t, 0.9f),
                                        wingPoint(2.3f, 0.18f + t, 1.45f), wingPoint(0.4f, t, 1.6f)};
        const std::vector<Vector4D> bottom{wingPoint(0.4f, -t, -0.3f), wingPoint(2.3f, 0.18f - t, 0.9f),
                                           wingPoint(2.3f, 0.18f - t, 1.45f), wingPoint(0.4f, -t, 1.6f)};
        slab(mesh, top, bottom, plating, paint, 0.32f, 0.4f, true);

        // Cannon at the wing tip, its muzzle ahead of the wing.
        const float x = side * 2.36f;
        box(mesh, x - 0.07f, 0.1f, -0.7f, x + 0.07f, 0.26f, 1.3f, darkMetal);
        box(mesh, x - 0.09f, 0.08f, 0.6f, x + 0.09f, 0.28f, 1.5f, hazard);

        // Engine pod under the wing root.
        pod(mesh, side * 0.78f, -0.08f, 0.3f, 2.3f, 0.24f, 12, plating, darkMetal, engine);
    }

    // Tail fin.
    {
        const float t = 0.04f;
        const std::vector<Vector4D> right{point(t, 0.3f, 0.7f), point(t, 1.15f, 1.65f), point(t, 1.15f, 2.05f),
                                          point(t, 0.25f, 2.05f)};
        const std::vector<Vector4D> left{point(-t, 0.3f, 0.7f), point(-t, 1.15f, 1.65f),
                                         point(-t, 1.15f, 2.05f), point(-t, 0.25f, 2.05f)};
        slab(mesh, right, left, paint, hazard, 0.9f, 0.5f, false);
    }
    return mesh;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string directory = ObjWriter::asDirectory(argv[1]);
    const Mesh ship = buildShip();

    ObjWriter obj;
    obj.comment("Spaceship, written by tools/ShipGenerator.cpp.");
    // Keep the ship centred on its origin: it stands where the other player's camera is.
    obj.comment("shapecenter");
    obj.line("mtllib spaceship.mtl");
    obj.line("o spaceship");
    obj.line("usemtl hull");
    ship.write(obj);

    ObjWriter mtl;
    mtl.comment("Material of the spaceship, written by tools/ShipGenerator.cpp.");
    mtl.line("newmtl hull");
    mtl.line("Kd 1.0 1.0 1.0");
    // The program first, so that the texture does not give the material the default one.
    mtl.line("#mapmaterial hull Hull");
    mtl.line("map_Kd hull.png");

    if (!obj.save(directory + "spaceship.obj") || !mtl.save(directory + "spaceship.mtl")) {
        std::fprintf(stderr, "cannot write the spaceship into %s\n", directory.c_str());
        return 1;
    }
    return 0;
}
