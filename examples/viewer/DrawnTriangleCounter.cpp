#include "examples/viewer/DrawnTriangleCounter.h"

#include "rendering/GLEntryPoint.h"

namespace viewer {

bool DrawnTriangleCounter::init() {
    if (!lookUpEntryPoint(genQueries, "glGenQueries") || !lookUpEntryPoint(beginQuery, "glBeginQuery") ||
        !lookUpEntryPoint(endQuery, "glEndQuery") ||
        !lookUpEntryPoint(getQueryObject, "glGetQueryObjectuiv")) {
        return false;
    }
    genQueries(1, &query);
    return query != 0;
}

void DrawnTriangleCounter::begin() {
    if (query != 0) {
        beginQuery(GL_PRIMITIVES_GENERATED, query);
    }
}

void DrawnTriangleCounter::end() {
    if (query != 0) {
        endQuery(GL_PRIMITIVES_GENERATED);
        counted = true;
    }
}

std::uint64_t DrawnTriangleCounter::result() {
    if (!counted) {
        return 0;
    }
    unsigned int count = 0;
    getQueryObject(query, GL_QUERY_RESULT, &count);
    return count;
}

} // namespace viewer
