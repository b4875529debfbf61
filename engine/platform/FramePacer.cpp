#include "engine/platform/FramePacer.h"

#include <cmath>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kMinHz = 20.0;
constexpr double kMaxHz = 500.0;
// A present that copies or flips returns in well under this share of an
// interval; one that waits for the display's refresh usually does not.
constexpr double kBlockingShare = 0.25;

}  // namespace

FramePacer::FramePacer(double refreshHz, Hooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.now) hooks_.now = [] { return Clock::now(); };
  if (!hooks_.sleepUntil) hooks_.sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
  const double hz = refreshHz >= kMinHz && refreshHz <= kMaxHz ? refreshHz : kDefaultHz;
  interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
  frameStart_ = hooks_.now();
}

void FramePacer::EndFrame(bool presented) {
  const Clock::time_point now = hooks_.now();
  if (presented && !judged_) {
    ++presentedFrames_;
    if (now - presentStart_ >= std::chrono::duration_cast<Clock::duration>(interval_ * kBlockingShare)) {
      ++blockingPresents_;
    }
    if (presentedFrames_ >= kFramesToJudge) {
      judged_ = true;
      paced_ = blockingPresents_ * 2 > presentedFrames_;
      const auto hz = static_cast<int>(std::lround(1.0 / std::chrono::duration<double>(interval_).count()));
      Log::Info(paced_ ? "frames: present waits for the display (" + std::to_string(hz) + " Hz)"
                       : "frames: present does not wait for the display; sleeping to " + std::to_string(hz) + " Hz");
    }
  }
  Clock::time_point next = frameStart_ + interval_;
  if (next > now) {
    hooks_.sleepUntil(next);
  } else {
    // A frame that ran long starts the next one now rather than hurrying to catch up.
    next = now;
  }
  frameStart_ = next;
}

}  // namespace engine
