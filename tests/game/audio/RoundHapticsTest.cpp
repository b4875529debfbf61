/*
 * Plays one winning level with vibration on and then off, and compares the recorded haptic calls
 * after each step. The record is cleared after the refusal and after the landing, so each
 * comparison sees only its own step. After the win it is left alone, so a repeated pattern would
 * show.
 */
#include "game/audio/RoundHaptics.h"

#include <gtest/gtest.h>

#include "tests/game/ui/RoundTripFixture.h"

namespace {

using Call = engine::RecordingHaptics::Call;

// One move; a drop on (3, 0) floods two tiles and wins 11 to 3.
constexpr const char* kWinInOne = "moves 1\nvalues 5\ngrid\nR1 . . .\n";

struct RoundHapticsTest : RoundTripFixture {
  // Turns the recorded calls into text in call order, such as "20 ms", so one comparison covers
  // kind, numbers and order, and a stray cancel fails it too.
  std::vector<std::string> Felt() {
    std::vector<std::string> out;
    for (const Call& c : harness->Haptics().Calls()) {
      if (c.kind == Call::Kind::Vibrate) {
        out.push_back(std::to_string(c.milliseconds) + " ms");
      } else if (c.kind == Call::Kind::Pattern) {
        std::string p = "pattern";
        for (int64_t v : c.pattern) {
          p += ' ';  // appended apart: GCC 12 misreads " " + to_string() as an overlapping copy
          p += std::to_string(v);
        }
        out.push_back(p + " repeat " + std::to_string(c.repeat));
      } else {
        out.push_back("cancel");
      }
    }
    return out;
  }
};

TEST_F(RoundHapticsTest, ALandingTicksARefusedDropPulsesTwiceAWinPlaysItsPatternAndTheFloodIsStill) {
  using V = std::vector<std::string>;
  const V refused{"pattern 0 35 70 35 repeat -1"};
  const V placed{"20 ms"};
  const V won{"pattern 0 60 90 60 90 160 repeat -1"};
  for (int vibration : {1, 0}) {
    SCOPED_TRACE("vibration " + std::to_string(vibration));
    harness.reset();
    BootTemplates({kWinInOne}, WithPrefs({{"vibration", vibration}}));
    // With vibration off the expected list is empty at each step.
    auto expect = [&](const V& v) { return vibration == 1 ? v : V{}; };
    Drop(0, 0, 0);  // onto the red tile: refused
    EXPECT_EQ(Felt(), expect(refused));
    harness->Haptics().Clear();
    Drop(0, 3, 0);
    EXPECT_EQ(Felt(), expect(placed));
    harness->Haptics().Clear();
    // The flood gives red 1 + 2 = 3 and the player 5 + 6 = 11, hence the win pattern.
    ASSERT_TRUE(PlayOut());
    ASSERT_TRUE(harness->StepUntil([] { return game::VictoryPanel::instance->content->ActiveSelf(); }, 5.0f));
    EXPECT_EQ(Felt(), expect(won)) << "the flood's captures and the counting buzz nothing";
    harness->StepSeconds(2.0f);
    EXPECT_EQ(Felt(), expect(won)) << "once, not on every frame the screen is up";
  }
}

}  // namespace
