#pragma once
// The numbered cube's geometry, written once: its height, how far its top
// rises per blend unit, where its number sits and the cell of the cube atlas
// one face spans. The engine's mesh maker is handed these as arguments.
#include "engine/render/MeshFactory.h"

namespace game {

struct CubeGeometry {
  static constexpr float kHeight = 0.2f;           // the top at blend weight 0
  static constexpr float kRisePerWeight = 0.008f;  // top rise per blend unit
  // The number's holder sits this far over the top so it never sinks into it.
  static constexpr float kHolderClearance = 0.001f;
  static constexpr float kHolderBase = kHeight + kHolderClearance;
  // One cell of the 8 x 8 cube atlas: the columns are colours, the rows skins.
  static constexpr int kAtlasColumns = 8;
  static constexpr float kAtlasCell = 1.0f / kAtlasColumns;

  static constexpr engine::RoundedBoxShape Mesh() {
    engine::RoundedBoxShape shape;
    shape.height = kHeight;
    shape.risePerWeight = kRisePerWeight;
    shape.atlasCell = kAtlasCell;
    return shape;
  }
  // The number holder's height for blend value h.
  static constexpr float HolderHeight(float h) { return kHolderBase + kRisePerWeight * h; }
};

}  // namespace game
