#include "view3d/scene_geometry.h"

namespace scene {

namespace {

// Corners 0-7 of the box; the sheared box moves the upper four by 2.5.
constexpr float kCorners[8][3] = {{0, 0, 0},  {15, 0, 0},  {0, 20, 0},  {15, 20, 0},
                                  {0, 0, 10}, {15, 0, 10}, {0, 20, 10}, {15, 20, 10}};

// The 12 triangles, counter-clockwise seen from outside.
constexpr int kTriangleCorners[kBoxVertices] = {
    4, 5, 7, 7, 6, 4,  // upper face, z = 10
    0, 2, 3, 3, 1, 0,  // lower face
    0, 1, 5, 5, 4, 0,  // y = 0
    3, 2, 6, 6, 7, 3,  // y = 20
    1, 3, 7, 7, 5, 1,  // x = 15
    2, 0, 4, 4, 6, 2,  // x = 0
};

// Texture coordinates are inset by 0.01 from the texture's edges.
constexpr float kLo = 0.01f, kHi = 0.99f;
constexpr float kUpperSequence[6][2] = {{kLo, kHi}, {kHi, kHi}, {kHi, kLo}, {kHi, kLo}, {kLo, kLo}, {kLo, kHi}};
constexpr float kLowerSequence[6][2] = {{kHi, kHi}, {kHi, kLo}, {kLo, kLo}, {kLo, kLo}, {kLo, kHi}, {kHi, kHi}};
// Per face, in vertex order: upper, lower, y = 0, y = 20, x = 15, x = 0.
// The four sides share the upper face's sequence.
constexpr const float (*kFaceSequences[6])[2] = {kUpperSequence, kLowerSequence, kUpperSequence,
                                                  kUpperSequence, kUpperSequence, kUpperSequence};

constexpr float kShadow[kShadowVertices][2] = {
    {0, 0},    {0, -5},   {5, -5},                                  // flag 0
    {0, 0},    {5, -5},   {7.5, 0},   {5, -5},  {7.5, -5}, {7.5, 0},  // flag 1
    {7.5, 0},  {7.5, -5}, {10, -5},                                 // flag 2
    {7.5, 0},  {10, -5},  {15, 0},    {10, -5}, {15, -5},  {15, 0},   // flag 3
    {15, 0},   {15, -5},  {20, -5},   {20, -5}, {20, 0},   {15, 0},   // flag 4
    {15, 0},   {20, 0},   {20, 5},    {15, 0},  {20, 5},   {15, 10},  // flag 5 or 9
    {20, 5},   {20, 10},  {15, 10},                                 // flag 6
    {15, 10},  {20, 10},  {20, 15},   {15, 10}, {20, 15},  {15, 20},  // flag 7 or 10
    {20, 15},  {20, 20},  {15, 20},                                 // flag 8
};

constexpr float kQuad[kQuadVertices][2] = {{-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, -1}};
constexpr float kQuadTex[kQuadVertices][2] = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 1}};

// The shell lies 0.25 outside the box on every side.
float Outward(float v) { return v == 0.0f ? -0.25f : v + 0.25f; }

}  // namespace

SceneGeometry::SceneGeometry() {
    for (int v = 0; v < kBoxVertices; ++v) {
        const float* corner = kCorners[kTriangleCorners[v]];
        const bool upper = corner[2] > 0.0f;
        for (int k = 0; k < 3; ++k) {
            box[v * 3 + k] = corner[k];
            shearedBox[v * 3 + k] = corner[k] + (upper && k < 2 ? 2.5f : 0.0f);
            shell[v * 3 + k] = Outward(corner[k]);
        }
        const float* tex = kFaceSequences[v / 6][v % 6];
        boxTexCoords[v * 2] = tex[0];
        boxTexCoords[v * 2 + 1] = tex[1];
    }
    for (int v = 0; v < kShadowVertices; ++v) {
        shadow[v * 3] = kShadow[v][0];
        shadow[v * 3 + 1] = kShadow[v][1];
        shadow[v * 3 + 2] = 0.0f;
    }
    for (int v = 0; v < kQuadVertices; ++v) {
        quad[v * 3] = kQuad[v][0];
        quad[v * 3 + 1] = kQuad[v][1];
        quad[v * 3 + 2] = 0.0f;
        quadTexCoords[v * 2] = kQuadTex[v][0];
        quadTexCoords[v * 2 + 1] = kQuadTex[v][1];
    }
}

}  // namespace scene
