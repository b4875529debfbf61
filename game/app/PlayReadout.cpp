#include "game/app/PlayReadout.h"

#include "engine/platform/Milestone.h"
#include "game/diagnostics/PlayState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
std::string lastState;
}  // namespace

// Read by the page's test and probe; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubeflood_state() {
  lastState = game::PlayState::Snapshot().dump();
  return lastState.c_str();
}
#endif

namespace game {

void PlayReadout::AfterFrame() {
  if (announced_ || !engine::Milestone::Wanted() || !PlayState::AcceptsInput()) return;
  announced_ = true;
  engine::Milestone::Report(kLevelReadyMilestone);
}

}  // namespace game
