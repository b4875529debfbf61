#include "game/core/LevelAssetCreate.h"

#include <sstream>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/rules/LevelLoader.h"
#include "game/core/LevelAssetConfig.h"

namespace game {
namespace {

// The smallest board that still plays, for a configuration without levels.
constexpr const char* kFallbackLevel = "name Fallback\nmoves 1\nvalues 3\ngrid\n.  .  .\n.  .  .\nR1 .  .\n";

std::shared_ptr<LevelAssetCreate> Build() {
  engine::Resources& res = engine::Runtime::Get().Res();
  auto asset = std::make_shared<LevelAssetCreate>();
  std::string path = res.PathOf(std::string(LevelAssetCreate::kResourcePath) + ".json");
  const LevelAssetConfig config = LevelAssetConfig::Read(
      res.LoadText(std::string(LevelAssetCreate::kResourcePath) + ".json").value_or("{}"), path);

  asset->beveledBoxMats = config.beveledBoxMats;
  asset->beveledBoxAfterFinishMats = config.beveledBoxAfterFinishMats;

  asset->beveledBoxMat = std::make_shared<engine::Material>();
  asset->beveledBoxMat->name = "BeveledBox";
  asset->beveledBoxMat->mainTexture = res.LoadTexture(config.cubeAtlas, true);

  asset->greenDotLineMat = std::make_shared<engine::Material>();
  asset->greenDotLineMat->name = "GreenDotLine";
  asset->greenDotLineMat->mainTexture = res.LoadTexture(config.guideLine, true);

  asset->themeMat = std::make_shared<engine::Material>();
  asset->themeMat->name = "Theme";
  for (const std::string& t : config.themeTextures) asset->themeTexture.push_back(res.LoadTexture(t));
  if (!asset->themeTexture.empty()) asset->themeMat->mainTexture = asset->themeTexture.front();

  const std::string& listPath = config.levelList;
  std::string dir = listPath.substr(0, listPath.find_last_of('/') + 1);
  std::istringstream list(res.LoadText(listPath).value_or(""));
  for (std::string line; std::getline(list, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    LevelLoadResult loaded = LevelLoader::LoadFile(res.PathOf(dir + line));
    if (!loaded.level) {
      for (const LevelError& e : loaded.errors) engine::Log::Error(e.ToString());
      engine::Log::Error("level '" + line + "' refused; the list goes on without it");
      continue;
    }
    asset->levelFiles.push_back(dir + line);
    asset->levelDefinitions.push_back(std::make_shared<const LevelDefinition>(std::move(*loaded.level)));
  }
  if (asset->levelDefinitions.empty()) {
    engine::Log::Error(path + ": no playable level; using a built-in board");
    asset->levelFiles.push_back("built-in");
    asset->levelDefinitions.push_back(
        std::make_shared<const LevelDefinition>(*LevelLoader::Parse(kFallbackLevel, "built-in").level));
  }
  asset->cashSendCurve = config.cashSendCurve;
  asset->slowMotionCurve = config.slowMotionCurve;
  asset->hintPrice = config.hintPrice;
  return asset;
}

}  // namespace

std::shared_ptr<LevelAssetCreate> LevelAssetCreate::Load() {
  return engine::Runtime::Get().Res().GetOrCreate<LevelAssetCreate>(kResourcePath, Build);
}

// Replaces the level list with one level file (designer play, tests).
void LevelAssetCreate::UseSingleLevel(const LevelDefinition& level) {
  levelDefinitions = {std::make_shared<const LevelDefinition>(level)};
  levelFiles = {level.file};
  BuildTemplates();
}

void LevelAssetCreate::SetTemplateRecipes(TemplateRecipes recipes) {
  recipes_ = std::move(recipes);
  if (recipes_.fill) recipes_.fill(*this);
  BuildTemplates();
}

void LevelAssetCreate::BuildTemplates() {
  levelTemplates.clear();
  if (!recipes_.level) return;  // until the scenes' code hands its recipes in
  for (const auto& def : levelDefinitions) levelTemplates.push_back(recipes_.level(def, *this));
}

}  // namespace game
