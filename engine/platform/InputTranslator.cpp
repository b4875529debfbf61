/*
 * Folds a frame's events into one PlatformInput: BeginFrame clears the one-frame flags, the event
 * calls set them again, and the result is read afterwards. owner_ guards the pointer: a press
 * counts only while nobody owns it, and only the owning device can release it, so a second device
 * cannot cut a press short. Positions are converted with the sizes SetGeometry stored last.
 */
#include "engine/platform/InputTranslator.h"

#include <glm/common.hpp>

namespace engine {

void InputTranslator::BeginFrame() {
  input_.quitRequested = false;
  input_.resized = false;
  input_.exposed = false;
  input_.pointerPressed = false;
  input_.pointerReleased = false;
  input_.pointerCancelled = false;
  input_.keysDown.clear();
}

void InputTranslator::SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // At least 1 on each axis, so FromWindow never divides by zero.
  windowSize_ = glm::max(windowSize, glm::ivec2(1));
  drawableSize_ = glm::max(drawableSize, glm::ivec2(1));
  if (input_.width != drawableSize_.x || input_.height != drawableSize_.y) {
    // The very first geometry is not a resize: nothing was laid out before it.
    input_.resized = input_.width != 0 || input_.height != 0;
    input_.width = drawableSize_.x;
    input_.height = drawableSize_.y;
  }
}

void InputTranslator::OnQuit() { input_.quitRequested = true; }
void InputTranslator::OnExposed() { input_.exposed = true; }

glm::vec2 InputTranslator::FromWindow(glm::vec2 windowPos) const {
  // Example: a 400x300 window with an 800x600 drawable scales by 2, so (100, 50) becomes (200,
  // 100), and flipping y gives (200, 500).
  const glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
  const glm::vec2 p = windowPos * scale;
  return {p.x, static_cast<float>(drawableSize_.y) - p.y};
}

glm::vec2 InputTranslator::FromNormalised(glm::vec2 normalised) const {
  const glm::vec2 p = glm::clamp(normalised, 0.0f, 1.0f) * glm::vec2(drawableSize_);
  return {p.x, static_cast<float>(drawableSize_.y) - p.y};
}

void InputTranslator::Press(glm::vec2 pixel) {
  input_.pointer = pixel;
  input_.pointerPressed = true;
  input_.pointerHeld = true;
}

void InputTranslator::Release(glm::vec2 pixel, bool cancelled) {
  input_.pointer = pixel;
  input_.pointerReleased = true;
  input_.pointerCancelled = cancelled;
  input_.pointerHeld = false;
  // Frees the pointer for the next press from either device.
  owner_ = Owner::None;
}

void InputTranslator::OnMouseMove(glm::vec2 windowPos, bool fromTouch) {
  // With no button down the mouse still moves the pointer, but not while a finger owns it.
  if (fromTouch || owner_ == Owner::Finger) return;
  input_.pointer = FromWindow(windowPos);
}

void InputTranslator::OnMouseButton(bool down, glm::vec2 windowPos, bool fromTouch) {
  if (fromTouch) return;
  if (down && owner_ == Owner::None) {
    owner_ = Owner::Mouse;
    Press(FromWindow(windowPos));
  } else if (!down && owner_ == Owner::Mouse) {
    Release(FromWindow(windowPos));
  }
}

void InputTranslator::OnFingerDown(int64_t finger, glm::vec2 normalised) {
  if (owner_ != Owner::None) return;  // a second finger, or the mouse is down
  owner_ = Owner::Finger;
  finger_ = finger;
  Press(FromNormalised(normalised));
}

void InputTranslator::OnFingerMove(int64_t finger, glm::vec2 normalised) {
  if (owner_ == Owner::Finger && finger == finger_) input_.pointer = FromNormalised(normalised);
}

void InputTranslator::OnFingerUp(int64_t finger, glm::vec2 normalised, bool cancelled) {
  if (owner_ == Owner::Finger && finger == finger_) Release(FromNormalised(normalised), cancelled);
}

void InputTranslator::OnKeyDown(Key key, bool repeat) {
  if (!repeat) input_.keysDown.push_back(key);
}

void InputTranslator::CancelPointer() {
  // A cancel brings no position, so the last one is reused. The owner is cleared too, so a
  // button-up or finger-up that arrives later is ignored instead of releasing twice.
  if (owner_ != Owner::None) Release(input_.pointer, true);
}

}  // namespace engine
