// Writes the model "spaceship" (spaceship.obj, spaceship.mtl) into a data directory.
//
// A small fighter, nose towards -z and top towards +y (the way a camera looks), centred on
// its origin: a lofted fuselage, swept wings with cannons at their tips, two engine pods and
// a tail fin in painted metal ("Hull"), a glowing cockpit canopy ("Laser") and burning
// nozzles ("Explosion"). It has no texture coordinates: each material becomes an indexed
// shape of its own, so the model loads as a compound with generated levels of detail.
// Indexed shapes share their points and smooth the normals across them, so flat parts are
// cut into fine grids: only the rows along their edges are rounded off.
//
// Usage: generate_spaceship <output directory>
#include "foundation/Vector4D.h"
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

Vector4D point(float x, float y, float z) {
    return Vector4D(x, y, z, 1.0f);
}

Vector4D lerp(const Vector4D& a, const Vector4D& b, float t) {
    return point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

enum Material { hull, canopy, nozzle, materialCount };

// Triangles by material over one shared list of positions, wound counter-clockwise from
// outside.
class Mesh {
public:
    // `inside` is a point inside the part: the triangle is turned to face away from it.
    void triangle(Material material, Vector4D a, Vector4D b, Vector4D c, const Vector4D& inside) {
        Vector4D normal = (b - a).pvect3D(c - a);
        if (normal.norm3D() < 1e-7f) {
            return; // degenerate
        }
        const Vector4D centre = (a + b + c) * (1.0f / 3.0f);
        if (normal.scal3D(centre - inside) < 0.0f) {
            std::swap(b, c);
        }
        faces_[material].push_back({index(a), index(b), index(c)});
    }

    void quad(Material material, const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d,
              const Vector4D& inside) {
        triangle(material, a, b, c, inside);
        triangle(material, a, c, d, inside);
    }

    // The quad a-b-c-d cut into n x m quads.
    void grid(Material material, const Vector4D& a, const Vector4D& b, const Vector4D& c, const Vector4D& d,
              int n, int m, const Vector4D& inside) {
        auto at = [&](int i, int j) {
            const float s = static_cast<float>(i) / n, t = static_cast<float>(j) / m;
            return lerp(lerp(a, b, s), lerp(d, c, s), t);
        };
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < m; ++j) {
                quad(material, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), inside);
            }
        }
    }

    void write(ObjWriter& obj, const std::array<std::string, materialCount>& names) const {
        for (const Vector4D& p : positions_) {
            obj.vertex(p);
        }
        for (int m = 0; m < materialCount; ++m) {
            obj.line("usemtl " + names[m]);
            for (const auto& f : faces_[m]) {
                obj.face({f[0], f[1], f[2]});
            }
        }
    }

private:
    using Key = std::tuple<long, long, long>;

    int index(const Vector4D& p) {
        const Key key{std::lround(p.x * 10000.0f), std::lround(p.y * 10000.0f), std::lround(p.z * 10000.0f)};
        auto found = index_.find(key);
        if (found != index_.end()) {
            return found->second;
        }
        positions_.push_back(p);
        const int i = static_cast<int>(positions_.size()); // OBJ indices count from 1
        index_.emplace(key, i);
        return i;
    }

    std::vector<Vector4D> positions_;
    std::map<Key, int> index_;
    std::array<std::vector<std::array<int, 3>>, materialCount> faces_;
};

// A ring of a lofted body: an ellipse of half-width w and half-height h around (0, y, z).
struct Station {
    float z, w, h, y;
};

// Lofts rings of `sides` corners, from startAngle over sweep, through the stations, with
// `steps` rings between two stations; the last ring is closed by a fan towards its centre.
void loft(Mesh& mesh, Material material, const std::vector<Station>& stations, int sides, int steps,
          float startAngle, float sweep) {
    const bool closedRing = sweep >= 2.0f * pi - 1e-4f;
    std::vector<Station> rings;
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / steps;
            // Smooth in-between rings (cosine easing of the radii).
            const float e = 0.5f - 0.5f * std::cos(pi * t);
            const Station& a = stations[i];
            const Station& b = stations[i + 1];
            rings.push_back(
                {a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * e, a.h + (b.h - a.h) * e, a.y + (b.y - a.y) * e});
        }
    }
    rings.push_back(stations.back());
    auto corner = [&](const Station& s, int k) {
        const int wrapped = closedRing ? k % sides : k;
        const float angle = startAngle + sweep * static_cast<float>(wrapped) / sides;
        return point(s.w * std::cos(angle), s.y + s.h * std::sin(angle), s.z);
    };
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Station& s0 = rings[i];
        const Station& s1 = rings[i + 1];
        const Vector4D inside = point(0.0f, (s0.y + s1.y) * 0.5f, (s0.z + s1.z) * 0.5f);
        for (int k = 0; k < sides; ++k) {
            mesh.quad(material, corner(s0, k), corner(s0, k + 1), corner(s1, k + 1), corner(s1, k), inside);
        }
    }
    const Station& last = rings.back();
    const Vector4D centre = point(0.0f, last.y, last.z);
    const Vector4D inside = point(0.0f, last.y, last.z - 0.3f);
    for (int k = 0; k < sides; ++k) {
        // Two rings of the cap, so that its middle keeps a flat normal.
        const Vector4D a = corner(last, k), b = corner(last, k + 1);
        mesh.quad(material, a, b, lerp(centre, b, 0.5f), lerp(centre, a, 0.5f), inside);
        mesh.triangle(material, lerp(centre, a, 0.5f), lerp(centre, b, 0.5f), centre, inside);
    }
}

// A thin slab between two outlines of four corners each (a quad seen from above), with its
// faces cut into grids.
void slab(Mesh& mesh, const std::array<Vector4D, 4>& top, const std::array<Vector4D, 4>& bottom, int n,
          int m) {
    Vector4D inside(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        inside += top[i] + bottom[i];
    }
    inside = inside * 0.125f;
    inside.w = 1.0f;
    mesh.grid(hull, top[0], top[1], top[2], top[3], n, m, inside);
    mesh.grid(hull, bottom[0], bottom[1], bottom[2], bottom[3], n, m, inside);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        mesh.grid(hull, top[i], top[j], bottom[j], bottom[i], i % 2 == 0 ? n : m, 1, inside);
    }
}

// An engine pod along z from z0 to z1 around (x, y): a tapered intake, the body, and a
// burning nozzle recessed into its back.
void pod(Mesh& mesh, float x, float y, float z0, float z1, float radius) {
    constexpr int sides = 16;
    auto at = [&](float z, int k, float r) {
        const float angle = 2.0f * pi * static_cast<float>(k % sides) / sides;
        return point(x + r * std::cos(angle), y + r * std::sin(angle), z);
    };
    const Vector4D inside = point(x, y, (z0 + z1) * 0.5f);
    const std::vector<std::pair<float, float>> body = {{z0, 0.55f},       {z0 + 0.1f, 0.85f},
                                                       {z0 + 0.3f, 1.0f}, {z0 + 0.9f, 1.0f},
                                                       {z1 - 0.6f, 1.0f}, {z1, 0.95f}};
    for (std::size_t i = 0; i + 1 < body.size(); ++i) {
        for (int k = 0; k < sides; ++k) {
            mesh.quad(hull, at(body[i].first, k, radius * body[i].second),
                      at(body[i].first, k + 1, radius * body[i].second),
                      at(body[i + 1].first, k + 1, radius * body[i + 1].second),
                      at(body[i + 1].first, k, radius * body[i + 1].second), inside);
        }
    }
    // The intake is closed by a dark dome.
    for (int k = 0; k < sides; ++k) {
        mesh.quad(hull, at(z0, k, radius * 0.55f), at(z0, k + 1, radius * 0.55f),
                  at(z0 - 0.05f, k + 1, radius * 0.3f), at(z0 - 0.05f, k, radius * 0.3f), inside);
        mesh.triangle(hull, at(z0 - 0.05f, k, radius * 0.3f), at(z0 - 0.05f, k + 1, radius * 0.3f),
                      point(x, y, z0 - 0.07f), inside);
    }
    // The nozzle: a funnel into the pod, seen from behind. Its faces look backwards and
    // towards the axis, away from a point outside the pod and ahead of the funnel.
    const std::vector<std::pair<float, float>> funnel = {
        {z1, 0.95f}, {z1 - 0.08f, 0.8f}, {z1 - 0.25f, 0.5f}, {z1 - 0.4f, 0.0f}};
    for (std::size_t i = 0; i + 1 < funnel.size(); ++i) {
        for (int k = 0; k < sides; ++k) {
            const float angle = 2.0f * pi * (static_cast<float>(k) + 0.5f) / sides;
            const Vector4D away = point(x + 2.0f * radius * std::cos(angle),
                                        y + 2.0f * radius * std::sin(angle), funnel[i].first - 0.5f);
            mesh.quad(nozzle, at(funnel[i].first, k, radius * funnel[i].second),
                      at(funnel[i].first, k + 1, radius * funnel[i].second),
                      at(funnel[i + 1].first, k + 1, radius * funnel[i + 1].second),
                      at(funnel[i + 1].first, k, radius * funnel[i + 1].second), away);
        }
    }
}

// A box from (x0, y0, z0) to (x1, y1, z1).
void box(Mesh& mesh, float x0, float y0, float z0, float x1, float y1, float z1, int segments) {
    slab(mesh, {point(x0, y1, z0), point(x1, y1, z0), point(x1, y1, z1), point(x0, y1, z1)},
         {point(x0, y0, z0), point(x1, y0, z0), point(x1, y0, z1), point(x0, y0, z1)}, 2, segments);
}

Mesh buildShip() {
    Mesh mesh;

    // Fuselage: a pointed nose, a full middle, a squared-off tail.
    loft(mesh, hull,
         {{-2.4f, 0.0f, 0.0f, 0.0f},
          {-1.9f, 0.22f, 0.14f, 0.0f},
          {-1.2f, 0.4f, 0.28f, 0.02f},
          {-0.3f, 0.5f, 0.36f, 0.04f},
          {0.8f, 0.52f, 0.38f, 0.04f},
          {1.7f, 0.44f, 0.32f, 0.02f},
          {2.1f, 0.34f, 0.24f, 0.0f}},
         24, 3, 0.0f, 2.0f * pi);

    // Canopy: a glass half-bubble on the fuselage's back.
    loft(mesh, canopy,
         {{-1.55f, 0.0f, 0.0f, 0.2f},
          {-1.2f, 0.18f, 0.12f, 0.24f},
          {-0.7f, 0.24f, 0.2f, 0.28f},
          {-0.1f, 0.22f, 0.17f, 0.3f},
          {0.3f, 0.12f, 0.08f, 0.31f}},
         12, 3, 0.0f, pi);

    for (float side : {-1.0f, 1.0f}) {
        auto at = [side](float x, float y, float z) { return point(side * x, y, z); };
        // Swept wing, slightly raised towards its tip.
        const float t = 0.05f;
        slab(mesh,
             {at(0.4f, t, -0.3f), at(2.3f, 0.18f + t, 0.9f), at(2.3f, 0.18f + t, 1.45f), at(0.4f, t, 1.6f)},
             {at(0.4f, -t, -0.3f), at(2.3f, 0.18f - t, 0.9f), at(2.3f, 0.18f - t, 1.45f), at(0.4f, -t, 1.6f)},
             8, 4);
        // Cannon at the wing tip, its muzzle ahead of the wing.
        const float x = side * 2.36f;
        box(mesh, x - 0.07f, 0.1f, -0.7f, x + 0.07f, 0.26f, 1.3f, 8);
        // Engine pod under the wing root.
        pod(mesh, side * 0.78f, -0.08f, 0.3f, 2.3f, 0.24f);
    }

    // Tail fin.
    const float t = 0.04f;
    slab(mesh, {point(t, 0.3f, 0.7f), point(t, 1.15f, 1.65f), point(t, 1.15f, 2.05f), point(t, 0.25f, 2.05f)},
         {point(-t, 0.3f, 0.7f), point(-t, 1.15f, 1.65f), point(-t, 1.15f, 2.05f), point(-t, 0.25f, 2.05f)},
         4, 4);
    return mesh;
}

} // namespace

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
    ship.write(obj, {"hull", "canopy", "nozzle"});

    // Materials carry no colour in the engine: the program draws the look, Kd is for
    // other viewers.
    ObjWriter mtl;
    mtl.comment("Materials of the spaceship, written by tools/ShipGenerator.cpp.");
    mtl.line("newmtl hull");
    mtl.line("Kd 0.62 0.66 0.72");
    mtl.line("#mapmaterial hull Hull");
    mtl.line("newmtl canopy");
    mtl.line("Kd 0.3 0.8 1.0");
    mtl.line("#mapmaterial canopy Laser");
    mtl.line("newmtl nozzle");
    mtl.line("Kd 1.0 0.55 0.15");
    mtl.line("#mapmaterial nozzle Explosion");

    if (!obj.save(directory + "spaceship.obj") || !mtl.save(directory + "spaceship.mtl")) {
        std::fprintf(stderr, "cannot write the spaceship into %s\n", directory.c_str());
        return 1;
    }
    return 0;
}
