#pragma once
// Who calls the frame. On the desktop Run loops until the frame says the run
// is over. In a browser the page owns the loop: Run hands the frame to its
// display refresh (emscripten_set_main_loop, without ASYNCIFY) and returns at
// once, and the page calls it until it says the run is over.
#include <functional>

namespace engine {

class MainLoop {
 public:
  // `frame` returns false when the run is over; it is destroyed then, and
  // with it whatever it owns, so the caller must leave to it everything a
  // frame uses (Run may return before the first frame).
  static void Run(std::function<bool()> frame);
};

}  // namespace engine
