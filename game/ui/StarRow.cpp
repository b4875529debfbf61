#include "game/ui/StarRow.h"

#include "engine/tween/TransformTweens.h"
#include "game/audio/AudioManager.h"

namespace game {

void StarRow::Show(int lit) {
  lit_ = lit;
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
    if (!stars[i]) continue;
    stars[i]->color = i < lit ? kLit : kDim;
    stars[i]->GetTransform().SetLocalScale({1, 1, 1});
  }
}

void StarRow::PopIn(int lit, float delay) {
  Show(0);
  lit_ = lit;
  for (int i = 0; i < lit && i < static_cast<int>(stars.size()); ++i) {
    engine::Image* star = stars[i];
    if (!star) continue;
    engine::Transform& t = star->GetTransform();
    // From nothing, past full size and back, as the score label pulses.
    engine::Scale(t, 0.0f, 0.0f).SetDelay(delay + i * kStaggerSeconds).OnComplete([star, &t] {
      star->color = kLit;
      AudioManager::Play(AudioClipName::Pop);
      engine::Scale(t, kPopScale, kPopSeconds).OnComplete([&t] { engine::Scale(t, 1.0f, kSettleSeconds); });
    });
  }
}

}  // namespace game
