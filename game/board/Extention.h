#pragma once
// Stateless operations on a cube's object: its number, its height, the short
// form of coin amounts and the score board's names.
#include <string>

#include "game/board/CubeGeometry.h"
#include "game/rules/BlockType.h"

namespace engine {
class GameObject;
}

namespace game {

struct ScoreBoardLine;

class Extention {
 public:
  // Blend-shape units per weight point.
  static constexpr int kHeightPerWeight = 12;
  static constexpr float kAnimatedSeconds = 0.15f;

  static void ChangeWeightText(engine::GameObject& go, int weight);
  // Sets the height and the number holder at once when `time` is 0, else
  // animates them over a fixed short time.
  static void ChangeWeightScale(engine::GameObject& go, int weight, float time);
  static std::string ChangeFormatOfNumber(int price);
  static std::string ArrangePlayerName(const ScoreBoardLine* line, BlockType type);

  // The holder's height for blend value h.
  static float HolderHeight(float h) { return CubeGeometry::HolderHeight(h); }
};

}  // namespace game
