#pragma once

#include <string>

#include "geometry/ShapeIndexed.h"

// Checks the links between an indexed shape's triangles, nodes and points: every triangle refers
// only to live shared points and is listed by each of their nodes (once per corner), every node
// lists only triangles of the shape that use its point, no node is left without triangles, and a
// lookup by value of every point reaches a live node of that value.
// Returns an empty text when all holds, otherwise the first fault found.
std::string findInconsistency(const korvum::ShapeIndexed& shape);

// Number of triangles of the shape whose corners are not pairwise different.
int countDegenerateTriangles(const korvum::Shape& shape);

// Number of triangles of the indexed shape whose three shared points (in any order) are those of
// an earlier triangle.
int countDuplicateTriangles(const korvum::ShapeIndexed& shape);
