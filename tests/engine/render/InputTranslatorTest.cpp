#include "engine/platform/InputTranslator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::InputTranslator;
using engine::Key;
using engine::PlatformInput;

// A 540 x 960 point window on a 2x screen.
class InputTranslatorTest : public ::testing::Test {
 protected:
  // Gives two pixels per point, and is called before any frame begins; the resize test depends on
  // this first size not being reported.
  void SetUp() override { in.SetGeometry({540, 960}, {1080, 1920}); }
  // Returns a reference, so a result should be read before Frame is called again and the state
  // moves on.
  const PlatformInput& Frame(const std::function<void(InputTranslator&)>& events) {
    in.BeginFrame();
    events(in);
    return in.Input();
  }
  InputTranslator in;
};

TEST_F(InputTranslatorTest, PointerIsInDrawablePixelsFromTheBottomLeft) {
  const PlatformInput& mouse = Frame([](auto& t) { t.OnMouseButton(true, {10, 20}, false); });
  // The mouse arrives in points from the top left: (10, 20) becomes pixel (20, 40), then y flips
  // to 1920 - 40 = 1880.
  EXPECT_EQ(mouse.pointer, glm::vec2(20, 1920 - 40));
  // Releases the button so the finger starts with nothing held.
  Frame([](auto& t) { t.OnMouseButton(false, {10, 20}, false); });
  const PlatformInput& touch = Frame([](auto& t) { t.OnFingerDown(7, {0.25f, 0.75f}); });
  // Fingers arrive as fractions of the window from its top left: 0.25 * 1080 = 270 and (1 - 0.75)
  // * 1920 = 480.
  EXPECT_EQ(touch.pointer, glm::vec2(270, 480));
}

TEST_F(InputTranslatorTest, PressHoldAndReleaseEdges) {
  struct Step {
    std::function<void(InputTranslator&)> events;
    bool pressed, held, released, cancelled;
  };
  const Step steps[] = {
      {[](auto& t) {
         t.OnMouseButton(true, {1, 1}, false);
       },
       true, true, false, false},
      {[](auto& t) {
         t.OnMouseMove({50, 60}, false);
       },
       false, true, false, false},
      {[](auto& t) {
         t.OnMouseButton(false, {50, 60}, false);
       },
       false, false, true, false},
      {[](auto&) {}, false, false, false, false},
      // A tap shorter than one frame still reports both edges.
      {[](auto& t) {
         t.OnFingerDown(1, {0.5f, 0.5f});
         t.OnFingerUp(1, {0.5f, 0.5f});
       },
       true, false, true, false},
      // The window lost focus, or the system took the touch: a release that is a cancel.
      {[](auto& t) {
         t.OnFingerDown(1, {0.5f, 0.5f});
         t.CancelPointer();
       },
       true, false, true, true},
      {[](auto& t) {
         t.OnFingerDown(1, {0.5f, 0.5f});
         t.OnFingerUp(1, {0.5f, 0.5f}, true);
       },
       true, false, true, true},
      // The cancel lasts the frame it happened in.
      {[](auto& t) {
         t.OnMouseButton(true, {1, 1}, false);
       },
       true, true, false, false},
      {[](auto& t) {
         t.OnMouseButton(false, {1, 1}, false);
       },
       false, false, true, false},
      // Nothing held: nothing to cancel.
      {[](auto& t) { t.CancelPointer(); }, false, false, false, false},
  };
  int i = 0;
  for (const Step& s : steps) {
    const PlatformInput& f = Frame(s.events);
    EXPECT_EQ(f.pointerPressed, s.pressed) << "step " << i;
    EXPECT_EQ(f.pointerHeld, s.held) << "step " << i;
    EXPECT_EQ(f.pointerReleased, s.released) << "step " << i;
    EXPECT_EQ(f.pointerCancelled, s.cancelled) << "step " << i;
    ++i;
  }
}

TEST_F(InputTranslatorTest, FirstFingerOwnsThePointer) {
  Frame([](auto& t) {
    t.OnFingerDown(1, {0.5f, 0.5f});
    t.OnMouseButton(true, {0, 0}, true);  // synthesized from the touch
    t.OnMouseMove({0, 0}, true);
  });
  // Still the finger's place at half of 1080 x 1920. Had the synthesized mouse been used, the
  // pointer would be at (0, 1920).
  EXPECT_EQ(in.Input().pointer, glm::vec2(540, 960));
  // Neither a second finger nor a real mouse may take over, move or release the pointer while
  // finger 1 holds it.
  const PlatformInput& second = Frame([](auto& t) {
    t.OnFingerDown(2, {0.0f, 0.0f});
    t.OnFingerMove(2, {0.1f, 0.1f});
    t.OnFingerUp(2, {0.1f, 0.1f});
    t.OnMouseButton(true, {3, 3}, false);  // a real mouse while a finger is down
  });
  EXPECT_FALSE(second.pointerPressed);
  EXPECT_FALSE(second.pointerReleased);
  EXPECT_TRUE(second.pointerHeld);
  EXPECT_EQ(second.pointer, glm::vec2(540, 960));
  const PlatformInput& moved = Frame([](auto& t) { t.OnFingerMove(1, {0.0f, 1.0f}); });
  // Finger fractions (0, 1) mean the bottom left corner, which is the origin in drawable pixels.
  EXPECT_EQ(moved.pointer, glm::vec2(0, 0));
  const PlatformInput& up = Frame([](auto& t) { t.OnFingerUp(1, {0.0f, 1.0f}); });
  EXPECT_TRUE(up.pointerReleased);
}

TEST_F(InputTranslatorTest, KeysDownInOrderWithoutRepeats) {
  const PlatformInput& f = Frame([](auto& t) {
    t.OnKeyDown(Key::F11, false);
    // The second argument marks a key repeat, which adds no further entry.
    t.OnKeyDown(Key::F11, true);
    t.OnKeyDown(Key::Escape, false);
  });
  EXPECT_EQ(f.keysDown, (std::vector<Key>{Key::F11, Key::Escape}));
  EXPECT_TRUE(Frame([](auto&) {}).keysDown.empty());
}

TEST_F(InputTranslatorTest, ResizeAndQuitLastOneFrame) {
  // Runs before any BeginFrame, so it sees the state exactly as SetUp left it.
  EXPECT_FALSE(in.Input().resized) << "the first size is not a resize";
  const PlatformInput& f = Frame([](auto& t) {
    t.SetGeometry({600, 900}, {1200, 1800});
    t.OnQuit();
  });
  EXPECT_TRUE(f.resized);
  EXPECT_TRUE(f.quitRequested);
  // Width and height are in drawable pixels, not window points.
  EXPECT_EQ(f.width, 1200);
  EXPECT_EQ(f.height, 1800);
  // Sending the same size again is not a resize; only a changed one sets the flag.
  const PlatformInput& next = Frame([](auto& t) { t.SetGeometry({600, 900}, {1200, 1800}); });
  EXPECT_FALSE(next.resized);
  EXPECT_FALSE(next.quitRequested);
}

}  // namespace
