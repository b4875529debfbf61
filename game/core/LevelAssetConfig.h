#pragma once
// What the configuration file (LevelAsset.json) says, read and checked: every
// entry missing, of the wrong type or out of range is logged with the file
// and the key and replaced by its default, so the asset can trust it. A plain
// value; reading touches no file and no engine service besides the log.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Curve.h"

namespace game {

struct LevelAssetConfig {
  // Colour components beyond this are typing mistakes, not brightening.
  static constexpr float kMaxColourComponent = 16.0f;
  static constexpr std::size_t kCubeColours = 8;    // columns of the cube atlas
  static constexpr std::size_t kFinishColours = 5;  // one per owner
  // Half an upgrade: a hint is worth less than a heavier tray, which also
  // helps the rest of the level.
  static constexpr int kDefaultHintPrice = 50;
  static constexpr int kMaxHintPrice = 1'000'000;

  std::vector<glm::vec4> beveledBoxMats;             // at least kCubeColours
  std::vector<glm::vec4> beveledBoxAfterFinishMats;  // at least kFinishColours
  std::string cubeAtlas = "Textures/CubeAtlas.etc1";
  std::string guideLine = "Textures/GuideLine.png";
  std::vector<std::string> themeTextures;
  std::string levelList = "Levels/levels.txt";
  engine::Curve cashSendCurve;  // empty: the tween's default easing
  engine::Curve slowMotionCurve;
  int hintPrice = kDefaultHintPrice;  // coins, 0..kMaxHintPrice

  // path names the file in messages; text that is not a JSON object gives the defaults.
  static LevelAssetConfig Read(std::string_view text, const std::string& path);
};

}  // namespace game
