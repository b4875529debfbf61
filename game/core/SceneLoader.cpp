#include "game/core/SceneLoader.h"

#include "engine/app/Runtime.h"
#include "engine/core/Time.h"

namespace game {

void SceneLoader::Start() { StartRoutine(SceneLoad()); }

engine::Routine SceneLoader::SceneLoad() {
  // After the first frame, which has only what it draws, the next scene's
  // textures are decoded while the splash shows.
  const double start = engine::Time::Now();
  co_await engine::NextFrame{};
  engine::Runtime::Get().PreloadTextures(preloadTextures);
  co_await engine::WaitForSeconds{kLoadDelaySeconds - static_cast<float>(engine::Time::Now() - start)};
  engine::LoadScene(kGameSceneIndex);
}

}  // namespace game
