#include <gtest/gtest.h>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "game/content/GameScenes.h"

TEST(SceneLoader, LoadsTheGameSceneAfterItsDelay) {
  engine::Log::SetQuiet(true);
  engine::HeadlessHarness h;
  game::GameScenes::Register(h.GetRuntime().Scenes());
  h.GetRuntime().Scenes().LoadScene(game::GameScenes::kStartup);
  h.GetRuntime().Scenes().ApplyPendingLoad(h.GetRuntime().GetWorld());
  h.StepSeconds(0.75f);
  EXPECT_EQ(h.GetRuntime().Scenes().ActiveSceneIndex(), game::GameScenes::kStartup);
  h.StepSeconds(0.1f);
  EXPECT_EQ(h.GetRuntime().Scenes().ActiveSceneIndex(), game::GameScenes::kGame);
}
