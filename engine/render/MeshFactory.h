#pragma once
// Builds the engine's procedural meshes: a box with rounded edges and a
// height blend shape, a unit box and a flat quad. Returns plain
// MeshData the caller owns and hands to a backend.
#include "engine/render/MeshData.h"

namespace engine {

// What a rounded box is: the caller's numbers (the game owns its cube's).
// The default is a plain unit-high box with no blend shape.
struct RoundedBoxShape {
  float height = 1.0f;         // its top at blend weight 0
  float risePerWeight = 0.0f;  // top rise per blend weight unit
  float atlasCell = 1.0f;      // the uv span of one face: one cell of the caller's atlas
  float edgeRadius = 0.07f;
  int arcSegments = 2;  // per 45 degrees of a rounded edge
};

class MeshFactory {
 public:
  // Footprint 1 x 1 centred on the origin, bottom at y = 0, rounded edges.
  // Its blend shape lifts the top rim rigidly and stretches the walls; wall
  // UVs keep a square texel and wrap inside the atlas cell as it grows.
  static MeshData RoundedBox(const RoundedBoxShape& shape);
  // The same box with square edges (12 triangles instead of 300) and the
  // same blend shape and UVs: what a box a few pixels wide is drawn with.
  static MeshData RoundedBoxLowDetail(const RoundedBoxShape& shape);
  // -0.5..0.5 on every axis; each face spans uvSpan x uvSpan from (0, 0)
  // (below 1, an atlas cell the texture offset picks).
  static MeshData UnitBox(float uvSpan);
  // -0.5..0.5 in x and y at z = 0, facing -z (towards a default camera).
  static MeshData Quad(float uvSpan = 1.0f);
};

}  // namespace engine
