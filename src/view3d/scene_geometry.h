#pragma once

// The static geometry every tile is drawn with, in world units: a box 15
// wide, 20 high and 10 deep, its sheared twin for the flat view, the
// texture coordinates, the dark shell drawn around highlighted tiles, the
// shadow triangles cast on the level below, and the background quad.
// Vertices are 3 floats, texture coordinates 2.

#include <cstddef>

namespace scene {

constexpr int kBoxVertices = 36;
constexpr int kShadowVertices = 42;
constexpr int kQuadVertices = 6;

// Vertex ranges of the box: 0-5 the upper face (it carries the tile's
// face), 6-11 the lower face, 12-23 the two y sides, 24-35 the two x sides.
constexpr int kUpperFaceFirst = 0;
constexpr int kLowerFaceFirst = 6;
constexpr int kYSidesFirst = 12;
constexpr int kXSidesFirst = 24;

// A group of shadow triangles and the shadow flags (0-10) that select it;
// second is -1 when one flag alone selects it.
struct ShadowGroup {
    int first;
    int count;
    int flag;
    int otherFlag;
};
// In drawing order: flag 0, 1, 2, 3, 4, 5 or 9, 6, 7 or 10, 8.
constexpr ShadowGroup kShadowGroups[] = {
    {0, 3, 0, -1},  {3, 6, 1, -1},  {9, 3, 2, -1},  {12, 6, 3, -1}, {18, 6, 4, -1},
    {24, 6, 5, 9},  {30, 3, 6, -1}, {33, 6, 7, 10}, {39, 3, 8, -1},
};

struct SceneGeometry {
    SceneGeometry();

    float box[kBoxVertices * 3];
    float shearedBox[kBoxVertices * 3];
    float boxTexCoords[kBoxVertices * 2];
    float quad[kQuadVertices * 3];
    float quadTexCoords[kQuadVertices * 2];
    float shell[kBoxVertices * 3];
    float shadow[kShadowVertices * 3];
};

}  // namespace scene
