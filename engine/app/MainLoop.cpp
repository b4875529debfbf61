#include "engine/app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

std::unique_ptr<std::function<bool()>> pageFrame;

void PageFrame() {
  if ((*pageFrame)()) return;
  emscripten_cancel_main_loop();
  pageFrame.reset();
}

}  // namespace

void MainLoop::Run(std::function<bool()> frame) {
  pageFrame = std::make_unique<std::function<bool()>>(std::move(frame));
  // 0 fps: once per requestAnimationFrame. No simulated infinite loop: main
  // returns and the runtime stays for the page's callbacks.
  emscripten_set_main_loop(PageFrame, 0, 0);
}
#else
// By value as the page's variant, which keeps it.
void MainLoop::Run(std::function<bool()> frame) {  // NOLINT(performance-unnecessary-value-param)
  while (frame()) {}
}
#endif

}  // namespace engine
