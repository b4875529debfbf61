#pragma once
// What an observer outside the game can read of the play as it stands: the
// scene, the stored progress, whether the level takes a drag, where the tray's
// cubes, the empty tiles and the victory screen's button are on screen, and
// the outcome. The web page's
// browser test and start-up probe read it as JSON; the game never reads it.
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class PlayState {
 public:
  // The cube in slot `slot` of the tray's current group, or null.
  static engine::GameObject* TrayCube(int slot);
  // The pointer position that carries a dragged cube over `goal` (in x and
  // z): the drag keeps the cube at screen depth `depth`, `offset` from the
  // world point under the pointer, as DragableController does.
  static glm::vec2 PointerOver(const engine::Camera& camera, float depth, glm::vec3 offset, glm::vec3 goal);
  // The game scene is up and its first tray cube can be picked up.
  static bool AcceptsInput();
  // Screen points are fractions of the screen from its top-left corner, as a
  // page's touch coordinates are. Each empty tile carries `drop`: where a drag
  // that starts on tray slot 0's cube must end to put that cube on the tile.
  static nlohmann::ordered_json Snapshot();
};

}  // namespace game
