#pragma once
// Plays one level headless for designers and tests: the tray's cubes are
// dragged, in slot order, onto the given tiles through the real pointer path,
// and the scene runs until the outcome is decided (or a minute of game time
// passes). The result can be written as a JSON report (GameApp's --report).
// Given a data folder, the run keeps its progress there as the game does and
// claims a win through the victory screen's button (the crash-safety tool's path).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/rules/GridCoord.h"

namespace engine {
class Camera;
class GameObject;
class HeadlessHarness;
}  // namespace engine

namespace game {

class DragableController;

class HeadlessPlay {
 public:
  static constexpr float kTimeoutSeconds = 60.0f;
  static constexpr int kDragSteps = 12;
  static constexpr float kSettleSeconds = 0.4f;
  static constexpr float kClaimWaitSeconds = 5.0f;

  // "X,Y;X,Y" to coordinates; nullopt (with a reason) when malformed.
  static std::optional<std::vector<GridCoord>> ParsePlacement(const std::string& text, std::string& error);

  // On a harness whose game scene is loaded: drags the tray's cubes onto
  // `tiles` in slot order and steps until the outcome. False when a cube or a
  // tile cannot be found.
  static bool Play(engine::HeadlessHarness& harness, const std::vector<GridCoord>& tiles, std::string& error);
  // Drags the cube in tray slot `slot` onto the tile at `tile`.
  static bool DragCube(engine::HeadlessHarness& harness, int slot, GridCoord tile, std::string& error);
  // Presses the victory screen's collect button once it is up, prints
  // "claimed: level L, C coins" when the press has returned (the progress is
  // committed) and steps through the reload.
  static bool Claim(engine::HeadlessHarness& harness, std::string& error);
  // The report of the scene as it stands.
  static nlohmann::ordered_json Report(double sceneStart);
};

}  // namespace game
