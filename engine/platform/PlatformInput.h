#pragma once
// What the player did during one frame, as plain data: the window's input
// translator fills it each frame and the game reads it; nobody else owns it.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace engine {

struct PlatformInput {
  bool quitRequested = false;
  bool resized = false;  // the drawable size changed this frame
  bool exposed = false;  // the window system lost what the window showed: draw it again
  int width = 0;         // drawable size in pixels
  int height = 0;

  // Mouse or the first finger, in drawable pixels, origin bottom-left, y up.
  glm::vec2 pointer{0.0f, 0.0f};
  bool pointerPressed = false;    // went down this frame
  bool pointerHeld = false;       // down at the end of this frame
  bool pointerReleased = false;   // went up this frame
  bool pointerCancelled = false;  // that release was a cancel (focus lost, touch cancelled)

  std::vector<Key> keysDown;  // went down this frame, in order, no auto-repeat

  bool KeyDown(Key key) const {
    for (Key k : keysDown) {
      if (k == key) return true;
    }
    return false;
  }
};

}  // namespace engine
