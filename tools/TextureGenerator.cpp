// Paints the spaceship's texture "hull" (hull.png) into a data directory.
//
// The image is an atlas (tools/HullAtlas.h): grey-blue hull plates with panel seams and
// rivets, the cockpit glass, the glowing engine nozzle, dark metal and paint with hazard
// stripes. The alpha channel marks what glows. Everything is computed from integer hashes,
// so the output is the same on every run.
//
// Usage: generate_textures <output directory>
#include "tools/HullAtlas.h"

#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b, a;
};

Colour mix(const Colour& p, const Colour& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Colour scaled(const Colour& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Smooth value noise on a lattice of `cell` pixels.
float smoothNoise(int x, int y, int cell, std::uint32_t seed) {
    const int cx = x / cell, cy = y / cell;
    const float fx = static_cast<float>(x % cell) / cell, fy = static_cast<float>(y % cell) / cell;
    auto ease = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float sx = ease(fx), sy = ease(fy);
    const float a = hash01(cx, cy, seed), b = hash01(cx + 1, cy, seed);
    const float c = hash01(cx, cy + 1, seed), d = hash01(cx + 1, cy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float grime(int x, int y) {
    return 0.55f * smoothNoise(x, y, 32, 7) + 0.3f * smoothNoise(x, y, 8, 8) + 0.15f * hash01(x, y, 9);
}

class Image {
public:
    explicit Image(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size * 4, 0) {}

    void set(int x, int y, const Colour& c) {
        auto byte = [](float v) {
            return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        const std::size_t i = (static_cast<std::size_t>(y) * size_ + x) * 4;
        pixels_[i] = byte(c.r);
        pixels_[i + 1] = byte(c.g);
        pixels_[i + 2] = byte(c.b);
        pixels_[i + 3] = byte(c.a);
    }

    // Calls paint(x, y, s, t) for every pixel of the region, s and t its fractions in [0, 1).
    template <typename Paint>
    void fill(const AtlasRegion& region, Paint paint) {
        const int x0 = static_cast<int>(region.u0 * size_), x1 = static_cast<int>(region.u1 * size_);
        const int y0 = static_cast<int>(region.v0 * size_), y1 = static_cast<int>(region.v1 * size_);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float s = static_cast<float>(x - x0) / (x1 - x0);
                const float t = static_cast<float>(y - y0) / (y1 - y0);
                set(x, y, paint(x - x0, y - y0, s, t));
            }
        }
    }

    bool save(const std::string& fileName) const {
        return lodepng::encode(fileName, pixels_, size_, size_) == 0;
    }

private:
    int size_;
    std::vector<unsigned char> pixels_;
};

Colour plating(int x, int y, float, float) {
    const Colour base{0.62f, 0.66f, 0.72f, 1.0f};
    const Colour seam{0.25f, 0.27f, 0.31f, 1.0f};
    // Panels of irregular length in rows of 48 pixels.
    const int row = y / 48;
    const int shift = static_cast<int>(hash(row, 0, 1) % 40);
    const int panelWidth = 40 + static_cast<int>(hash(row, 0, 2) % 48);
    const int column = (x + shift) / panelWidth;
    const int px = (x + shift) % panelWidth, py = y % 48;
    Colour c = scaled(base, 0.9f + 0.16f * hash01(column, row, 3));
    // A few panels are painted darker.
    if (hash(column, row, 4) % 7 == 0) {
        c = scaled(c, 0.72f);
    }
    c = scaled(c, 0.88f + 0.2f * grime(x, y));
    const bool onSeam = px < 2 || py < 2;
    if (onSeam) {
        return seam;
    }
    // Rivets along the seams.
    const bool rivetRow = (py == 5 || py == 43) && px % 8 == 4;
    const bool rivetColumn = (px == 5 || px == panelWidth - 5) && py % 8 == 4;
    if (rivetRow || rivetColumn) {
        return scaled(c, 0.6f);
    }
    // A red band runs along the fuselage.
    if (y >= 300 && y < 318) {
        return scaled(Colour{0.72f, 0.16f, 0.12f, 1.0f}, 0.9f + 0.15f * grime(x, y));
    }
    return c;
}

Colour canopy(int, int, float s, float t) {
    const Colour deep{0.04f, 0.08f, 0.18f, 0.85f};
    const Colour light{0.22f, 0.42f, 0.62f, 0.85f};
    Colour c = mix(deep, light, 0.7f * t);
    // A diagonal reflection streak.
    const float streak = std::fabs(s - t * 0.6f - 0.2f);
    if (streak < 0.06f) {
        c = mix(c, Colour{0.8f, 0.9f, 1.0f, 0.85f}, 1.0f - streak / 0.06f);
    }
    return c;
}

Colour engine(int, int, float s, float t) {
    const float dx = s - 0.5f, dy = t - 0.5f;
    const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2.0f);
    const Colour core{1.0f, 0.96f, 0.85f, 0.0f};
    const Colour flame{1.0f, 0.55f, 0.15f, 0.1f};
    const Colour rim{0.25f, 0.08f, 0.05f, 0.9f};
    return r < 0.45f ? mix(core, flame, r / 0.45f) : mix(flame, rim, (r - 0.45f) / 0.55f);
}

Colour darkMetal(int x, int y, float, float) {
    const Colour base{0.2f, 0.21f, 0.24f, 1.0f};
    const float groove = (y % 6 == 0) ? 0.6f : 1.0f;
    return scaled(base, groove * (0.85f + 0.3f * grime(x + 100, y)));
}

Colour paint(int x, int y, float, float) {
    return scaled(Colour{0.8f, 0.3f, 0.1f, 1.0f}, 0.85f + 0.2f * grime(x + 300, y));
}

Colour hazard(int x, int y, float, float) {
    const bool yellow = ((x + y) / 16) % 2 == 0;
    const Colour c = yellow ? Colour{0.9f, 0.75f, 0.1f, 1.0f} : Colour{0.08f, 0.08f, 0.08f, 1.0f};
    return scaled(c, 0.85f + 0.2f * grime(x, y + 200));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    std::string directory = argv[1];
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }

    Image hull(HullAtlas::size);
    hull.fill(HullAtlas::plating, plating);
    hull.fill(HullAtlas::canopy, canopy);
    hull.fill(HullAtlas::engine, engine);
    hull.fill(HullAtlas::darkMetal, darkMetal);
    hull.fill(HullAtlas::paint, paint);
    hull.fill(HullAtlas::hazard, hazard);
    if (!hull.save(directory + "hull.png")) {
        std::fprintf(stderr, "cannot write %shull.png\n", directory.c_str());
        return 1;
    }
    return 0;
}
