#include "game/ui/MovePanel.h"

#include "engine/app/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "game/board/BlockGrid.h"
#include "game/board/CubeLook.h"

namespace game {

void MovePanel::Start() {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  grid->OnMoveIcons.Subscribe(*this, [this, grid] { ColourIcons(grid->Round().movementCount); });
  grid->Round().OnPlaced.Subscribe(*this, [this](const LevelRound::Placement& p) { MarkUsed(p.moveIndex); });
  grid->Round().OnTakenBack.Subscribe(*this, [this](int, int, int moveIndex) { MarkFree(moveIndex); });
  grid->Round().OnSpreadStarted.Subscribe(*this, [this] { FadeOut(); });
}

void MovePanel::ColourIcons(int moves) {
  glm::vec4 colour = CubeLook::Current(BlockType::Player).colour;
  // The smaller of the two counts ends the loop; icons past it are left as they were.
  for (int i = 0; i < moves && i < static_cast<int>(icons.size()); ++i) {
    icons[static_cast<size_t>(i)]->Owner().SetActive(true);
    icons[static_cast<size_t>(i)]->color = colour;
  }
}

void MovePanel::MarkUsed(int moveIndex) {
  if (moveIndex < 0 || moveIndex >= static_cast<int>(usedMarks.size())) return;
  engine::GameObject* mark = usedMarks[static_cast<size_t>(moveIndex)];
  // Shrunk to nothing before it is switched on, so it does not flash at full size before growing.
  mark->GetTransform().SetLocalScale({0, 0, 0});
  mark->SetActive(true);
  engine::Scale(mark->GetTransform(), 1.0f, kUsedMarkSeconds);
}

void MovePanel::MarkFree(int moveIndex) {
  if (moveIndex < 0 || moveIndex >= static_cast<int>(usedMarks.size())) return;
  engine::GameObject* mark = usedMarks[static_cast<size_t>(moveIndex)];
  engine::Tweens().KillTweensOf(mark->Id(), false);
  mark->SetActive(false);
}

void MovePanel::FadeOut() {
  engine::GameObject* panel = row;
  if (!panel) return;
  if (engine::Image* image = background) {
    // The row is switched off only when the background's fade ends; without a background it goes
    // at once.
    engine::Tweens()
        .ToAlpha([image] { return image->color; }, [image](glm::vec4 c) { image->color = c; }, 0.0f, kFadeSeconds)
        .SetTarget(panel->Id())
        .OnComplete([panel] { panel->SetActive(false); });
  } else {
    panel->SetActive(false);
  }
}

}  // namespace game
