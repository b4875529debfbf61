#pragma once
// Plays one level headless for designers and tests: the tray's cubes are
// dragged, in slot order, onto the given tiles through the real pointer path,
// and the scene runs until the outcome is decided (or a minute of game time
// passes). The result can be written as a JSON report.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "game/board/rules/GridCoord.h"

namespace engine {
class Camera;
class GameObject;
class HeadlessHarness;
class Runtime;
struct RuntimeServices;
}  // namespace engine

namespace game {

class DragableController;

class HeadlessPlay {
 public:
  static constexpr float kTimeoutSeconds = 60.0f;
  static constexpr int kDragSteps = 12;
  static constexpr float kSettleSeconds = 0.4f;

  // Runs on `services` (the real ones, so --data-dir holds what the play
  // wrote); `loadGame` registers the scenes and loads the game scene.
  static int Run(const engine::CommandLine& options, engine::RuntimeServices services,
                 const std::function<void(engine::Runtime&)>& loadGame);

  // "X,Y;X,Y" to coordinates; nullopt (with a reason) when malformed.
  static std::optional<std::vector<GridCoord>> ParsePlacement(const std::string& text, std::string& error);

  // On a harness whose game scene is loaded: drags the tray's cubes onto
  // `tiles` in slot order and steps until the outcome. False when a cube or a
  // tile cannot be found.
  static bool Play(engine::HeadlessHarness& harness, const std::vector<GridCoord>& tiles, std::string& error);
  // Drags the cube in tray slot `slot` onto the tile at `tile`.
  static bool DragCube(engine::HeadlessHarness& harness, int slot, GridCoord tile, std::string& error);
  // The cube in tray slot `slot` of the current group, or null.
  static engine::GameObject* TrayCube(int slot);
  // The pointer position that carries the dragged cube over `goal` (x and z).
  static glm::vec2 PointerFor(const engine::Camera& cam, const DragableController& drag, glm::vec3 goal);
  // The report of the scene as it stands.
  static nlohmann::ordered_json Report(double sceneStart);
};

}  // namespace game
