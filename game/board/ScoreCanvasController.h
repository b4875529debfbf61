#pragma once
// A floating score counter over a colour's heaviest tile: it adds up the
// weights whose numbers fly into it, counts its label up and grows with its
// total. The numbers fly to its flight target; the crown waits hidden above.
#include "engine/core/Behaviour.h"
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

  void ScoreTextMeshAnimate(float duration, int sendweight);
};

}  // namespace game
