#pragma once
// What the platform allows in worker threads: a page built without pthreads
// has its one thread only, so work meant for helpers runs on it, in order.
#include <future>

namespace engine {

struct Threads {
#ifdef __EMSCRIPTEN__
  static constexpr bool kWorkers = false;
#else
  static constexpr bool kWorkers = true;
#endif
  // For std::async: deferred work runs on the thread that asks for the result.
  static constexpr std::launch kAsyncLaunch = kWorkers ? std::launch::async : std::launch::deferred;
};

}  // namespace engine
