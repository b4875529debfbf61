#pragma once
// A tween manager with a hand-held set of live objects, stepped frame by frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

struct TweenFixture : ::testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;

  TweenFixture() {
    engine::Log::SetQuiet(true);
    engine::Log::ClearHistory();
    tweens.SetLivenessOracle([this](engine::ObjectId id) { return alive.count(id.index) > 0; });
  }

  void Step(float dt) { tweens.Update(dt, dt); }
  // Steps `seconds` in frames of `frame`, the last frame shortened to land exactly.
  void Run(float seconds, float frame = kFrame) {
    int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) Step(frame);
  }

  // A float tween on `value` from its current value.
  engine::Tween FloatTo(float& value, float end, float duration) {
    float* v = &value;
    return tweens.To([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
  }

  engine::ObjectId Spawn() {
    engine::ObjectId id{nextIndex++, 1};
    alive.insert(id.index);
    return id;
  }
  void Destroy(engine::ObjectId id) { alive.erase(id.index); }

  std::vector<std::string> journal;  // declared first so it outlives callbacks holding it
  std::set<uint32_t> alive;
  uint32_t nextIndex = 1;
  engine::TweenManager tweens;
};
