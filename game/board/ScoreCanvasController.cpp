#include "game/board/ScoreCanvasController.h"

#include <charconv>

#include "engine/app/Runtime.h"
#include "game/core/Saturating.h"

namespace game {

void ScoreCanvasController::ScoreTextMeshAnimate(float duration, int sendweight) {
  totalScore = Saturating::Add(totalScore, sendweight);
  int start = 0;
  if (canvasText) {
    const std::string& s = canvasText->GetText();
    // Not an integer: count from 0 rather than fail.
    if (std::from_chars(s.data(), s.data() + s.size(), start).ec != std::errc()) start = 0;
  }
  auto counter = std::make_shared<int>(start);
  engine::Text* label = canvasTextMesh;
  engine::Tweens()
      .To([counter] { return *counter; },
          [counter, label](int v) {
            *counter = v;
            if (label) label->SetText(std::to_string(v));
          },
          totalScore, duration)
      .SetTarget(Owner().Id());
  float s = ScaleFor(totalScore);
  GetTransform().SetLocalScale({s, s, s});
}

void ScoreCanvasController::ShowOwner(const CubeLook& look) {
  if (bubble) bubble->color = {look.colour.r, look.colour.g, look.colour.b, bubble->color.a};
  look.ShowSymbol(symbol);
}

}  // namespace game
