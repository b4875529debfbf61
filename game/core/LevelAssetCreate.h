#pragma once
// The configuration asset: the level templates in play order, the templates
// of the cube, ghost, score canvas and tutorial hand, the colour palettes, the
// guide-line and board materials and the theme textures. One shared object per
// run, loaded from "Scriptables/LevelAsset"; the inventories live in it too.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include "engine/core/Template.h"
#include "engine/scene/Material.h"
#include "engine/tween/Curve.h"
#include "engine/ui/Sprite.h"
#include "game/core/LevelAssetConfig.h"
#include "game/rules/BlockType.h"

#include "game/core/InventoryRecords.h"
#include "game/rules/LevelDefinition.h"
#include "game/rules/LevelStars.h"

namespace game {

class LevelAssetCreate;

// A run of levels under one title, as the level list groups them.
struct LevelChapter {
  std::string title;
  int first = 0;  // index into levelDefinitions
  int count = 0;
};

// What builds the asset's templates, handed in by the code that lays out the
// scenes: the shared templates, and a level's board from its definition.
struct TemplateRecipes {
  std::function<void(LevelAssetCreate&)> fill;
  std::function<engine::Template(std::shared_ptr<const LevelDefinition>, LevelAssetCreate&)> level;
};

class LevelAssetCreate {
 public:
  static constexpr const char* kResourcePath = "Scriptables/LevelAsset";

  InventoryThemeObject themeInventory;
  InventorySkinObject skinInventory;
  std::vector<engine::Template> levelTemplates;
  engine::Template beveledBoxTemplate;
  engine::Template ghostObjectTemplate;
  engine::Template scoreCanvasTemplate;
  engine::Template tutorialFingerTemplateNew;
  engine::MaterialPtr greenDotLineMat;
  std::vector<glm::vec4> beveledBoxMats;
  std::vector<glm::vec4> beveledBoxAfterFinishMats;
  engine::MaterialPtr themeMat;
  std::vector<engine::TexturePtr> themeTexture;
  // A shape per owner, shown beside the numbers in colour-blind play.
  std::array<const engine::Sprite*, kOwnerCount> ownerSymbols{};

  // Not in the editor's asset but needed to draw: the cube atlas material and
  // the level files behind the templates (for tools and reports).
  engine::MaterialPtr beveledBoxMat;
  std::vector<std::string> levelFiles;
  std::vector<std::shared_ptr<const LevelDefinition>> levelDefinitions;  // behind levelTemplates
  // Star margins by board fingerprint: read from the table, then any solved.
  std::map<std::uint64_t, StarThresholds> starMargins;
  // The list's chapters over levelDefinitions (a refused level is left out of its chapter).
  std::vector<LevelChapter> chapters;
  engine::Curve cashSendCurve;                          // the coin burst's easing
  engine::Curve slowMotionCurve;                        // the slow motion's return to full speed
  int hintPrice = LevelAssetConfig::kDefaultHintPrice;  // coins per hint

  // The testers' keys (J: heavier cubes, K: one more move, V: the victory
  // screen) give anything away for free: off for players.
#ifdef NDEBUG
  static constexpr bool kDebugKeysByDefault = false;
#else
  static constexpr bool kDebugKeysByDefault = true;
#endif
  bool debugKeys = kDebugKeysByDefault;
  bool showFrameTime = false;  // the frame-time overlay, across scene loads

  // The star margins of a level template: from the table the level tool made,
  // or, for a board not in it (a level given on the command line, a table
  // older than the board), solved now, once.
  StarThresholds StarsOf(int templateIndex);
  // Chapters that cover every level exactly once: the list's, cut to the
  // levels there are, and the rest in an untitled one.
  std::vector<LevelChapter> CoveringChapters() const;

  // The shared asset of the current runtime, loaded on first use.
  static std::shared_ptr<LevelAssetCreate> Load();
  void UseSingleLevel(const LevelDefinition& level);
  // Builds the templates with `recipes`, now and after every change of levels.
  void SetTemplateRecipes(TemplateRecipes recipes);

 private:
  void BuildTemplates();
  TemplateRecipes recipes_;
};

}  // namespace game
