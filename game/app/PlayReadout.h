#pragma once
// The play as read from outside the process, refreshed by the frame callback:
// it announces the first frame whose level takes a drag (an engine Milestone,
// for the start-up probes) and, on the web, answers the page's
// cubeflood_state() with PlayState's JSON. One per windowed run.
#include <string>

namespace game {

class PlayReadout {
 public:
  static constexpr const char* kLevelReadyMilestone = "game: level accepts input";

  void AfterFrame();

 private:
  bool announced_ = false;
};

}  // namespace game
