#pragma once
// The top bar: the level label, the row of move icons, the retry button, and
// the two states switched at the game start (before it, and in play).
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

namespace game {

class UpperPanel : public engine::Behaviour {
 public:
  static inline engine::Ref<UpperPanel> instance;

  // Where the bar's builder puts its parts: the in-play state, the
  // before-start state and the level label, by child position.
  static constexpr int kInPlayChild = 0;
  static constexpr int kBeforeStartChild = 1;
  static constexpr int kLevelLabelChild = 2;

  // Handed in when the bar is built.
  engine::GameObject* movementPanel = nullptr;
  engine::GameObject* inPlay = nullptr;
  engine::GameObject* beforeStart = nullptr;
  engine::Text* levelLabel = nullptr;
  engine::Text* levelLine = nullptr;  // under the start hint: the level's one line of rules

  // The first levels each teach one thing about the spread; later ones remind
  // what wins.
  static std::string LevelLine(int level);

  void Awake() override { instance = this; }
  void Start() override;
  void RetryButtonHandleEvent();
  // The game has started: the bar switches to its in-play state.
  void ShowInPlay();
};

}  // namespace game
