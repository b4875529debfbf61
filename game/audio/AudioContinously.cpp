#include "game/audio/AudioContinously.h"

#include <memory>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/board/BlockGrid.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/input/InputPanel.h"

namespace game {

void AudioContinously::Start() {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  grid->Round().OnSpreadStarted.Subscribe(*this, [this] {
    hurryOpen_ = true;
    PlayWithLoop();
  });
  // After the score sequence's own reset to full speed (it listens from its
  // Awake), so a hurry carries on through the counting.
  grid->Round().OnResolved.Subscribe(*this, [this](const Resolution&) { StopWithLoop(); });
  // The hurry ends as the outcome is announced: the result screens' own
  // timing (the bonus sweep) runs at the normal speed.
  grid->OnLevelLost.Subscribe(*this, [this] { EndHurry(); });
  if (LevelManager::instance) LevelManager::instance->OnVictory.Subscribe(*this, [this] { EndHurry(); });
  if (tapSurface) tapSurface->OnTap.Subscribe(*this, [this] { Hurry(); });
}

void AudioContinously::ApplyScale() { engine::Time::SetTimeScale(slow_ * hurry_); }

void AudioContinously::Hurry() {
  if (!hurryOpen_ || Hurried()) return;
  hurry_ = kHurrySpeed;
  ApplyScale();
}

void AudioContinously::EndHurry() {
  hurryOpen_ = false;
  if (!Hurried()) return;
  hurry_ = 1.0f;
  ApplyScale();
}

void AudioContinously::PlayWithLoop() {
  auto* source = GetComponent<engine::AudioSource>();
  if (source) source->Play();
  auto speed = std::make_shared<float>(kStartSpeed);
  scaleTime = engine::Tweens()
                  .To([speed] { return *speed; },
                      [this, speed, source](float v) {
                        *speed = v;
                        slow_ = v;
                        ApplyScale();
                        if (source) source->SetPitch(v);
                      },
                      1.0f, kEaseSeconds)
                  .SetTarget(Owner().Id());
  if (!animCurve.Empty()) scaleTime.SetEase(animCurve);
  if (source) {
    int sound = GameManager::Sound();
    if (sound == 1)
      source->SetMute(false);
    else if (sound == 0)
      source->SetMute(true);
  }
}

void AudioContinously::OnDestroy() {
  // A reload in the middle of the slow motion must not leave the next level slowed.
  if (!scaleTime.IsActive() && !Hurried()) return;
  scaleTime.Kill(false);
  slow_ = 1.0f;
  ApplyScale();
}

void AudioContinously::StopWithLoop() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Stop();
  scaleTime.Kill(false);
  slow_ = 1.0f;
  ApplyScale();
}

}  // namespace game
