// Boards far larger than the shipped ones (designers' experiments, the
// benchmarks) must still be framed and playable through the drag path.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Camera.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 150;  // framed from further than the scene's far plane

std::string TallBoard() {
  std::string text = "moves 1\nvalues 2\ngrid\n";
  for (int y = kRows - 1; y >= 0; --y) text += y == 0 ? "R1 . .\n" : ". . .\n";
  return text;
}

struct LevelCamera : GameFixture {};

}  // namespace

TEST_F(LevelCamera, KeepsATallBoardAndItsTrayInsideTheFarPlane) {
  Boot(TallBoard());
  ASSERT_FALSE(HasFatalFailure());
  const engine::Camera* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  for (const game::Block* tile : Grid().allBlockList)
    ASSERT_LT(cam->WorldToScreenPoint(tile->GetTransform().Position()).z, cam->farClip)
        << "tile " << tile->blockCoord.x << "," << tile->blockCoord.y;
  // The farthest row is reached by dragging the tray's cube, which the camera must see.
  Drop(0, 1, kRows - 1);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Tile(1, kRows - 1).Type(), game::BlockType::Player);
}
