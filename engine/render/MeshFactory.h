#pragma once
// Builds the engine's procedural meshes: a box with rounded edges and a
// height blend shape, a unit box and a flat quad. Returns plain
// MeshData the caller owns and hands to a backend.
#include "engine/render/MeshData.h"

namespace engine {

class MeshFactory {
 public:
  static constexpr float kAtlasCellSize = 0.125f;  // one cell of the 8 x 8 material atlas
  static constexpr float kRoundedBoxHeight = 0.2f;  // its top at blend weight 0
  static constexpr float kRoundedBoxEdgeRadius = 0.07f;
  static constexpr int kRoundedBoxArcSegments = 2;           // per 45 degrees of a rounded edge
  static constexpr float kRoundedBoxRisePerWeight = 0.008f;  // top rise per blend weight unit

  // Footprint 1 x 1 centred on the origin, bottom at y = 0, rounded edges.
  // Its blend shape lifts the top rim rigidly and stretches the walls; wall
  // UVs keep a square texel and wrap inside the atlas cell as it grows.
  static MeshData RoundedBox();
  // The same box with square edges (12 triangles instead of 300) and the
  // same blend shape and UVs: what a box a few pixels wide is drawn with.
  static MeshData RoundedBoxLowDetail();
  // -0.5..0.5 on every axis; each face spans uvSpan x uvSpan from (0, 0)
  // (below 1, an atlas cell the texture offset picks).
  static MeshData UnitBox(float uvSpan = kAtlasCellSize);
  // -0.5..0.5 in x and y at z = 0, facing -z (towards a default camera).
  static MeshData Quad(float uvSpan = 1.0f);
};

}  // namespace engine
