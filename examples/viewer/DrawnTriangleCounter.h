#pragma once

#include <cstdint>

namespace viewer {

// Counts the triangles OpenGL is given between begin and end (a primitives-generated query):
// what was really drawn, before the rasteriser culls back faces.
class DrawnTriangleCounter {
public:
    DrawnTriangleCounter() = default;
    DrawnTriangleCounter(const DrawnTriangleCounter&) = delete;
    DrawnTriangleCounter& operator=(const DrawnTriangleCounter&) = delete;

    // Looks up the query functions in the current context and makes the query; false when the
    // context has none (the counter then counts nothing).
    bool init();
    void begin();
    void end();
    // The count of the last begin-end pair; waits for the drawing to finish.
    std::uint64_t result();

private:
    using GenQueries = void (*)(int, unsigned int*);
    using BeginQuery = void (*)(unsigned int, unsigned int);
    using EndQuery = void (*)(unsigned int);
    using GetQueryObject = void (*)(unsigned int, unsigned int, unsigned int*);

    GenQueries genQueries = nullptr;
    BeginQuery beginQuery = nullptr;
    EndQuery endQuery = nullptr;
    GetQueryObject getQueryObject = nullptr;
    unsigned int query = 0;
    bool counted = false;
};

} // namespace viewer
