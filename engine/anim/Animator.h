#pragma once
// Plays one authored clip on its object: keyed float tracks that write values
// (positions, alphas) and events that call operations at authored times. The
// playback speed scales it; speed 0 freezes it where it is. Runs in scaled time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Curve.h"

namespace engine {

struct AnimationEvent {
  float time = 0.0f;
  std::function<void()> call;
};

struct AnimationTrack {
  Curve curve;  // value over clip time
  std::function<void(float)> apply;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;
  bool loop = true;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order
};

class Animator : public Behaviour {
 public:
  AnimationClip clip;
  float speed = 1.0f;

  float Time() const { return time_; }
  void Update() override;
  // Jumps to a clip time without firing the events on the way.
  void Seek(float time);

 private:
  void Apply();
  float time_ = 0.0f;
};

}  // namespace engine
