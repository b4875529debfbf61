#include "game/core/LevelAssetCreate.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "game/board/rules/LevelLoader.h"

namespace game {
namespace {

// A colour written "#RRGGBB", "#RRGGBBAA" or [r, g, b, a].
bool ParseColour(const nlohmann::json& j, glm::vec4& out) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return false;
      out[static_cast<int>(i)] = j[i].get<float>();
    }
    if (j.size() == 3) out.a = 1.0f;
    return true;
  }
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned long v = 0;
  try {
    v = std::stoul(s.substr(1), nullptr, 16);
  } catch (...) {
    return false;
  }
  if (s.size() == 7) v = (v << 8) | 0xff;
  out = {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
  return true;
}

std::vector<glm::vec4> Colours(const nlohmann::json& j, const char* key, const std::string& path) {
  std::vector<glm::vec4> out;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) {
    engine::Log::Warning(path + ": '" + key + "' is missing or not a list");
    return out;
  }
  for (const auto& c : *it) {
    glm::vec4 v(1.0f);
    if (ParseColour(c, v)) out.push_back(v);
    else engine::Log::Warning(path + ": '" + key + "' holds a colour that cannot be read: " + c.dump());
  }
  return out;
}

engine::Curve CurveOf(const nlohmann::json& j, const char* key) {
  std::vector<glm::vec2> points;
  auto it = j.find(key);
  if (it != j.end() && it->is_array())
    for (const auto& p : *it)
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        points.push_back({p[0].get<float>(), p[1].get<float>()});
  return points.size() >= 2 ? engine::Curve::FromPoints(points) : engine::Curve();
}

// The smallest board that still plays, for a configuration without levels.
constexpr const char* kFallbackLevel = "name Fallback\nmoves 1\nvalues 3\ngrid\n.  .  .\n.  .  .\nR1 .  .\n";

std::shared_ptr<LevelAssetCreate> Build() {
  engine::Resources& res = engine::Runtime::Get().Res();
  auto asset = std::make_shared<LevelAssetCreate>();
  std::string path = res.PathOf(std::string(LevelAssetCreate::kResourcePath) + ".json");
  nlohmann::json j = nlohmann::json::object();
  if (auto text = res.LoadText(std::string(LevelAssetCreate::kResourcePath) + ".json")) {
    j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      engine::Log::Error(path + ": not a JSON object; using built-in defaults");
      j = nlohmann::json::object();
    }
  }

  asset->beveledBoxMats = Colours(j, "beveledBoxMats", path);
  asset->beveledBoxAfterFinishMats = Colours(j, "beveledBoxAfterFinishMats", path);
  if (asset->beveledBoxMats.size() < 8) engine::Log::Warning(path + ": fewer than 8 cube colours");
  while (asset->beveledBoxMats.size() < 8) asset->beveledBoxMats.push_back(glm::vec4(1.0f));
  while (asset->beveledBoxAfterFinishMats.size() < 5) asset->beveledBoxAfterFinishMats.push_back(glm::vec4(1.5f));

  asset->beveledBoxMat = std::make_shared<engine::Material>();
  asset->beveledBoxMat->name = "BeveledBox";
  asset->beveledBoxMat->mainTexture = res.LoadTexture(j.value("cubeAtlas", "Textures/CubeAtlas.png"), true);

  asset->greenDotLineMat = std::make_shared<engine::Material>();
  asset->greenDotLineMat->name = "GreenDotLine";
  asset->greenDotLineMat->mainTexture = res.LoadTexture(j.value("guideLine", "Textures/GuideLine.png"), true);

  asset->themeMat = std::make_shared<engine::Material>();
  asset->themeMat->name = "Theme";
  if (auto it = j.find("themeTexture"); it != j.end() && it->is_array())
    for (const auto& t : *it)
      if (t.is_string()) asset->themeTexture.push_back(res.LoadTexture(t.get<std::string>()));
  if (!asset->themeTexture.empty()) asset->themeMat->mainTexture = asset->themeTexture.front();

  std::string listPath = j.value("levelList", "Levels/levels.txt");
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
  asset->cashSendCurve = CurveOf(j, "cashSendCurve");
  asset->slowMotionCurve = CurveOf(j, "slowMotionCurve");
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
