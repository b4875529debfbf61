#include "game/diagnostics/PerformansIncele.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/ImmediateGui.h"

namespace {

using game::PerformansIncele;

struct PerformansInceleTest : ::testing::Test {
  std::unique_ptr<engine::HeadlessHarness> harness;
  PerformansIncele* overlay = nullptr;

  void Boot(int width = 1080, int height = 1920) {
    engine::Log::SetQuiet(true);
    engine::HeadlessHarness::Options o;
    o.width = width;
    o.height = height;
    harness.reset();  // one runtime at a time
    harness = std::make_unique<engine::HeadlessHarness>(o);
    overlay = &harness->GetRuntime().GetWorld().CreateObject("Frame Time").AddComponent<PerformansIncele>();
  }
  void TearDown() override { PerformansIncele::SetShown(false); }

  void Frame(float unscaledSeconds) { harness->GetRuntime().Frame(unscaledSeconds, {}); }
  // The span does not own its labels, so read them before running another frame.
  std::span<const engine::ImmediateGui::Label> Labels() {
    return harness->GetRuntime().Ui().Gui().LabelsOf(engine::Time::FrameCount());
  }
  std::string Shown() {
    auto labels = Labels();
    return labels.empty() ? "" : std::string(labels[0].Text());
  }
};

TEST(PerformansInceleFormat, WritesMillisecondsToATenthAndAWholeRate) {
  struct Case {
    float seconds;
    const char* text;
  };
  // The rate is one over the frame time, rounded: 1/144 s is 6.94 ms, shown as 6.9 ms and 144 fps.
  // NaN needs its own case because it compares false with any number, so a plain test for zero or
  // less would let it through.
  const Case cases[] = {
      {1.0f / 60.0f, "16.7 ms (60 fps)"},
      {0.025f, "25.0 ms (40 fps)"},
      {0.1f, "100.0 ms (10 fps)"},
      {1.0f / 144.0f, "6.9 ms (144 fps)"},
      {0.0f, "-- ms (-- fps)"},  // no frame yet: the rate would be infinite
      {std::numeric_limits<float>::quiet_NaN(), "-- ms (-- fps)"},
  };
  for (const Case& c : cases) {
    std::array<char, 32> buffer{};
    EXPECT_EQ(PerformansIncele::Format(c.seconds, buffer), c.text) << c.seconds;
  }
}

TEST_F(PerformansInceleTest, SettlesOnTheFrameTimeAndAOneHundredMillisecondFrameMovesItATenth) {
  Boot();
  PerformansIncele::SetShown(true);
  // Ten seconds of equal frames let the smoothed value settle at 16.67 ms.
  for (int i = 0; i < 600; ++i) Frame(1.0f / 60.0f);
  EXPECT_EQ(Shown(), "16.7 ms (60 fps)");
  Frame(0.1f);
  // A new frame counts for a tenth: 0.9 * 16.67 + 0.1 * 100 = 25.0 ms, which is 40 fps.
  EXPECT_EQ(Shown(), "25.0 ms (40 fps)");
}

TEST_F(PerformansInceleTest, TheSlowMotionDoesNotChangeIt) {
  Boot();
  PerformansIncele::SetShown(true);
  for (int i = 0; i < 600; ++i) Frame(1.0f / 60.0f);
  // Were scaled time measured, the line would drift towards 0.4 * 16.7 = 6.7 ms over these frames.
  engine::Time::SetTimeScale(0.4f);
  for (int i = 0; i < 60; ++i) Frame(1.0f / 60.0f);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(Shown(), "16.7 ms (60 fps)");
}

TEST_F(PerformansInceleTest, IsOneLineTwoPercentOfTheScreenHighAcrossTheTopInDarkBlue) {
  struct Case {
    int width, height, size;
  };
  for (auto [width, height, size] :
       {Case{1080, 1920, 38}, Case{1080, 2340, 46}, Case{540, 960, 19}, Case{100, 49, 0}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Boot(width, height);
    PerformansIncele::SetShown(true);
    Frame(1.0f / 60.0f);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    const auto& l = labels[0];
    EXPECT_EQ(l.style.fontSize, size);
    EXPECT_EQ(l.rect.x, 0.0f);
    EXPECT_EQ(l.rect.y, 0.0f);
    EXPECT_EQ(l.rect.width, static_cast<float>(width));
    EXPECT_EQ(l.rect.height, static_cast<float>(size));
    EXPECT_EQ(l.style.alignment, engine::GuiStyle::Alignment::UpperLeft);
    EXPECT_EQ(l.style.textColor, glm::vec4(0, 0, 0.5f, 1));
  }
}

TEST_F(PerformansInceleTest, HiddenUntilF3AndF3HidesItAgain) {
  Boot();
  Frame(1.0f / 60.0f);
  EXPECT_TRUE(Labels().empty());
  for (bool expectShown : {true, false}) {
    harness->PressKey(engine::Key::F3);
    harness->Step();
    EXPECT_EQ(!Labels().empty(), expectShown);
    // A second frame without a new press shows that one press toggles the line once.
    harness->Step();
    EXPECT_EQ(!Labels().empty(), expectShown) << "stays until the next F3";
  }
}

}  // namespace
