#pragma once
// A floating score counter over a colour's heaviest tile: it adds up the
// weights whose numbers fly into it, counts its label up and grows with its
// total. The numbers fly to its flight target; the crown waits hidden above.
#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ScoreCanvasController : public engine::Behaviour {
 public:
  static constexpr float kGrowthPerPoint = 0.2f / 100.0f;

  int totalScore = 0;
  engine::Text* canvasText = nullptr;      // the integer every count-up starts from
  engine::Text* canvasTextMesh = nullptr;  // what the player sees
  engine::Transform* flightTarget = nullptr;
  engine::GameObject* crown = nullptr;
  engine::Image* bubble = nullptr;  // the counter's backing, tinted in its owner's colour

  // The counter takes its owner's colour; the number stays white on it.
  void Tint(const glm::vec4& colour);
  // The local scale the counter reaches once `total` has arrived.
  static float ScaleFor(int total) { return 1.0f + total * kGrowthPerPoint; }

  void ScoreTextMeshAnimate(float duration, int sendweight);
};

}  // namespace game
