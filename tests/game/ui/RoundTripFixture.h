#pragma once
// The game scene booted headless for the result screens, the coin counter and
// the sounds: taps on UI graphics through the real pointer path, the recorded
// sounds by clip, and the screens' widgets by their authored child positions.
#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PlayRecord.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/GameTemplates.h"
#include "game/core/GameManager.h"
#include "game/input/StartingDragArea.h"
#include "game/rules/LevelLoader.h"
#include "game/ui/CashPanel.h"
#include "game/ui/LosePanel.h"
#include "game/ui/VictoryPanel.h"
#include "tests/game/GameFixture.h"

namespace round_trip {

// Two tiles in a row: the red one authored, the empty one at (1, 0) takes the
// only cube, so the board is full with the first drop.
inline std::string TwoTiles(int red, int cube) {
  return "moves 1\nvalues " + std::to_string(cube) + "\ngrid\nR" + std::to_string(red) + " .\n";
}
inline constexpr int kEmptyX = 1;
inline constexpr int kEmptyY = 0;

inline int ParseInt(const std::string& s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

}  // namespace round_trip

struct RoundTripFixture : GameFixture {
  using Options = engine::HeadlessHarness::Options;

  // Boots with `levels` as the whole template list; the stored progress in
  // `options` picks which one is built.
  void BootTemplates(const std::vector<std::string>& levels, Options options) {
    engine::Log::SetQuiet(true);
    harness = std::make_unique<engine::HeadlessHarness>(options);
    auto asset = game::LevelAssetCreate::Load();
    asset->levelDefinitions.clear();
    asset->levelFiles.clear();
    for (size_t i = 0; i < levels.size(); ++i) {
      std::string file = "template" + std::to_string(i) + ".txt";
      auto loaded = game::LevelLoader::Parse(levels[i], file);
      ASSERT_TRUE(loaded.level) << loaded.errors[0].ToString();
      asset->levelDefinitions.push_back(std::make_shared<const game::LevelDefinition>(*loaded.level));
      asset->levelFiles.push_back(file);
    }
    game::GameScenes::Register(harness->GetRuntime().Scenes());
    LoadGameScene();
  }

  static Options WithPrefs(std::vector<std::pair<std::string, int>> prefs) {
    Options o;
    o.preferences = std::move(prefs);
    return o;
  }

  // Presses and releases over the centre of a graphic's rectangle.
  void Tap(const engine::Component& graphicOwner) {
    auto* rt = graphicOwner.Owner().GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr) << graphicOwner.Owner().Name() << " has no rectangle";
    glm::vec2 centre = (rt->RectMin() + rt->RectMax()) * 0.5f;
    glm::vec3 screen = rt->GetTransform().TransformPoint({centre, 0.0f});
    harness->Tap({screen.x, screen.y});
  }

  // Steps one frame at a time until `predicate` holds; the game time then, or -1.
  template <class F>
  double StepUntilAt(F&& predicate, float maxSeconds) {
    if (!harness->StepUntil(predicate, maxSeconds)) return -1.0;
    return engine::Time::Now();
  }

  std::vector<engine::PlayRecord> Plays(const std::string& clip) const {
    std::vector<engine::PlayRecord> out;
    for (const engine::PlayRecord& p : harness->Audio().Plays())
      if (p.clipName == "Sounds/" + clip) out.push_back(p);
    return out;
  }
  int PlayCount(const std::string& clip) const { return static_cast<int>(Plays(clip).size()); }

  int LoadCount() { return harness->GetRuntime().Scenes().LoadCount(); }

  // Victory screen: content on child 0; in it the button on child 2, the score on child 3.
  engine::GameObject& VictoryContent() {
    return game::VictoryPanel::instance->GetTransform().GetChild(game::VictoryPanel::kContentChild).Owner();
  }
  engine::Button& VictoryButton() {
    return *VictoryContent()
                .GetTransform()
                .GetChild(game::VictoryPanel::kNextButtonChild)
                .Owner()
                .GetComponentInChildren<engine::Button>(true);
  }
  engine::Text& VictoryScore() {
    return *VictoryContent()
                .GetTransform()
                .GetChild(game::VictoryPanel::kScoreChild)
                .Owner()
                .GetComponentInChildren<engine::Text>(true);
  }
  // Lose screen: children 0 to 2 show it, the button is on child 2.
  engine::GameObject& LoseChild(int i) { return game::LosePanel::instance->GetTransform().GetChild(i).Owner(); }
  engine::Button& LoseButton() {
    return *LoseChild(game::LosePanel::kButtonChild).GetComponentInChildren<engine::Button>(true);
  }

  // The cube in slot `slot` of the tray group in use.
  engine::GameObject& TrayCube(int slot) {
    engine::GameObject* group = Grid().startingDragArea->startingMovementArea.at(Grid().Round().movementCountUsed - 1);
    return group->GetTransform().GetChild(slot).GetChild(0).Owner();
  }
  // Presses on a tray cube and holds it there; the screen point pressed.
  glm::vec2 PressTrayCube(int slot) {
    engine::Camera* cam = engine::Camera::Main();
    glm::vec3 centre = TrayCube(slot).GetTransform().TransformPoint({0, 0.15f, 0});
    glm::vec2 at = glm::vec2(cam->WorldToScreenPoint(centre));
    harness->PointerDown(at);
    harness->Step();
    return at;
  }

  std::string CashLabel() { return game::CashPanel::instance->cashText->GetText(); }

  // Plays the only cube onto the empty tile of a two-tile level and runs to the outcome.
  void DropAndPlayOut() {
    Drop(0, round_trip::kEmptyX, round_trip::kEmptyY);
    ASSERT_TRUE(PlayOut()) << "the level never resolved";
  }
};
