#pragma once
// Keeps a frame loop to the display's rate: after each frame it sleeps until
// one refresh interval has passed since the last frame began, so a driver
// whose present does not wait for the display (software GL, some compositors)
// still runs one frame per refresh, and a frame that drew nothing costs a
// short wait instead of a busy spin. Where present does wait, little is left
// to sleep. The clock and the sleep are injectable for tests.
#include <chrono>
#include <functional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  struct Hooks {
    std::function<Clock::time_point()> now;             // default: the steady clock
    std::function<void(Clock::time_point)> sleepUntil;  // default: this thread sleeps
  };
  static constexpr double kDefaultHz = 60.0;

  // refreshHz <= 0 (or absurd) means the display's rate is unknown: 60 Hz is used.
  explicit FramePacer(double refreshHz, Hooks hooks = {});

  // Call just before presenting, so the present itself can be timed.
  void PresentStarting() { presentStart_ = hooks_.now(); }
  // Call once per loop turn, after presenting or deciding there was nothing to
  // present. Returns when the next frame should begin.
  void EndFrame(bool presented);

  Clock::duration Interval() const { return interval_; }
  // Whether presents were seen to wait for the display: most of the first
  // kFramesToJudge presents took a quarter of an interval or more. False
  // until they were judged.
  bool DriverPaces() const { return judged_ && paced_; }
  bool Judged() const { return judged_; }
  static constexpr int kFramesToJudge = 30;

 private:
  Hooks hooks_;
  Clock::duration interval_;
  Clock::time_point frameStart_;
  Clock::time_point presentStart_;
  int presentedFrames_ = 0;
  int blockingPresents_ = 0;
  bool judged_ = false;
  bool paced_ = false;
};

}  // namespace engine
