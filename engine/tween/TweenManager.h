#pragma once
// Runs every tween and sequence of the game: one per run, owned by the
// runtime, which calls Update once per frame. Tweens and sequences live in
// preallocated pools owned here; callers hold Tween and Sequence handles.
// Tweens bound to a target object end without completing once it is gone.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SlotPool.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// Pool figures, so a benchmark or a diagnostics page can confirm the reserve holds.
struct TweenPoolStats {
  uint32_t reservedTweens = 0;
  uint32_t reservedSequences = 0;
  uint32_t tweenSlots = 0;  // records that exist, reserve included
  uint32_t sequenceSlots = 0;
  uint32_t liveTweens = 0;  // tweens placed in sequences included
  uint32_t liveSequences = 0;
  uint32_t peakTweens = 0;
  uint32_t peakSequences = 0;
  uint32_t tweenGrowths = 0;  // times a pool had to grow past its reserve
  uint32_t sequenceGrowths = 0;
};

class TweenManager {
 public:
  // Setters capture a little less than other callbacks so the record stays small.
  using Setter = InplaceFunction<void(glm::vec4), kTweenSetterBytes>;
  using Getter = InplaceFunction<glm::vec4(), kTweenCallbackBytes>;
  using LivenessOracle = InplaceFunction<bool(ObjectId), kTweenCallbackBytes>;

  // Until SetLivenessOracle is called, targets are checked against World::Current().
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // The manager that Tween and Sequence handles act on (the most recent one alive).
  static TweenManager* Current() { return current_; }

  // Creates the records up front; growing past them later works but is counted
  // in Stats() and logged.
  void SetCapacity(int tweens, int sequences);
  void SetLivenessOracle(LivenessOracle isAlive);

  // Advances every tween: scaled time unless a tween asked for unscaled.
  // Completions run in creation order. Tweens created during the update start
  // advancing on the next one.
  void Update(float scaledDelta, float unscaledDelta);

  // Animates a value through a getter and a setter. The value type comes from
  // the getter: float, int (rounded, like counting), glm::vec2, vec3, vec4
  // (colours). The start value is read when the tween starts, after its delay.
  template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
  Tween To(G&& getter, S&& setter, const std::type_identity_t<T>& endValue, float duration);

  // Fades only the alpha of a colour; the other channels are read back every
  // step, so whatever else changes them keeps its say.
  template <class G, class S>
  Tween ToAlpha(G&& getter, S&& setter, float endAlpha, float duration);

  // Euler angles in degrees through a getter and a setter.
  template <class G, class S>
  Tween ToAngles(G&& getter, S&& setter, const glm::vec3& endDegrees, float duration, RotateMode mode);

  // A position whose horizontal part eases to `end` while y also follows
  // `numJumps` arcs of height `jumpPower`.
  template <class G, class S>
  Tween ToJump(G&& getter, S&& setter, const glm::vec3& end, float jumpPower, int numJumps, float duration);

  Sequence CreateSequence();

  // Kills every tween and sequence bound to `target`, in creation order; returns how many.
  int KillTweensOf(ObjectId target, bool complete = false);
  void KillAll(bool complete = false);

  TweenPoolStats Stats() const;
  // Tweens still running or waiting (those placed in sequences included).
  int ActiveTweenCount() const { return static_cast<int>(tweens_.Live() - pendingTweenReclaims_.size()); }

 private:
  friend class Tween;
  friend class Sequence;

  enum class Kind : uint8_t { Value, Alpha, Angles, Jump };
  enum class State : uint8_t { Free, Alive, Dead };

  // What the per-frame loop reads: exactly two cache lines, dense in the pool.
  struct alignas(64) TweenSlot {
    Setter setter;
    State state = State::Free;
    Kind kind = Kind::Value;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool unscaled = false;
    bool snapping = false;
    bool hasCurve = false;
    bool hasOnUpdate = false;
    bool inSequence = false;  // driven by its sequence, not by the update loop
    // Running, started, no target, no extras: the update loop handles it inline.
    bool fast = false;
    uint32_t generation = 0;
    int32_t completedLoops = 0;
    float duration = 0.0f;
    float invDuration = 0.0f;
    float elapsed = 0.0f;  // within the current cycle
    ObjectId target;
    glm::vec4 start{0.0f};
    glm::vec4 change{0.0f};
  };
  static_assert(sizeof(TweenSlot) == 128, "keep the per-frame record at two cache lines");

  // What a tween needs only when it starts, ends or is set up.
  struct TweenExtra {
    bool advanced = false;   // has seen an update, so it can no longer join a sequence
    bool finishing = false;  // inside Finish: a second completion is refused
    int32_t loops = 1;
    float delayLeft = 0.0f;
    RotateMode rotateMode = RotateMode::Fast;
    glm::vec4 end{0.0f};
    float jumpPower = 0.0f;
    int32_t numJumps = 1;
    Getter getter;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    Curve curve;
  };

  enum class StepKind : uint8_t { Tween, Interval, Callback };
  enum class Placement : uint8_t { Append, Join, Insert };
  struct SequenceStep {
    StepKind kind = StepKind::Interval;
    Placement placement = Placement::Append;
    bool done = false;
    float at = 0.0f;      // Insert time, Interval length
    float start = 0.0f;   // laid out when the sequence starts
    float length = 0.0f;  // infinite for endless tweens
    Tween tween;
    TweenCallback callback;
  };

  struct SequenceSlot {
    State state = State::Free;
    bool started = false;
    bool finishing = false;
    bool unscaled = false;
    uint32_t generation = 0;
    float delayLeft = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    ObjectId target;
    std::vector<SequenceStep> steps;
    TweenCallback onComplete;
  };

  // An entry of the creation-ordered run list; sequences carry kSequenceBit.
  struct RunEntry {
    uint32_t index;
    uint32_t generation;
  };
  static constexpr uint32_t kSequenceBit = 0x80000000u;

  template <class T>
  struct ValueTraits;

  Tween Create(Kind kind, const glm::vec4& end, float duration, Getter getter, Setter setter);

  TweenSlot* Resolve(Tween t);
  const TweenSlot* Resolve(Tween t) const;
  SequenceSlot* Resolve(Sequence s);
  const SequenceSlot* Resolve(Sequence s) const;

  bool IsTargetAlive(ObjectId target);
  // Recomputes TweenSlot::fast; called wherever one of its inputs changes.
  static void RefreshFastPath(TweenSlot& s) {
    s.fast = s.state == State::Alive && s.started && !s.target && s.kind == Kind::Value && !s.hasCurve && !s.snapping &&
             !s.hasOnUpdate && !s.inSequence;
  }
  // Advances a tween by dt; false once it has ended (completed, killed or target gone).
  bool Advance(uint32_t index, float dt);
  bool StartTween(uint32_t index);
  void Write(uint32_t index, float progressTime, int32_t cycle);
  void Finish(uint32_t index);
  void KillTween(uint32_t index, bool complete);
  void EndSilently(uint32_t index);

  bool AdvanceSequence(uint32_t index, float dt);
  void LayOut(SequenceSlot& q);
  void KillSequence(uint32_t index, bool complete);
  void EndSequenceSilently(uint32_t index);
  bool PlaceStep(Sequence handle, SequenceStep step);

  void ReclaimLater(uint32_t index);
  void ReclaimSequenceLater(uint32_t index);
  // Frees dead records once no callback or update can still be running from them.
  void ReclaimIfIdle();
  void ReportGrowth();

  static inline TweenManager* current_ = nullptr;
  // One process-wide counter, so a handle from an earlier manager never matches.
  static inline uint32_t nextGeneration_ = 1;

  SlotPool<TweenSlot, TweenExtra> tweens_;
  SlotPool<SequenceSlot> sequences_;
  std::vector<RunEntry> running_;
  std::vector<uint32_t> pendingTweenReclaims_;
  std::vector<uint32_t> pendingSequenceReclaims_;
  LivenessOracle isAlive_;
  // Nonzero while an update or a kill may be running callbacks; records are
  // freed only once it drops back to zero.
  int busy_ = 0;
  uint32_t reportedGrowths_ = 0;
};

template <>
struct TweenManager::ValueTraits<float> {
  static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
  static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenManager::ValueTraits<int> {
  // A float holds whole numbers exactly only up to 2^24, and INT_MAX rounds
  // up past the int range: a coin counter near 2^31 ended on the wrong
  // number or a negative one. Split into two 16-bit halves each component is
  // exact at both ends, and easing is linear per component, so the halves
  // recombine to the same curve.
  static glm::vec4 Pack(int v) { return {static_cast<float>(v >> 16), static_cast<float>(v & 0xFFFF), 0.0f, 0.0f}; }
  static int Unpack(const glm::vec4& v) {
    const double whole = std::round(static_cast<double>(v.x) * 65536.0 + static_cast<double>(v.y));
    return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
  }
};
template <>
struct TweenManager::ValueTraits<glm::vec2> {
  static glm::vec4 Pack(const glm::vec2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
  static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenManager::ValueTraits<glm::vec3> {
  static glm::vec4 Pack(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
  static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenManager::ValueTraits<glm::vec4> {
  static glm::vec4 Pack(const glm::vec4& v) { return v; }
  static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};

template <class G, class S, class T>
Tween TweenManager::To(G&& getter, S&& setter, const std::type_identity_t<T>& endValue, float duration) {
  using Traits = ValueTraits<T>;
  static_assert(std::is_invocable_v<S&, T>, "the setter must take the getter's value type");
  return Create(Kind::Value, Traits::Pack(endValue), duration,
                Getter([g = std::forward<G>(getter)]() mutable { return Traits::Pack(g()); }),
                Setter([s = std::forward<S>(setter)](glm::vec4 v) mutable { s(Traits::Unpack(v)); }));
}

template <class G, class S>
Tween TweenManager::ToAlpha(G&& getter, S&& setter, float endAlpha, float duration) {
  return Create(Kind::Alpha, {0.0f, 0.0f, 0.0f, endAlpha}, duration,
                Getter([g = std::forward<G>(getter)]() mutable { return glm::vec4(g()); }),
                Setter([s = std::forward<S>(setter)](glm::vec4 v) mutable { s(v); }));
}

template <class G, class S>
Tween TweenManager::ToAngles(G&& getter, S&& setter, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  Tween t =
      Create(Kind::Angles, ValueTraits<glm::vec3>::Pack(endDegrees), duration,
             Getter([g = std::forward<G>(getter)]() mutable { return ValueTraits<glm::vec3>::Pack(g()); }),
             Setter([s = std::forward<S>(setter)](glm::vec4 v) mutable { s(ValueTraits<glm::vec3>::Unpack(v)); }));
  if (Resolve(t)) tweens_.ExtraOf(t.index_).rotateMode = mode;
  return t;
}

template <class G, class S>
Tween TweenManager::ToJump(G&& getter, S&& setter, const glm::vec3& end, float jumpPower, int numJumps,
                           float duration) {
  Tween t =
      Create(Kind::Jump, ValueTraits<glm::vec3>::Pack(end), duration,
             Getter([g = std::forward<G>(getter)]() mutable { return ValueTraits<glm::vec3>::Pack(g()); }),
             Setter([s = std::forward<S>(setter)](glm::vec4 v) mutable { s(ValueTraits<glm::vec3>::Unpack(v)); }));
  if (Resolve(t)) {
    TweenExtra& x = tweens_.ExtraOf(t.index_);
    x.jumpPower = std::isfinite(jumpPower) ? jumpPower : 0.0f;
    x.numJumps = numJumps < 1 ? 1 : numJumps;
  }
  return t;
}

}  // namespace engine
