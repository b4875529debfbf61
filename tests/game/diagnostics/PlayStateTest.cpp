// The readout the browser test plays by: its screen points must drive the real
// pointer path to the tile they name, on screens of other shapes too.
#include "game/diagnostics/PlayState.h"
#include "game/diagnostics/ScriptRunner.h"

#include "engine/scene/Camera.h"
#include "tests/game/Scenario.h"

namespace {

class PlayStateTest : public Scenario {
 protected:
  // A readout point (fractions from the top-left) as a harness pixel (origin bottom-left).
  static glm::vec2 Pixel(const nlohmann::ordered_json& at) {
    const glm::vec2 screen = engine::Camera::ScreenSize();
    return {at["x"].get<float>() * screen.x, (1.0f - at["y"].get<float>()) * screen.y};
  }

  void DragAlongReadout(const nlohmann::ordered_json& from, const nlohmann::ordered_json& to) {
    const glm::vec2 a = Pixel(from), b = Pixel(to);
    harness->PointerDown(a);
    harness->Step();
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      harness->PointerMove(a + (b - a) * (static_cast<float>(i) / kSteps));
      harness->Step();
    }
    harness->PointerUp(b);
    harness->Step();
  }
};

TEST_F(PlayStateTest, DropPointsPutTheTrayCubeOnTheirTile) {
  struct Case {
    const char* what;
    int width, height;
    game::GridCoord tile;
  };
  const Case cases[] = {
      {"a phone, the far corner", 390 * 3, 844 * 3, {0, 2}},
      {"a phone, the near side", 390 * 3, 844 * 3, {2, 0}},
      {"the desktop window, the middle", 540, 960, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options o;
    o.width = c.width;
    o.height = c.height;
    BootLevels({"moves 1\nvalues 5\ngrid\n. . .\n. . .\nR1 . .\n"}, o);
    ASSERT_TRUE(harness->StepUntil([] { return game::PlayState::AcceptsInput(); }, 3.0f));
    nlohmann::ordered_json s = game::PlayState::Snapshot();
    EXPECT_EQ(s["scene"], game::GameScenes::kGame);
    ASSERT_EQ(s["tray"].size(), 1u);
    ASSERT_EQ(s["emptyTiles"].size(), 8u);  // nine tiles, one owned
    // The page's test presses the top bar's controls where the readout says.
    for (const char* name : {"retryButton", "settingsButton", "shopButton"}) {
      ASSERT_TRUE(s["controls"].contains(name)) << name;
      const auto& at = s["controls"][name];
      const glm::vec2 pixel{at["x"].get<float>() * c.width, (1.0f - at["y"].get<float>()) * c.height};
      EXPECT_EQ(game::ScriptRunner::FindPressable(harness->GetRuntime().GetWorld(), name),
                &harness->GetRuntime().Ui().Raycast(harness->GetRuntime().GetWorld(), pixel)->Owner())
          << name << " is not under its readout point";
    }
    nlohmann::ordered_json drop;
    for (const auto& t : s["emptyTiles"])
      if (t["x"] == c.tile.x && t["y"] == c.tile.y) drop = t["drop"];
    ASSERT_FALSE(drop.is_null());
    DragAlongReadout(s["tray"][0]["at"], drop);
    EXPECT_EQ(Tile(c.tile.x, c.tile.y).Type(), game::BlockType::Player);
    ASSERT_TRUE(PlayOut());
    s = game::PlayState::Snapshot();
    EXPECT_EQ(s["outcome"], "win");
    EXPECT_FALSE(s["acceptsInput"]);
    EXPECT_TRUE(s["emptyTiles"].empty());
  }
}

}  // namespace
