#pragma once
// A timed routine: a C++20 coroutine that waits seconds of game time or one
// frame between steps. Started and hosted by a Behaviour; see RoutineScheduler.
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// co_await WaitForSeconds{0.8f}: resumes on the first frame at least that much
// scaled game time later (the time scale stretches it).
struct WaitForSeconds {
  float seconds;
};
// co_await WaitForSecondsRealtime{...}: the same in unscaled time.
struct WaitForSecondsRealtime {
  float seconds;
};
// co_await NextFrame{}: resumes in the next frame's routine phase.
struct NextFrame {};

class Routine {
 public:
  enum class Wait { None, Seconds, RealSeconds, Frame };

  struct promise_type {
    Wait wait = Wait::None;
    float seconds = 0.0f;

    Routine get_return_object() { return Routine(CoroutineHandle<promise_type>::from_promise(*this)); }
    SuspendAlways initial_suspend() noexcept { return {}; }
    SuspendAlways final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // A throwing step ends its routine; the scheduler logs it.
    void unhandled_exception() noexcept { failed = true; }
    bool failed = false;

    SuspendAlways await_transform(WaitForSeconds w) noexcept {
      wait = Wait::Seconds;
      seconds = w.seconds;
      return {};
    }
    SuspendAlways await_transform(WaitForSecondsRealtime w) noexcept {
      wait = Wait::RealSeconds;
      seconds = w.seconds;
      return {};
    }
    SuspendAlways await_transform(NextFrame) noexcept {
      wait = Wait::Frame;
      return {};
    }
  };
  using Handle = CoroutineHandle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Names one started routine; stale handles are ignored.
struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
