#pragma once
// What the player is doing this frame: the pointer (mouse or first touch, in
// screen pixels with the origin bottom-left) and the keys that went down. Fed
// once per frame by the platform layer or by the test harness.
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

struct InputFrame {
  glm::vec2 pointer{0.0f};
  bool pointerPressed = false;   // went down this frame
  bool pointerHeld = false;      // down now
  bool pointerReleased = false;  // went up this frame
  std::vector<Key> keysDown;     // went down this frame
  // That release was no letting go: the press was taken away (the window
  // lost focus, the system cancelled the touch). Whatever the press was
  // doing is abandoned, not completed.
  bool pointerCancelled = false;
};

class Input {
 public:
  static bool GetKeyDown(Key key) {
    return std::find(state_.keysDown.begin(), state_.keysDown.end(), key) != state_.keysDown.end();
  }
  static glm::vec2 PointerPosition() { return state_.pointer; }
  static bool GetPointerDown() { return state_.pointerPressed; }
  static bool GetPointer() { return state_.pointerHeld; }
  static bool GetPointerUp() { return state_.pointerReleased; }
  static bool PointerCancelled() { return state_.pointerCancelled; }

  static void SetFrame(InputFrame frame) { state_ = std::move(frame); }
  static const InputFrame& Frame() { return state_; }

 private:
  static inline InputFrame state_{};
};

}  // namespace engine
