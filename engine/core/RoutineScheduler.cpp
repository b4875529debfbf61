#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::Retire(Entry& entry) {
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
  entry.stopped = true;
}

void RoutineScheduler::RequestStop(Entry& entry) {
  if (entry.running) {
    entry.stopped = true;  // destroyed by Resume once the step returns
  } else {
    Retire(entry);
  }
}

void RoutineScheduler::Resume(size_t i) {
  entries_[i].running = true;
  entries_[i].handle.resume();
  Entry& entry = entries_[i];  // re-read: the step may have appended entries
  entry.running = false;
  auto& promise = entry.handle.promise();
  if (promise.failed) Log::Error("routine on '" + entry.host->Owner().Name() + "' ended by an exception");
  if (entry.stopped || promise.failed || entry.handle.done()) {
    Retire(entry);
    return;
  }
  entry.readyFrame = Time::FrameCount() + 1;
  entry.realtime = promise.wait == Routine::Wait::RealSeconds;
  switch (promise.wait) {
    case Routine::Wait::Seconds: entry.resumeAt = Time::Now() + promise.seconds; break;
    case Routine::Wait::RealSeconds: entry.resumeAt = Time::UnscaledNow() + promise.seconds; break;
    case Routine::Wait::Frame:
    case Routine::Wait::None: entry.resumeAt = 0.0; break;
  }
  promise.wait = Routine::Wait::None;
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  Entry entry;
  entry.handle = handle;
  entry.host = &host;
  entry.id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  entries_.push_back(entry);
  // The first step runs at once, as part of the caller's own step.
  Resume(entries_.size() - 1);
  return {entry.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& e : entries_)
    if (e.id == handle.id && !e.stopped) RequestStop(e);
}

void RoutineScheduler::StopAllOf(const Behaviour& host) {
  for (Entry& e : entries_)
    if (e.host == &host && !e.stopped) RequestStop(e);
}

void RoutineScheduler::StopAll() {
  for (Entry& e : entries_)
    if (!e.stopped) RequestStop(e);
}

void RoutineScheduler::Run() {
  const size_t count = entries_.size();
  const int64_t frame = Time::FrameCount();
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    if (e.stopped || frame < e.readyFrame) continue;
    double now = e.realtime ? Time::UnscaledNow() : Time::Now();
    if (now + 1e-9 < e.resumeAt) continue;
    Resume(i);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped && !e.running; }),
                 entries_.end());
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace engine
