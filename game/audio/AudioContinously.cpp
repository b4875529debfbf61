/*
 * Links the board's spread to a looping sound and the global time scale. Start subscribes to two
 * events of the round: the spread's start runs PlayWithLoop, which plays the source and starts one
 * tween writing time scale and pitch together, and the resolution runs StopWithLoop. StopWithLoop
 * and OnDestroy both kill that tween and set the scale back to 1.
 */
#include "game/audio/AudioContinously.h"

#include <memory>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/board/BlockGrid.h"
#include "game/core/GameManager.h"

namespace game {

void AudioContinously::Start() {
  BlockGrid* grid = BlockGrid::instance.Get();
  if (!grid) return;
  grid->Round().OnSpreadStarted.Subscribe(*this, [this] { PlayWithLoop(); });
  grid->Round().OnResolved.Subscribe(*this, [this](const Resolution&) { StopWithLoop(); });
}

void AudioContinously::PlayWithLoop() {
  auto* source = GetComponent<engine::AudioSource>();
  if (source) source->Play();
  // Shared on the heap because the tween's two lambdas still use it after this call returns; the
  // getter first gives 0.4, and each step stores the new value.
  auto speed = std::make_shared<float>(kStartSpeed);
  scaleTime = engine::Tweens()
                  .To([speed] { return *speed; },
                      [speed, source](float v) {
                        *speed = v;
                        engine::Time::SetTimeScale(v);
                        if (source) source->SetPitch(v);
                      },
                      1.0f, kEaseSeconds)
                  .SetTarget(Owner().Id());
  if (!animCurve.Empty()) scaleTime.SetEase(animCurve);
  // Only a stored 1 or 0 touches the mute; any other value leaves it as it was.
  if (source) {
    int sound = GameManager::Sound();
    if (sound == 1) source->SetMute(false);
    else if (sound == 0) source->SetMute(true);
  }
}

void AudioContinously::OnDestroy() {
  // A reload in the middle of the slow motion must not leave the next level slowed.
  if (!scaleTime.IsActive()) return;
  scaleTime.Kill(false);
  engine::Time::SetTimeScale(1.0f);
}

void AudioContinously::StopWithLoop() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Stop();
  // Killed before the reset, so a tween stopped halfway, at 0.7 say, cannot write its slower scale
  // over the 1.
  scaleTime.Kill(false);
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace game
