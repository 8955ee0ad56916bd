#include "rendering/GLBaseStructure.h"

#include "rendering/GLEntryPoint.h"
#include "rendering/ShaderProgramBase.h"

#include <cstddef>

namespace {

PFNGLGENBUFFERSPROC pglGenBuffers = nullptr;
PFNGLGENVERTEXARRAYSPROC pglGenVertexArrays = nullptr;
PFNGLDELETEVERTEXARRAYSPROC pglDeleteVertexArrays = nullptr;
PFNGLBINDVERTEXARRAYPROC pglBindVertexArray = nullptr;
PFNGLBUFFERDATAPROC pglBufferData = nullptr;
PFNGLBINDBUFFERPROC pglBindBuffer = nullptr;
PFNGLBUFFERSUBDATAPROC pglBufferSubData = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYPROC pglEnableVertexAttribArray = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYPROC pglDisableVertexAttribArray = nullptr;
PFNGLVERTEXATTRIBPOINTERPROC pglVertexAttribPointer = nullptr;
PFNGLDELETEBUFFERSPROC pglDeleteBuffers = nullptr;

void describeAttribute(GLuint index, GLint components, std::size_t offset) {
    pglVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(GPattern),
                           reinterpret_cast<const void*>(offset));
    pglEnableVertexAttribArray(index);
}

} // namespace

bool GLBaseStructure::init() {
    pglGenBuffers = nullptr;
    pglGenVertexArrays = nullptr;
    pglDeleteVertexArrays = nullptr;
    pglBindVertexArray = nullptr;
    pglBufferData = nullptr;
    pglBindBuffer = nullptr;
    pglBufferSubData = nullptr;
    pglEnableVertexAttribArray = nullptr;
    pglDisableVertexAttribArray = nullptr;
    pglVertexAttribPointer = nullptr;
    pglDeleteBuffers = nullptr;
    return lookUpEntryPoint(pglGenBuffers, "glGenBuffers") &&
           lookUpEntryPoint(pglGenVertexArrays, "glGenVertexArrays") &&
           lookUpEntryPoint(pglDeleteVertexArrays, "glDeleteVertexArrays") &&
           lookUpEntryPoint(pglBindVertexArray, "glBindVertexArray") &&
           lookUpEntryPoint(pglBufferData, "glBufferData") &&
           lookUpEntryPoint(pglBindBuffer, "glBindBuffer") &&
           lookUpEntryPoint(pglBufferSubData, "glBufferSubData") &&
           lookUpEntryPoint(pglEnableVertexAttribArray, "glEnableVertexAttribArray") &&
           lookUpEntryPoint(pglDisableVertexAttribArray, "glDisableVertexAttribArray") &&
           lookUpEntryPoint(pglVertexAttribPointer, "glVertexAttribPointer") &&
           lookUpEntryPoint(pglDeleteBuffers, "glDeleteBuffers");
}

GLBaseStructure::~GLBaseStructure() {
    releaseBuffers();
}

bool GLBaseStructure::make(GPattern* newPatterns, int patternCount, std::uint32_t* newIndices,
                           int newIndexCount) {
    releaseBuffers();
    patterns.reset(newPatterns);
    indices.reset(newIndices);

    pglGenVertexArrays(1, &vertexArray);
    pglBindVertexArray(vertexArray);

    pglGenBuffers(1, &vertexBuffer);
    pglBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    pglBufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(patternCount) * static_cast<GLsizeiptr>(sizeof(GPattern)),
                  patterns.get(), vertexUsage);
    describeAttribute(ShaderProgramBase::positionIndex, 3, offsetof(GPattern, x));
    describeAttribute(ShaderProgramBase::normalIndex, 3, offsetof(GPattern, nx));
    describeAttribute(ShaderProgramBase::uvIndex, 2, offsetof(GPattern, u));
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglBindVertexArray(0);

    indexCount = newIndexCount;
    pglGenBuffers(1, &indexBuffer);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    pglBufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(indexCount) * static_cast<GLsizeiptr>(sizeof(std::uint32_t)),
                  indices.get(), indexUsage);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

void GLBaseStructure::draw() {
    pglBindVertexArray(vertexArray);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Without indices there is nothing to draw (and no vertex array to draw from).
    if (indexCount > 0) {
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    }
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    pglBindVertexArray(0);
}

bool GLBaseStructure::reorganize() {
    if (indexBuffer == 0 || !indices) {
        return true;
    }
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    pglBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                     static_cast<GLsizeiptr>(indexCount) * static_cast<GLsizeiptr>(sizeof(std::uint32_t)),
                     indices.get());
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

void GLBaseStructure::releaseVBOs() {
    if (vertexBuffer != 0) {
        pglBindBuffer(GL_ARRAY_BUFFER, 0);
        pglDeleteBuffers(1, &vertexBuffer);
        vertexBuffer = 0;
    }
    if (indexBuffer != 0) {
        pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        pglDeleteBuffers(1, &indexBuffer);
        indexBuffer = 0;
    }
}

void GLBaseStructure::releaseVAO() {
    if (vertexArray != 0) {
        pglDeleteVertexArrays(1, &vertexArray);
        vertexArray = 0;
    }
}

void GLBaseStructure::releaseBuffers() {
    patterns.reset();
    indices.reset();
    // Nothing is left to draw.
    indexCount = 0;
    releaseVBOs();
    releaseVAO();
}

bool GLBaseStructure::clear() {
    releaseBuffers();
    return true;
}
