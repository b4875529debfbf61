#pragma once
// Runs the timed routines of one world. Each routine is tied to the behaviour
// that started it; stopping a host (destroy, deactivate) ends its routines.
// Waiting routines sit in time-ordered queues, so a frame costs the routines
// it resumes, not all that wait.
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
 public:
  RoutineScheduler() { entries_.reserve(256); }
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour& host, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Behaviour& host);
  void StopAll();
  // Resumes every routine whose wait is over, in the order they were started;
  // called once per frame.
  void Run();
  size_t RunningCount() const { return live_; }

 private:
  struct Entry {
    Routine::Handle handle;
    Behaviour* host = nullptr;
    uint32_t id = 0;         // 0 while the slot is free
    uint64_t order = 0;      // start order, for resuming due routines in turn
    uint64_t wake = 0;       // serial of the entry's one pending wake-up
    int64_t readyFrame = 0;  // never resumed before this frame
    bool stopped = false;
    bool running = false;  // being resumed: its frame is destroyed only after it yields
  };
  // A pending resume; stale once its entry was retired or woken again.
  struct Wake {
    double at = 0.0;
    uint64_t order = 0;
    uint64_t serial = 0;
    uint32_t slot = 0;
    bool operator>(const Wake& o) const { return at != o.at ? at > o.at : order > o.order; }
  };
  using WakeQueue = std::priority_queue<Wake, std::vector<Wake>, std::greater<Wake>>;

  // Resumes the entry in `slot` and queues the wait it suspends on, or retires it.
  void Resume(uint32_t slot);
  void Retire(uint32_t slot);
  void RequestStop(uint32_t slot);
  bool IsCurrent(const Wake& w) const;

  // Slots are reused; Resume re-reads by slot, since a step may start routines.
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  WakeQueue scaled_;    // game-time waits and frame waits
  WakeQueue realtime_;  // unscaled waits
  std::unordered_map<uint32_t, uint32_t> slotOfId_;
  std::unordered_map<const Behaviour*, uint32_t> hostCounts_;  // live routines per host
  std::vector<Wake> due_;                                      // scratch for Run
  std::vector<Wake> notReady_;
  uint32_t nextId_ = 1;
  uint64_t nextOrder_ = 1;
  uint64_t nextWake_ = 1;
  size_t live_ = 0;
};

}  // namespace engine
