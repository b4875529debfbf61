#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void Animator::Seek(float time) {
  time_ = std::clamp(time, 0.0f, clip.length);
  Apply();
}

void Animator::Apply() {
  for (AnimationTrack& t : clip.tracks)
    if (t.apply) t.apply(t.curve.Evaluate(time_));
}

void Animator::Update() {
  if (speed <= 0.0f || clip.length <= 0.0f) return;
  float from = time_;
  float to = time_ + Time::DeltaTime() * speed;
  // Events fire once as the play head crosses them, across a loop too. An event
  // may change the speed; the rest of the step then waits for the next frame.
  while (true) {
    float end = std::min(to, clip.length);
    for (AnimationEvent& e : clip.events) {
      if (e.time > from && e.time <= end) {
        time_ = e.time;
        if (e.call) e.call();
        if (speed <= 0.0f) {
          Apply();
          return;
        }
      }
    }
    if (to < clip.length || !clip.loop) {
      time_ = std::min(to, clip.length);
      break;
    }
    to -= clip.length;
    from = 0.0f;
    if (clip.events.empty() || !clip.loop) continue;
    // An event at exactly 0 fires at the start of every loop.
    for (AnimationEvent& e : clip.events)
      if (e.time <= 0.0f && e.call) e.call();
  }
  Apply();
}

}  // namespace engine
