#pragma once
// A floating score counter over a colour's heaviest tile: it adds up the
// weights whose numbers fly into it, counts its label up and grows with its
// total. Its first child is where the numbers fly to; the crown sits at
// child 0 -> child 0 -> child 1.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace game {

class ScoreCanvasController : public engine::Behaviour {
 public:
  static constexpr float kGrowthPerPoint = 0.2f / 100.0f;

  int totalScore = 0;
  engine::Text* canvasText = nullptr;      // the integer every count-up starts from
  engine::Text* canvasTextMesh = nullptr;  // what the player sees

  void ScoreTextMeshAnimate(float duration, int sendweight);
};

}  // namespace game
