#pragma once
// Boots the real game scene headless, on the shipped levels or on a level
// given as text, for scenario tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/content/GameScenes.h"
#include "game/core/LevelAssetCreate.h"
#include "game/core/LevelManager.h"
#include "game/diagnostics/HeadlessPlay.h"
#include "game/rules/LevelLoader.h"

struct GameFixture : ::testing::Test {
  std::unique_ptr<engine::HeadlessHarness> harness;

  // Starts a run; `level` (file text) replaces the level list when given.
  void Boot(const std::string& level = "", engine::HeadlessHarness::Options options = {}) {
    engine::Log::SetQuiet(true);
    harness = std::make_unique<engine::HeadlessHarness>(options);
    if (!level.empty()) {
      auto loaded = game::LevelLoader::Parse(level, "test.txt");
      ASSERT_TRUE(loaded.level) << (loaded.errors.empty() ? "" : loaded.errors[0].ToString());
      game::LevelAssetCreate::Load()->UseSingleLevel(*loaded.level);
    }
    game::GameScenes::Register(harness->GetRuntime().Scenes());
    LoadGameScene();
  }

  // The testers' keys are on, as --debug-keys turns them on for the game.
  void LoadGameScene() {
    game::LevelAssetCreate::Load()->debugKeys = true;
    harness->GetRuntime().Scenes().LoadScene(game::GameScenes::kGame);
    harness->GetRuntime().Scenes().ApplyPendingLoad(harness->GetRuntime().GetWorld());
    harness->Step();
  }

  game::BlockGrid& Grid() { return *game::BlockGrid::instance; }
  game::Block& Tile(int x, int y) { return *Grid().blockTileDict.at({x, y}); }

  void Drop(int slot, int x, int y) {
    std::string error;
    ASSERT_TRUE(game::HeadlessPlay::DragCube(*harness, slot, {x, y}, error)) << error;
  }
  // Steps until the outcome is decided; false if it never is.
  bool PlayOut(float maxSeconds = 30.0f) {
    return harness->StepUntil(
        [] { return game::BlockGrid::instance && game::BlockGrid::instance->Times().outcome >= 0; }, maxSeconds);
  }
};
