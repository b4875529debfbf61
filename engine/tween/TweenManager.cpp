#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Float time adds up with tiny errors; a tween this close to its end has ended,
// so a 1 s tween stepped at 60 Hz completes on frame 60, not 61.
constexpr float kTimeEpsilon = 1e-5f;
// Steps a sequence can take before its step list has to grow.
constexpr size_t kSequenceStepReserve = 8;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
// A jump arc 4p(1-p) peaks at exactly 1 halfway through.
constexpr float kArcPeak = 4.0f;

// A NaN, infinite or negative delta counts as no time passing, so one bad frame cannot spoil
// elapsed for good.
float SanitiseDelta(float dt) { return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f; }
float SanitiseDuration(float d) { return std::isfinite(d) && d > 0.0f ? d : 0.0f; }

// fmod keeps the sign and leaves a value inside one turn, so a single correction is enough: 340
// becomes -20, -270 becomes 90, and exactly 180 or -180 keeps its direction.
float ShortestAngle(float degrees) {
  float d = std::fmod(degrees, kFullTurn);
  if (d > kHalfTurn) d -= kFullTurn;
  if (d < -kHalfTurn) d += kFullTurn;
  return d;
}

}  // namespace

TweenManager::TweenManager() {
  isAlive_ = [](ObjectId id) { return World::IsAliveInCurrent(id); };
  current_ = this;
}

TweenManager::~TweenManager() {
  // A manager created later may have taken over already; its registration must survive this one's
  // end.
  if (current_ == this) current_ = nullptr;
}

void TweenManager::SetCapacity(int tweens, int sequences) {
  uint32_t t = tweens > 0 ? static_cast<uint32_t>(tweens) : 0;
  uint32_t q = sequences > 0 ? static_cast<uint32_t>(sequences) : 0;
  tweens_.Reserve(t);
  sequences_.Reserve(q);
  for (uint32_t i = 0; i < sequences_.Size(); ++i) sequences_[i].steps.reserve(kSequenceStepReserve);
  // The run list holds tweens and sequences together, so it needs room for both. Pools fill in
  // chunks of 256: a request for 300 tweens yields 512 slots in a fresh pool, and the lists are
  // sized by those slots.
  running_.reserve(tweens_.Size() + sequences_.Size());
  pendingTweenReclaims_.reserve(tweens_.Size());
  pendingSequenceReclaims_.reserve(sequences_.Size());
  reportedGrowths_ = tweens_.Growths() + sequences_.Growths();
}

void TweenManager::SetLivenessOracle(LivenessOracle isAlive) {
  if (isAlive)
    isAlive_ = std::move(isAlive);
  else
    isAlive_ = [](ObjectId id) { return World::IsAliveInCurrent(id); };
}

TweenPoolStats TweenManager::Stats() const {
  TweenPoolStats s;
  s.reservedTweens = tweens_.Reserved();
  s.reservedSequences = sequences_.Reserved();
  s.tweenSlots = tweens_.Size();
  s.sequenceSlots = sequences_.Size();
  s.liveTweens = tweens_.Live();
  s.liveSequences = sequences_.Live();
  s.peakTweens = tweens_.Peak();
  s.peakSequences = sequences_.Peak();
  s.tweenGrowths = tweens_.Growths();
  s.sequenceGrowths = sequences_.Growths();
  return s;
}

void TweenManager::ReportGrowth() {
  uint32_t growths = tweens_.Growths() + sequences_.Growths();
  // Logs once per new growth rather than on each creation.
  if (growths == reportedGrowths_) return;
  reportedGrowths_ = growths;
  Log::Warning("tweens: pool grew past its reserve (" + std::to_string(tweens_.Size()) + " tween slots for " +
               std::to_string(tweens_.Reserved()) + " reserved, " + std::to_string(sequences_.Size()) +
               " sequence slots for " + std::to_string(sequences_.Reserved()) + " reserved)");
}

// ---- Creation and lookup ----

Tween TweenManager::Create(Kind kind, const glm::vec4& end, float duration, Getter getter, Setter setter) {
  uint32_t index = tweens_.Acquire();
  ReportGrowth();
  TweenSlot& s = tweens_[index];
  // The slot may have held another tween, so its fields are set afresh; a leftover curve is not
  // read because hasCurve is false.
  s.state = State::Alive;
  s.kind = kind;
  s.ease = kDefaultEase;
  s.loopType = LoopType::Restart;
  s.started = false;
  s.unscaled = false;
  s.snapping = false;
  s.hasCurve = false;
  s.hasOnUpdate = false;
  s.fast = false;
  s.generation = nextGeneration_++;
  // On wrapping round, skip 0, which marks a handle that names nothing.
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  s.completedLoops = 0;
  s.duration = SanitiseDuration(duration);
  s.invDuration = s.duration > 0.0f ? 1.0f / s.duration : 0.0f;
  s.elapsed = 0.0f;
  s.target = ObjectId{};
  // Start and change are filled in by StartTween, when the tween first plays.
  s.start = glm::vec4(0.0f);
  s.change = glm::vec4(0.0f);
  s.inSequence = false;
  s.setter = std::move(setter);
  TweenExtra& x = tweens_.ExtraOf(index);
  x.advanced = false;
  x.finishing = false;
  x.loops = 1;
  x.delayLeft = 0.0f;
  x.rotateMode = RotateMode::Fast;
  x.end = end;
  x.jumpPower = 0.0f;
  x.numJumps = 1;
  x.getter = std::move(getter);
  x.onUpdate = nullptr;
  x.onComplete = nullptr;
  running_.push_back({index, s.generation});
  return Tween(index, s.generation);
}

Sequence TweenManager::CreateSequence() {
  uint32_t index = sequences_.Acquire();
  ReportGrowth();
  SequenceSlot& q = sequences_[index];
  q.state = State::Alive;
  q.started = false;
  q.finishing = false;
  q.unscaled = false;
  q.generation = nextGeneration_++;
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  q.delayLeft = 0.0f;
  q.elapsed = 0.0f;
  q.duration = 0.0f;
  q.target = ObjectId{};
  q.steps.clear();
  if (q.steps.capacity() < kSequenceStepReserve) q.steps.reserve(kSequenceStepReserve);
  q.onComplete = nullptr;
  // The flag bit in the index is what separates sequences from tweens in the shared run list.
  running_.push_back({index | kSequenceBit, q.generation});
  return Sequence(index, q.generation);
}

TweenManager::TweenSlot* TweenManager::Resolve(Tween t) {
  if (t.generation_ == 0 || t.index_ >= tweens_.Size()) return nullptr;
  TweenSlot& s = tweens_[t.index_];
  // A Dead record no longer resolves even though its data is kept until reclaiming, so inside
  // OnComplete the tween's own handle is already inert.
  return s.generation == t.generation_ && s.state == State::Alive ? &s : nullptr;
}

const TweenManager::TweenSlot* TweenManager::Resolve(Tween t) const {
  return const_cast<TweenManager*>(this)->Resolve(t);
}

TweenManager::SequenceSlot* TweenManager::Resolve(Sequence q) {
  if (q.generation_ == 0 || q.index_ >= sequences_.Size()) return nullptr;
  SequenceSlot& s = sequences_[q.index_];
  return s.generation == q.generation_ && s.state == State::Alive ? &s : nullptr;
}

const TweenManager::SequenceSlot* TweenManager::Resolve(Sequence q) const {
  return const_cast<TweenManager*>(this)->Resolve(q);
}

bool TweenManager::IsTargetAlive(ObjectId target) { return !target || isAlive_(target); }

// ---- The frame ----

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  const float scaled = SanitiseDelta(scaledDelta);
  const float unscaled = SanitiseDelta(unscaledDelta);
  ++busy_;
  // Compacts the run list in place while walking it; entries appended by
  // callbacks (new tweens) sit past `n` and wait for the next update.
  const size_t n = running_.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    // Copied, not referenced: a callback that creates a tween may make running_ reallocate.
    const RunEntry e = running_[i];
    bool keep;
    if (e.index & kSequenceBit) {
      const uint32_t index = e.index & ~kSequenceBit;
      SequenceSlot& q = sequences_[index];
      keep = q.generation == e.generation && q.state == State::Alive &&
             AdvanceSequence(index, q.unscaled ? unscaled : scaled);
    } else {
      TweenSlot& s = tweens_[e.index];
      // A tween placed in a sequence drops out of this list and is advanced by its sequence
      // instead. The generation test discards an old entry whose slot now belongs to a newer
      // tween, which has its own entry.
      if (s.generation != e.generation || s.state != State::Alive || s.inSequence) {
        keep = false;
      } else {
        const float dt = s.unscaled ? unscaled : scaled;
        const float elapsed = s.elapsed + dt;
        // Nearly every frame of nearly every tween: running mid-cycle, no target
        // to check, no extras. Done here without a call; the rest goes to Advance.
        if (s.fast && elapsed < s.duration - kTimeEpsilon) {
          s.elapsed = elapsed;
          const float t = elapsed * s.invDuration;  // inside [0, 1) here
          const bool backwards = s.loopType == LoopType::Yoyo && (s.completedLoops & 1);
          glm::vec4 v = s.start + s.change * EaseInRange(s.ease, backwards ? 1.0f - t : t);
          if (s.loopType == LoopType::Incremental) v += s.change * static_cast<float>(s.completedLoops);
          s.setter(v);
          keep = s.state == State::Alive;
        } else {
          keep = Advance(e.index, dt);
        }
      }
    }
    if (keep) {
      if (kept != i) running_[kept] = e;
      ++kept;
    }
  }
  for (size_t i = n; i < running_.size(); ++i) running_[kept++] = running_[i];
  running_.resize(kept);
  --busy_;
  ReclaimIfIdle();
}

bool TweenManager::Advance(uint32_t index, float dt) {
  TweenSlot& s = tweens_[index];
  if (!s.started) tweens_.ExtraOf(index).advanced = true;
  // Checked before anything is read or written, so a setter never touches a destroyed object.
  if (!IsTargetAlive(s.target)) {
    EndSilently(index);
    return false;
  }
  if (!s.started) {
    TweenExtra& x = tweens_.ExtraOf(index);
    if (x.delayLeft > 0.0f) {
      x.delayLeft -= dt;
      if (x.delayLeft > 0.0f) return true;
      // Time left over from the delay goes to the tween: with 0.2 s to wait and a step of 0.5 s,
      // delayLeft is -0.3 and the tween plays 0.3 s.
      dt = -x.delayLeft;
      x.delayLeft = 0.0f;
    }
    if (!StartTween(index)) return false;
  }
  if (s.duration <= 0.0f) {
    // With no length the end is reached at once; an endless tween has no last cycle to finish, so
    // it writes its end value on each update.
    if (tweens_.ExtraOf(index).loops >= 0) {
      Finish(index);
      return false;
    }
    Write(index, 1.0f, 0);
  } else {
    s.elapsed += dt;
    if (s.elapsed >= s.duration - kTimeEpsilon) {
      // Counts whole cycles in the elapsed time, as a long step can cross several. For 0.5 s
      // cycles and 1.2 s elapsed that is 2, leaving 0.2 s; with 3 loops and none completed the
      // tween goes on, with 2 it finishes.
      const double cycles = std::floor((static_cast<double>(s.elapsed) + kTimeEpsilon) * s.invDuration);
      const int32_t loops = tweens_.ExtraOf(index).loops;
      if (loops >= 0 && s.completedLoops + cycles >= loops) {
        Finish(index);
        return false;
      }
      s.completedLoops += static_cast<int32_t>(std::min(cycles, 1e9));
      // A cycle closed early by the epsilon leaves a tiny negative rest, which becomes 0.
      s.elapsed = std::max(0.0f, static_cast<float>(s.elapsed - cycles * s.duration));
    }
    Write(index, s.elapsed * s.invDuration, s.completedLoops);
  }
  if (s.state != State::Alive) return false;
  if (s.hasOnUpdate) tweens_.ExtraOf(index).onUpdate();
  return s.state == State::Alive;
}

bool TweenManager::StartTween(uint32_t index) {
  TweenSlot& s = tweens_[index];
  const TweenExtra& x = tweens_.ExtraOf(index);
  s.started = true;
  glm::vec4 current = x.getter();
  if (s.state != State::Alive) return false;
  s.start = current;
  switch (s.kind) {
    case Kind::Value:
    case Kind::Jump: s.change = x.end - current; break;
    case Kind::Alpha: s.change = glm::vec4(0.0f, 0.0f, 0.0f, x.end.w - current.w); break;
    case Kind::Angles: {
      glm::vec4 d = x.end - current;
      if (x.rotateMode == RotateMode::Fast)
        for (int i = 0; i < 3; ++i) d[i] = ShortestAngle(d[i]);
      d.w = 0.0f;
      s.change = d;
      break;
    }
  }
  RefreshFastPath(s);
  return true;
}

void TweenManager::Write(uint32_t index, float t, int32_t cycle) {
  TweenSlot& s = tweens_[index];
  const bool backwards = s.loopType == LoopType::Yoyo && (cycle & 1);
  const float u = backwards ? 1.0f - t : t;
  const float p = s.hasCurve ? tweens_.ExtraOf(index).curve.EvaluateNormalised(u) : EaseValue(s.ease, u);
  glm::vec4 v = s.start + s.change * p;
  // Each finished cycle shifts the range by one whole change: from 0 towards 10, cycle 2 at
  // progress 0.5 writes 5 + 20 = 25.
  if (s.loopType == LoopType::Incremental && cycle > 0) v += s.change * static_cast<float>(cycle);
  if (s.kind == Kind::Jump) {
    const TweenExtra& x = tweens_.ExtraOf(index);
    // Hops follow plain time, not eased progress, so they last equally long. With 2 jumps, u of
    // 0.25 gives phase 0.5 and the full jumpPower; at the end the phase is forced to 0 so the arc
    // adds nothing.
    float phase = u * static_cast<float>(x.numJumps);
    phase -= std::floor(phase);
    if (u >= 1.0f) phase = 0.0f;
    v.y += x.jumpPower * kArcPeak * phase * (1.0f - phase);
  } else if (s.kind == Kind::Alpha) {
    // Reads the colour again so changes made elsewhere to the other channels are kept.
    glm::vec4 colour = tweens_.ExtraOf(index).getter();
    if (s.state != State::Alive) return;
    colour.w = v.w;
    v = colour;
  }
  if (s.snapping) v = glm::vec4(std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w));
  s.setter(v);
}

void TweenManager::Finish(uint32_t index) {
  TweenSlot& s = tweens_[index];
  TweenExtra& x = tweens_.ExtraOf(index);
  // Stops a second completion from inside the final write or OnUpdate.
  if (x.finishing) return;
  x.finishing = true;
  const int32_t loops = x.loops;
  // The last cycle decides where the tween rests: 2 yoyo loops end on cycle 1, back at the start
  // value, and 3 incremental loops end 3 changes away. An endless tween ends at the close of its
  // current cycle.
  const int32_t lastCycle = loops >= 0 ? std::max(loops - 1, 0) : s.completedLoops;
  s.completedLoops = lastCycle;
  s.elapsed = s.duration;
  Write(index, 1.0f, lastCycle);
  if (s.state != State::Alive) return;
  if (s.hasOnUpdate) x.onUpdate();
  if (s.state != State::Alive) return;
  // Dead before OnComplete, so the callback sees the tween as over and killing it again does
  // nothing.
  s.state = State::Dead;
  RefreshFastPath(s);
  ReclaimLater(index);
  // The record stays intact until the update is over, so this runs safely
  // even if it kills or creates tweens.
  if (x.onComplete) x.onComplete();
}

void TweenManager::KillTween(uint32_t index, bool complete) {
  TweenSlot& s = tweens_[index];
  if (s.state != State::Alive) return;
  if (complete && tweens_.ExtraOf(index).finishing) return;
  if (complete && IsTargetAlive(s.target)) {
    if (!s.started) {
      tweens_.ExtraOf(index).delayLeft = 0.0f;
      // A tween that never played has no start or change yet; without this, Finish would work from
      // zeros.
      if (!StartTween(index)) return;
    }
    Finish(index);
  } else {
    EndSilently(index);
  }
}

void TweenManager::EndSilently(uint32_t index) {
  TweenSlot& s = tweens_[index];
  if (s.state != State::Alive) return;
  // No setter or callback is called on this path, so it can be used when the target is already
  // destroyed.
  s.state = State::Dead;
  RefreshFastPath(s);
  ReclaimLater(index);
}

// ---- Sequences ----

bool TweenManager::PlaceStep(Sequence handle, SequenceStep step) {
  SequenceSlot* q = Resolve(handle);
  if (!q) return false;
  if (q->started) {
    Log::Error("tweens: a sequence cannot take new steps once it has started");
    return false;
  }
  if (step.kind == StepKind::Tween) {
    TweenSlot* t = Resolve(step.tween);
    if (!t) return false;
    // The advanced flag catches a tween still waiting out its delay: it has not started, but its
    // clock has already run.
    if (t->inSequence || t->started || tweens_.ExtraOf(step.tween.index_).advanced) {
      Log::Error("tweens: a tween that has started or is in another sequence cannot join a sequence");
      return false;
    }
    t->inSequence = true;
    RefreshFastPath(*t);
  }
  q->steps.push_back(std::move(step));
  return true;
}

void TweenManager::LayOut(SequenceSlot& q) {
  float end = 0.0f;
  float lastStart = 0.0f;
  for (SequenceStep& st : q.steps) {
    switch (st.kind) {
      case StepKind::Tween:
        if (const TweenSlot* t = Resolve(st.tween)) {
          const TweenExtra& x = tweens_.ExtraOf(st.tween.index_);
          st.length = x.delayLeft + (x.loops < 0 ? kInfinity : t->duration * static_cast<float>(x.loops));
        } else {
          st.length = 0.0f;
        }
        break;
      case StepKind::Interval: st.length = st.at; break;
      case StepKind::Callback: st.length = 0.0f; break;
    }
    switch (st.placement) {
      case Placement::Append: st.start = end; break;
      case Placement::Join: st.start = lastStart; break;
      case Placement::Insert: st.start = st.at; break;
    }
    lastStart = st.start;
    end = std::max(end, st.start + st.length);
  }
  q.duration = end;
  // Stable insertion sort by start time: a handful of steps, and no scratch memory.
  for (size_t i = 1; i < q.steps.size(); ++i)
    for (size_t j = i; j > 0 && q.steps[j].start < q.steps[j - 1].start; --j) std::swap(q.steps[j], q.steps[j - 1]);
}

bool TweenManager::AdvanceSequence(uint32_t index, float dt) {
  SequenceSlot& q = sequences_[index];
  if (!IsTargetAlive(q.target)) {
    EndSequenceSilently(index);
    return false;
  }
  if (!q.started) {
    if (q.delayLeft > 0.0f) {
      q.delayLeft -= dt;
      if (q.delayLeft > 0.0f) return true;
      dt = -q.delayLeft;
      q.delayLeft = 0.0f;
    }
    q.started = true;
    LayOut(q);
  }
  const float before = q.elapsed;
  q.elapsed += dt;
  const float now = q.elapsed;
  bool allDone = true;
  // Steps never move once the sequence has started, so references stay valid.
  for (size_t k = 0; k < q.steps.size(); ++k) {
    SequenceStep& st = q.steps[k];
    if (st.done) continue;
    if (now < st.start - kTimeEpsilon) {
      allDone = false;
      continue;
    }
    const bool windowOver = now >= st.start + st.length - kTimeEpsilon;
    switch (st.kind) {
      case StepKind::Interval: st.done = windowOver; break;
      case StepKind::Callback:
        st.done = true;
        if (st.callback) st.callback();
        break;
      case StepKind::Tween: {
        if (!Resolve(st.tween)) {
          st.done = true;
          break;
        }
        const float from = std::clamp(before - st.start, 0.0f, st.length);
        const float to = std::clamp(now - st.start, 0.0f, st.length);
        bool alive = Advance(st.tween.index_, to - from);
        // Float sums may leave a tween a hair short when its window closes.
        if (alive && windowOver) {
          KillTween(st.tween.index_, true);
          alive = false;
        }
        if (!alive) {
          st.done = true;
          // Its object is gone: the rest of the sequence would animate a ghost.
          const TweenSlot& t = tweens_[st.tween.index_];
          if (!tweens_.ExtraOf(st.tween.index_).finishing && !IsTargetAlive(t.target)) EndSequenceSilently(index);
        }
        break;
      }
    }
    if (q.state != State::Alive) return false;
    if (!st.done) allDone = false;
  }
  if (!allDone) return true;
  q.state = State::Dead;
  ReclaimSequenceLater(index);
  if (q.onComplete) q.onComplete();
  return false;
}

void TweenManager::KillSequence(uint32_t index, bool complete) {
  SequenceSlot& q = sequences_[index];
  if (q.state != State::Alive) return;
  if (complete && q.finishing) return;
  if (!complete || !IsTargetAlive(q.target)) {
    EndSequenceSilently(index);
    return;
  }
  // Guards against a callback below completing the same sequence again.
  q.finishing = true;
  if (!q.started) {
    q.started = true;
    q.delayLeft = 0.0f;
    // Gives the steps their playing order, so completion follows start times and not the order of
    // placing.
    LayOut(q);
  }
  for (size_t k = 0; k < q.steps.size(); ++k) {
    SequenceStep& st = q.steps[k];
    if (st.done) continue;
    st.done = true;
    if (st.kind == StepKind::Tween) {
      if (Resolve(st.tween)) KillTween(st.tween.index_, true);
    } else if (st.kind == StepKind::Callback && st.callback) {
      st.callback();
    }
    if (q.state != State::Alive) return;
  }
  q.state = State::Dead;
  ReclaimSequenceLater(index);
  if (q.onComplete) q.onComplete();
}

void TweenManager::EndSequenceSilently(uint32_t index) {
  SequenceSlot& q = sequences_[index];
  if (q.state != State::Alive) return;
  q.state = State::Dead;
  // The run list does not advance children, so they have to be ended here or they would hold on to
  // their slots.
  for (SequenceStep& st : q.steps)
    if (st.kind == StepKind::Tween && Resolve(st.tween)) EndSilently(st.tween.index_);
  ReclaimSequenceLater(index);
}

// ---- Kills by target and reclaiming ----

int TweenManager::KillTweensOf(ObjectId target, bool complete) {
  // Tweens without a target also carry a null id; matching it would kill them all.
  if (!target) return 0;
  ++busy_;
  int count = 0;
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    const RunEntry e = running_[i];
    if (e.index & kSequenceBit) {
      const uint32_t index = e.index & ~kSequenceBit;
      SequenceSlot& q = sequences_[index];
      if (q.generation != e.generation || q.state != State::Alive) continue;
      if (q.target == target) {
        KillSequence(index, complete);
        ++count;
        continue;
      }
      for (size_t k = 0; k < q.steps.size(); ++k) {
        const Tween child = q.steps[k].tween;
        if (q.steps[k].kind != StepKind::Tween) continue;
        TweenSlot* t = Resolve(child);
        // Only the matching children are killed; the sequence itself plays on with its other
        // steps.
        if (t && t->target == target) {
          KillTween(child.index_, complete);
          ++count;
        }
      }
    } else {
      TweenSlot& s = tweens_[e.index];
      if (s.generation != e.generation || s.state != State::Alive || s.inSequence) continue;
      if (s.target == target) {
        KillTween(e.index, complete);
        ++count;
      }
    }
  }
  --busy_;
  ReclaimIfIdle();
  return count;
}

void TweenManager::KillAll(bool complete) {
  ++busy_;
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    const RunEntry e = running_[i];
    if (e.index & kSequenceBit) {
      const uint32_t index = e.index & ~kSequenceBit;
      // KillSequence takes its children with it, so the branch below skips tweens in sequences.
      if (sequences_[index].generation == e.generation) KillSequence(index, complete);
    } else {
      TweenSlot& s = tweens_[e.index];
      if (s.generation == e.generation && !s.inSequence) KillTween(e.index, complete);
    }
  }
  --busy_;
  ReclaimIfIdle();
}

void TweenManager::ReclaimLater(uint32_t index) { pendingTweenReclaims_.push_back(index); }
void TweenManager::ReclaimSequenceLater(uint32_t index) { pendingSequenceReclaims_.push_back(index); }

void TweenManager::ReclaimIfIdle() {
  if (busy_ > 0) return;
  // Destroying captured state can run user code; keep it from reclaiming underneath us.
  ++busy_;
  // The size is read on each pass, since destroying a callable may kill more tweens and lengthen
  // the list.
  for (size_t i = 0; i < pendingTweenReclaims_.size(); ++i) {
    const uint32_t index = pendingTweenReclaims_[i];
    TweenSlot& s = tweens_[index];
    TweenExtra& x = tweens_.ExtraOf(index);
    s.state = State::Free;
    s.fast = false;
    s.setter = nullptr;
    x.getter = nullptr;
    x.onUpdate = nullptr;
    x.onComplete = nullptr;
    // Released last, after its callables are gone, so a tween created by their destructors cannot
    // get this slot half cleared.
    tweens_.Release(pendingTweenReclaims_[i]);
  }
  pendingTweenReclaims_.clear();
  for (size_t i = 0; i < pendingSequenceReclaims_.size(); ++i) {
    SequenceSlot& q = sequences_[pendingSequenceReclaims_[i]];
    q.state = State::Free;
    q.steps.clear();
    q.onComplete = nullptr;
    sequences_.Release(pendingSequenceReclaims_[i]);
  }
  pendingSequenceReclaims_.clear();
  --busy_;
}

}  // namespace engine
