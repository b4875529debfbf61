// A picked-up cube rides a short way ahead of the finger, and on every shipped
// level every empty tile is reached with the finger on screen and the cube
// clear of the top bar: on the phone the game is laid out for, and on a tall
// phone, a tablet and a landscape window, where the lift may be as far as it
// is on the phone in proportion to the screen's shorter side. Driven through
// the real camera, pointer and drop ray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UpperPanel.h"
#include "game/diagnostics/PlayState.h"
#include "game/input/DragableController.h"
#include "tests/game/GameFixture.h"

namespace {

// At 540 x 960.
constexpr float kMaxLiftPixels = 150.0f;
constexpr float kPhoneWidth = 540.0f;

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{540, 960}, {450, 1000}, {768, 1024}, {1280, 720}};

struct DragReach : GameFixture {
  // Screen points, origin bottom left, as the pointer takes them.
  static glm::vec2 OnScreen(const engine::Camera& cam, const glm::vec3& world) {
    return glm::vec2(cam.WorldToScreenPoint(world));
  }
  static float BarBottom() {
    auto* rect = game::UpperPanel::instance->Owner().GetComponent<engine::RectTransform>();
    return rect->GetTransform().TransformPoint({rect->RectMin(), 0.0f}).y;
  }
};

}  // namespace

TEST_F(DragReach, EveryEmptyTileOfEveryShippedLevelIsReachedCloseToTheFinger) {
  for (const Screen& size : kScreens) {
    engine::HeadlessHarness::Options options;
    options.width = size.width;
    options.height = size.height;
    harness.reset();  // one run at a time
    Boot("", options);
    ASSERT_FALSE(HasFatalFailure());
    auto asset = game::LevelAssetCreate::Load();
    const auto shipped = asset->levelDefinitions;  // a single level replaces the list
    ASSERT_FALSE(shipped.empty());
    const glm::vec2 screen = engine::Camera::ScreenSize();
    ASSERT_EQ(screen, glm::vec2(size.width, size.height));
    const float maxLift = kMaxLiftPixels * std::min(screen.x, screen.y) / kPhoneWidth;

    for (const auto& level : shipped) {
      asset->UseSingleLevel(*level);
      LoadGameScene();
      const engine::Camera* cam = engine::Camera::Main();
      ASSERT_NE(cam, nullptr);
      const float bar = BarBottom();
      const int slots = Grid().Round().movementCountUsed;
      // The middle slot and the outermost one.
      std::vector<int> pressed{slots / 2};
      if (slots > 1) pressed.push_back(slots - 1);
      for (int slot : pressed) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + level->file + " slot " +
                     std::to_string(slot));
        engine::GameObject* cube = game::PlayState::TrayCube(slot);
        ASSERT_NE(cube, nullptr);
        auto* drag = cube->GetComponent<game::DragableController>();
        const auto* box = cube->GetComponent<engine::BoxCollider>();
        auto centre = [&] { return cube->GetTransform().TransformPoint(box->center); };
        auto top = [&] {
          return cube->GetTransform().TransformPoint(box->center + glm::vec3(0, box->size.y * 0.5f, 0));
        };

        const glm::vec2 press = OnScreen(*cam, centre());
        harness->PointerDown(press);
        harness->Step();
        EXPECT_LE(glm::distance(OnScreen(*cam, centre()), press), maxLift) << "lift on the press";

        for (game::Block* tile : Grid().allBlockList) {
          if (tile->Type() != game::BlockType::Null) continue;
          const std::string name = std::to_string(tile->blockCoord.x) + "," + std::to_string(tile->blockCoord.y);
          const glm::vec2 finger =
              game::PlayState::PointerOver(*cam, drag->mZCoord, drag->mOffset, tile->GetTransform().Position());
          EXPECT_TRUE(finger.x >= 0 && finger.y >= 0 && finger.x <= screen.x && finger.y <= screen.y)
              << "tile " << name << " needs the finger at " << finger.x << "," << finger.y;
          harness->PointerMove(finger);
          harness->Step();
          EXPECT_EQ(drag->targetObject.Get(), &tile->Owner()) << "tile " << name << " is not the one under the cube";
          EXPECT_LE(glm::distance(OnScreen(*cam, centre()), finger), maxLift) << "over tile " << name;
          EXPECT_LT(OnScreen(*cam, top()).y, bar) << "under the top bar over tile " << name;
        }
        // Back over the tray: the release returns the cube.
        harness->PointerMove(press);
        harness->Step();
        harness->PointerUp(press);
        harness->Step();
        ASSERT_TRUE(harness->StepUntil([drag] { return drag->isInteractable; }, 1.0f));
        ASSERT_FALSE(drag->isPlaced);
      }
    }
  }
}
