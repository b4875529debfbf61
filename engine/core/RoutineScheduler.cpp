#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr double kDueSlack = 1e-9;  // a wait ends when the clock is within this of its end
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::Retire(uint32_t slot) {
  Entry& entry = entries_[slot];
  if (entry.handle) entry.handle.destroy();
  if (!entry.stopped) --live_;
  auto host = hostCounts_.find(entry.host);
  if (host != hostCounts_.end() && --host->second == 0) hostCounts_.erase(host);
  slotOfId_.erase(entry.id);
  entry = Entry{};
  freeSlots_.push_back(slot);
}

void RoutineScheduler::RequestStop(uint32_t slot) {
  Entry& entry = entries_[slot];
  if (entry.running) {
    if (!entry.stopped) --live_;
    entry.stopped = true;  // retired by Resume once the step returns
  } else {
    Retire(slot);
  }
}

bool RoutineScheduler::IsCurrent(const Wake& w) const {
  const Entry& e = entries_[w.slot];
  return e.id != 0 && e.order == w.order && e.wake == w.serial && !e.stopped;
}

void RoutineScheduler::Resume(uint32_t slot) {
  entries_[slot].running = true;
  entries_[slot].handle.resume();
  Entry& entry = entries_[slot];  // re-read: the step may have started routines
  entry.running = false;
  auto& promise = entry.handle.promise();
  if (promise.failed) Log::Error("routine on '" + entry.host->Owner().Name() + "' ended by an exception");
  if (entry.stopped || promise.failed || entry.handle.done()) {
    Retire(slot);
    return;
  }
  entry.readyFrame = Time::FrameCount() + 1;
  Wake w{0.0, entry.order, nextWake_++, slot};
  entry.wake = w.serial;
  switch (promise.wait) {
    case Routine::Wait::Seconds: w.at = Time::Now() + promise.seconds; break;
    case Routine::Wait::RealSeconds: w.at = Time::UnscaledNow() + promise.seconds; break;
    case Routine::Wait::Frame:
    case Routine::Wait::None: w.at = 0.0; break;
  }
  (promise.wait == Routine::Wait::RealSeconds ? realtime_ : scaled_).push(w);
  promise.wait = Routine::Wait::None;
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[slot];
  entry.handle = handle;
  entry.host = &host;
  entry.id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  entry.order = nextOrder_++;
  const uint32_t id = entry.id;
  slotOfId_[id] = slot;
  ++hostCounts_[&host];
  ++live_;
  // The first step runs at once, as part of the caller's own step.
  Resume(slot);
  return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = slotOfId_.find(handle.id);
  if (it != slotOfId_.end() && !entries_[it->second].stopped) RequestStop(it->second);
}

void RoutineScheduler::StopAllOf(const Behaviour& host) {
  // Most hosts run no routine: answer those without a walk.
  if (!hostCounts_.contains(&host)) return;
  for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
    const Entry& e = entries_[slot];
    if (e.id != 0 && e.host == &host && !e.stopped) RequestStop(slot);
  }
}

void RoutineScheduler::StopAll() {
  for (uint32_t slot = 0; slot < entries_.size(); ++slot)
    if (entries_[slot].id != 0 && !entries_[slot].stopped) RequestStop(slot);
}

void RoutineScheduler::Run() {
  const int64_t frame = Time::FrameCount();
  // Take every due wake before resuming any, so a routine resumed now (or one
  // started now) waits for the next frame; then resume in start order.
  due_.clear();
  auto take = [&](WakeQueue& queue, double now) {
    while (!queue.empty() && queue.top().at <= now + kDueSlack) {
      const Wake w = queue.top();
      queue.pop();
      if (!IsCurrent(w)) continue;
      (frame < entries_[w.slot].readyFrame ? notReady_ : due_).push_back(w);
    }
    for (const Wake& w : notReady_) queue.push(w);
    notReady_.clear();
  };
  take(scaled_, Time::Now());
  take(realtime_, Time::UnscaledNow());
  std::sort(due_.begin(), due_.end(), [](const Wake& a, const Wake& b) { return a.order < b.order; });
  // Steps may start and stop routines, never run the scheduler: due_ stays put.
  for (const Wake& w : due_)
    if (IsCurrent(w)) Resume(w.slot);
}

}  // namespace engine
