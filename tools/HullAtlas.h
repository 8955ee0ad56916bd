// Layout of the spaceship's texture "hull": the texture generator paints these regions and
// the ship generator maps its parts into them. Coordinates are texture units, v downwards
// from the top row of the image. The alpha channel is a glow mask: 255 is plain paint, lower
// values glow (the "Hull" program adds the texture colour as light where alpha is low).
#pragma once

struct AtlasRegion {
    float u0, v0, u1, v1;

    // A point of the region from fractions s, t in [0, 1], kept a few texels inside the
    // region so that mipmaps do not bleed the neighbours in.
    float u(float s) const { return u0 + inset + (u1 - u0 - 2 * inset) * s; }
    float v(float t) const { return v0 + inset + (v1 - v0 - 2 * inset) * t; }

    static constexpr float inset = 4.0f / 512.0f;
};

namespace HullAtlas {
constexpr int size = 512;  // pixels, square
constexpr AtlasRegion plating{0.0f, 0.0f, 0.75f, 0.75f};
constexpr AtlasRegion canopy{0.75f, 0.0f, 1.0f, 0.25f};
constexpr AtlasRegion engine{0.75f, 0.25f, 1.0f, 0.5f};
constexpr AtlasRegion darkMetal{0.75f, 0.5f, 1.0f, 0.75f};
constexpr AtlasRegion paint{0.0f, 0.75f, 0.5f, 1.0f};
constexpr AtlasRegion hazard{0.5f, 0.75f, 1.0f, 1.0f};
}  // namespace HullAtlas
