#pragma once
// Turns window-library events, already reduced to plain calls by the window,
// into one PlatformInput per frame. It decides which device owns the pointer
// (the mouse or the first finger) and converts window points to drawable
// pixels with the origin at the bottom-left. Owned by the Window.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/platform/PlatformInput.h"

namespace engine {

class InputTranslator {
 public:
  // Clears the "this frame" edges; the held state and pointer position stay.
  void BeginFrame();

  // Window size in points (what mouse events use) and drawable size in pixels.
  void SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize);

  void OnQuit();
  void OnExposed();
  // Window coordinates, origin top-left. fromTouch marks the mouse events the
  // window library synthesizes from touches: those are dropped, the finger
  // events already drive the pointer.
  void OnMouseMove(glm::vec2 windowPos, bool fromTouch);
  void OnMouseButton(bool down, glm::vec2 windowPos, bool fromTouch);
  // Finger positions are normalised 0..1 over the window, origin top-left.
  void OnFingerDown(int64_t finger, glm::vec2 normalised);
  void OnFingerMove(int64_t finger, glm::vec2 normalised);
  // cancelled: the system took the touch away rather than the finger lifting.
  void OnFingerUp(int64_t finger, glm::vec2 normalised, bool cancelled = false);
  void OnKeyDown(Key key, bool repeat);
  // The pointer device vanished (focus lost, touch cancelled): a held press
  // ends as a cancelled release.
  void CancelPointer();

  const PlatformInput& Input() const { return input_; }

 private:
  enum class Owner { None, Mouse, Finger };

  glm::vec2 FromWindow(glm::vec2 windowPos) const;
  glm::vec2 FromNormalised(glm::vec2 normalised) const;
  void Press(glm::vec2 pixel);
  void Release(glm::vec2 pixel, bool cancelled = false);

  PlatformInput input_;
  glm::ivec2 windowSize_{1, 1};
  glm::ivec2 drawableSize_{1, 1};
  Owner owner_ = Owner::None;
  int64_t finger_ = 0;
};

}  // namespace engine
