#include "game/board/ScoreBoardPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"

namespace game {

void ScoreBoardPanel::ShowBody() {
  if (!body) return;
  body->SetActive(true);
  // Its layout would otherwise wait for the body's first late update, a frame
  // after it is first drawn.
  if (auto* layout = body->GetComponent<engine::LayoutGroup>()) layout->Arrange();
}

}  // namespace game
