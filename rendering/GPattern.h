#pragma once

class Vector4D;

// One vertex record of the GPU vertex buffer: position, normal and texture coordinates,
// 32 bytes, laid out as the attribute pointers expect.
struct GPattern {
    void setPoint(const Vector4D& point);
    void setNormal(const Vector4D& normal);
    void setUV(float textureU, float textureV);
    void dump() const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(GPattern) == 32, "the vertex buffer expects 32-byte records");
