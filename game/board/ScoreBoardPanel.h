#pragma once
// The end-of-level score board: rows from top to bottom, filled by the
// resolution; its body is shown when the counting ends.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/board/ScoreBoardLine.h"

namespace game {

class ScoreBoardPanel : public engine::Behaviour {
 public:
  static inline engine::Ref<ScoreBoardPanel> instance;
  std::vector<ScoreBoardLine> posList;
  engine::GameObject* body = nullptr;
  engine::Text* title = nullptr;  // "SCORES", or who takes a tie

  void Awake() override { instance = this; }
  // Shows the body with its rows already laid out, so its first frame is right.
  void ShowBody();
};

}  // namespace game
