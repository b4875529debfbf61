#include "game/core/SceneLoader.h"

#include "engine/app/Runtime.h"

namespace game {

void SceneLoader::Start() { StartRoutine(SceneLoad()); }

engine::Routine SceneLoader::SceneLoad() {
  co_await engine::WaitForSeconds{kLoadDelaySeconds};
  engine::LoadScene(kGameSceneIndex);
}

}  // namespace game
