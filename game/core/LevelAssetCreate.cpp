#include "game/core/LevelAssetCreate.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/core/LevelAssetConfig.h"
#include "game/rules/LevelLoader.h"

namespace game {
namespace {

// The smallest board that still plays, for a configuration without levels.
constexpr const char* kFallbackLevel = "name Fallback\nmoves 1\nvalues 3\ngrid\n.  .  .\n.  .  .\nR1 .  .\n";

constexpr const char* kChapterMark = "# chapter:";

// A missing or short table only costs a solve when such a level is first built.
void ReadStarTable(LevelAssetCreate& asset, const std::string& dir) {
  engine::Resources& res = engine::Runtime::Get().Res();
  const std::string path = dir + std::string(LevelStars::kTableFile);
  std::optional<std::string> text = res.LoadText(path);
  if (!text) {
    engine::Log::Warning(res.PathOf(path) + ": no star table; each level's stars are solved when it is first built");
    return;
  }
  std::vector<LevelError> errors;
  auto table = LevelStars::ParseTable(*text, res.PathOf(path), errors);
  for (const LevelError& e : errors) engine::Log::Warning(e.ToString());
  int stale = 0;
  for (std::size_t i = 0; i < asset.levelDefinitions.size(); ++i) {
    std::string file = asset.levelFiles[i].substr(dir.size());
    auto it = table.find(file);
    if (it != table.end() && it->second.fingerprint == LevelStars::Fingerprint(*asset.levelDefinitions[i]))
      asset.starMargins[it->second.fingerprint] = it->second.thresholds;
    else
      ++stale;
  }
  if (stale > 0)
    engine::Log::Warning(res.PathOf(path) + ": " + std::to_string(stale) +
                         " levels missing or changed since the table was made; solved when first built");
}

std::shared_ptr<LevelAssetCreate> Build() {
  engine::Resources& res = engine::Runtime::Get().Res();
  auto asset = std::make_shared<LevelAssetCreate>();
  std::string path = res.PathOf(std::string(LevelAssetCreate::kResourcePath) + ".json");
  const LevelAssetConfig config =
      LevelAssetConfig::Read(res.LoadText(std::string(LevelAssetCreate::kResourcePath) + ".json").value_or("{}"), path);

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
    if (line.rfind(kChapterMark, 0) == 0) {
      std::string title = line.substr(std::string_view(kChapterMark).size());
      while (!title.empty() && title.front() == ' ') title.erase(0, 1);
      asset->chapters.push_back({title, static_cast<int>(asset->levelDefinitions.size()), 0});
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    LevelLoadResult loaded = LevelLoader::LoadFile(res.PathOf(dir + line));
    if (!loaded.level) {
      for (const LevelError& e : loaded.errors) engine::Log::Error(e.ToString());
      engine::Log::Error("level '" + line + "' refused; the list goes on without it");
      continue;
    }
    asset->levelFiles.push_back(dir + line);
    asset->levelDefinitions.push_back(std::make_shared<const LevelDefinition>(std::move(*loaded.level)));
    if (!asset->chapters.empty()) ++asset->chapters.back().count;
  }
  ReadStarTable(*asset, dir);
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
  chapters.clear();
  BuildTemplates();
}

StarThresholds LevelAssetCreate::StarsOf(int templateIndex) {
  if (templateIndex < 0 || templateIndex >= static_cast<int>(levelDefinitions.size())) return {};
  const LevelDefinition& level = *levelDefinitions[static_cast<size_t>(templateIndex)];
  const std::uint64_t key = LevelStars::Fingerprint(level);
  auto it = starMargins.find(key);
  if (it == starMargins.end()) it = starMargins.emplace(key, LevelStars::Solve(level)).first;
  return it->second;
}

std::vector<LevelChapter> LevelAssetCreate::CoveringChapters() const {
  const int n = static_cast<int>(levelDefinitions.size());
  std::vector<LevelChapter> out;
  int next = 0;
  for (const LevelChapter& c : chapters) {
    if (c.first != next || c.count <= 0 || next >= n) continue;
    LevelChapter cut = c;
    cut.count = std::min(c.count, n - next);
    out.push_back(cut);
    next += cut.count;
  }
  if (next < n) out.push_back({out.empty() ? "Levels" : "More levels", next, n - next});
  return out;
}

void LevelAssetCreate::SetTemplateRecipes(TemplateRecipes recipes) {
  recipes_ = std::move(recipes);
  // Runs before the level recipe, which receives this asset and can then use the shared templates
  // set here.
  if (recipes_.fill) recipes_.fill(*this);
  BuildTemplates();
}

void LevelAssetCreate::BuildTemplates() {
  // Rebuilt from scratch in the order of levelDefinitions, so equal indexes stay matched and no
  // template of a replaced level remains.
  levelTemplates.clear();
  if (!recipes_.level) return;  // until the scenes' code hands its recipes in
  for (const auto& def : levelDefinitions) levelTemplates.push_back(recipes_.level(def, *this));
}

}  // namespace game
