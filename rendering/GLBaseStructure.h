#pragma once

#include "rendering/GPattern.h"

#include <cstdint>
#include <memory>

class ShaderProgramBase;

// The GPU form of one drawable: a vertex array object, a buffer of interleaved GPattern
// records (attributes 0, 1, 2 of the standard shader interface) and a buffer of 32-bit
// triangle indices.
class GLBaseStructure {
public:
    static constexpr std::uint32_t usageStatic = 35044;  // GL_STATIC_DRAW
    static constexpr std::uint32_t usageDynamic = 35048; // GL_DYNAMIC_DRAW

    // Loads the buffer and vertex array entry points; needs a current context.
    static bool init();

    GLBaseStructure() = default;
    virtual ~GLBaseStructure();

    GLBaseStructure(const GLBaseStructure&) = delete;
    GLBaseStructure& operator=(const GLBaseStructure&) = delete;

    // Uploads the records and the indices, replacing whatever was there. Takes both arrays,
    // which must come from new[]; they are freed with delete[].
    bool make(GPattern* patterns, int patternCount, std::uint32_t* indices, int indexCount);
    // Draws the indexed triangles with the program the caller made current.
    void draw();
    // Uploads the owned index array again, after the caller reordered it in place.
    bool reorganize();

    // The next make() fills the vertex (respectively index) buffer for frequent changes.
    void setVerticesCanChanged() { vertexUsage = usageDynamic; }
    void setIndicesCanChanged() { indexUsage = usageDynamic; }

    void setShaderProgram(ShaderProgramBase* program) { shaderProgram = program; }
    ShaderProgramBase* getShaderProgram() const { return shaderProgram; }

    void releaseVBOs();
    void releaseVAO();
    // Frees the arrays and deletes every OpenGL object.
    void releaseBuffers();
    bool clear();

    GPattern* getPatterns() const { return patterns.get(); }
    std::uint32_t* getIndices() const { return indices.get(); }
    std::int32_t getIndexCount() const { return indexCount; }
    std::uint32_t getVertexArray() const { return vertexArray; }
    std::uint32_t getVertexBuffer() const { return vertexBuffer; }
    std::uint32_t getIndexBuffer() const { return indexBuffer; }
    std::uint32_t getVertexUsage() const { return vertexUsage; }
    std::uint32_t getIndexUsage() const { return indexUsage; }

private:
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::int32_t indexCount = 0;
    std::unique_ptr<GPattern[]> patterns;
    std::unique_ptr<std::uint32_t[]> indices;
    ShaderProgramBase* shaderProgram = nullptr;
    std::uint32_t vertexUsage = usageStatic;
    std::uint32_t indexUsage = usageStatic;
};
