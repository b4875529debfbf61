#pragma once
// Runs the timed routines of one world. Each routine is tied to the behaviour
// that started it; stopping a host (destroy, deactivate) ends its routines.
#include <cstdint>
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
  // Resumes every routine whose wait is over; called once per frame.
  void Run();
  size_t RunningCount() const;

 private:
  struct Entry {
    Routine::Handle handle;
    Behaviour* host = nullptr;
    uint32_t id = 0;
    double resumeAt = 0.0;  // in scaled or unscaled seconds, by the wait kind
    bool realtime = false;
    int64_t readyFrame = 0;  // never resumed before this frame
    bool stopped = false;
    bool running = false;  // being resumed: its frame is destroyed only after it yields
  };

  // Resumes entry i and applies the wait it suspends on, or retires it.
  void Resume(size_t i);
  void Retire(Entry& entry);
  void RequestStop(Entry& entry);

  // Entries are only appended while routines run, so indices stay valid; stopped
  // ones are swept out at the end of Run.
  std::vector<Entry> entries_;
  uint32_t nextId_ = 1;
};

}  // namespace engine
