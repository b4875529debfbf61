#include "game/ui/SidePanel.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BlockGrid.h"
#include "game/input/StartingDragArea.h"
#include "game/shop/ShopPanel.h"

namespace game {

void SidePanel::Start() {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  grid->Round().OnAwaitingMove.Subscribe(*this, [this] { SliderSidePanel(); });
  if (StartingDragArea* tray = grid->startingDragArea) {
    tray->OnDragStarted.Subscribe(*this, [this] { CloseSidePanel(); });
    tray->OnCubeReturned.Subscribe(*this, [this] { SliderSidePanel(); });
  }
}

void SidePanel::OpenShopButton() {
  engine::Log::Info("SHOP PANEL AÇILACAK");
  if (ShopPanel::instance) ShopPanel::instance->OpenShopPanel();
}

void SidePanel::CloseSidePanel() {
  slideSidePanel.Kill(false);
  if (shopButton) shopButton->SetInteractable(false);
  if (mapButton) mapButton->SetInteractable(false);
  if (!bg) return;
  auto* rt = bg->GetComponent<engine::RectTransform>();
  if (!rt) return;
  engine::GameObject* panel = bg;
  slideSidePanel = engine::Tweens()
                       .To([rt] { return rt->AnchoredPosition().x; },
                           [rt](float x) {
                             rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
                           },
                           kSlideX, kSlideSeconds)
                       .SetTarget(bg->Id())
                       .OnComplete([panel] { panel->SetActive(false); });
}

}  // namespace game
