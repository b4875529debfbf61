#include "game/diagnostics/HeadlessPlay.h"

#include <charconv>
#include <cstdio>

#include "engine/app/HeadlessHarness.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/diagnostics/PlayState.h"
#include "game/input/DragableController.h"
#include "game/input/StartingDragArea.h"
#include "game/ui/VictoryPanel.h"

namespace game {
namespace {

std::string Owner(BlockType t) { return std::string(BlockTypeName(t)); }

}  // namespace

std::optional<std::vector<GridCoord>> HeadlessPlay::ParsePlacement(const std::string& text, std::string& error) {
  std::vector<GridCoord> out;
  size_t start = 0;
  // The bound includes text.size(), so an empty text or a trailing ';' yields one last empty item,
  // which is refused. In "1,2;" the second round starts at 4, the size, and finds no comma there.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t comma = item.find(',');
    GridCoord c;
    auto num = [](const std::string& s, int32_t& v) {
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      // The whole string has to be used up, so "3x", " 3" and numbers too large for 32 bits all
      // fail.
      return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    };
    if (comma == std::string::npos || !num(item.substr(0, comma), c.x) || !num(item.substr(comma + 1), c.y)) {
      error = "placement '" + item + "' is not X,Y";
      return std::nullopt;
    }
    out.push_back(c);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

bool HeadlessPlay::DragCube(engine::HeadlessHarness& h, int slot, GridCoord tile, std::string& error) {
  BlockGrid* grid = BlockGrid::instance.Get();
  engine::GameObject* cube = PlayState::TrayCube(slot);
  engine::Camera* cam = engine::Camera::Main();
  if (!grid || !cube || !cam) {
    error = "no cube in tray slot " + std::to_string(slot);
    return false;
  }
  auto it = grid->blockTileDict.find(tile);
  if (it == grid->blockTileDict.end()) {
    error = "no tile at " + std::to_string(tile.x) + "," + std::to_string(tile.y);
    return false;
  }
  auto* drag = cube->GetComponent<DragableController>();
  // Wait out a return tween from an earlier refused drop.
  h.StepUntil([drag] { return drag->isInteractable; }, 1.0f);
  // This must match kGrabPoint in PlayState.cpp, whose snapshot predicts a drag from the same
  // spot.
  glm::vec3 centre = cube->GetTransform().TransformPoint({0, 0.15f, 0});
  glm::vec2 from = glm::vec2(cam->WorldToScreenPoint(centre));
  h.PointerDown(from);
  h.Step();
  // The target can be worked out only after the press has been stepped, because the drag's depth
  // and offset are read from the controller here. Until then only the starting point is known.
  glm::vec2 to = PlayState::PointerOver(*cam, drag->mZCoord, drag->mOffset, it->second->GetTransform().Position());
  // Moves in equal parts: the first goes 1/12 of the way and the twelfth lands exactly on the
  // target, so the release adds no movement.
  for (int i = 1; i <= kDragSteps; ++i) {
    h.PointerMove(from + (to - from) * (static_cast<float>(i) / kDragSteps));
    h.Step();
  }
  h.PointerUp(to);
  h.Step();
  return true;
}

// Tile i is paired with tray slot i. The first drag that fails ends the run, leaving the cubes
// already placed on the board.
bool HeadlessPlay::Play(engine::HeadlessHarness& h, const std::vector<GridCoord>& tiles, std::string& error) {
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (!DragCube(h, static_cast<int>(i), tiles[i], error)) return false;
    h.StepSeconds(kSettleSeconds);
  }
  // Running out of time is not an error here: the function still returns true, and Report then
  // gives the outcome as "unresolved".
  h.StepUntil([] { return BlockGrid::instance && BlockGrid::instance->Times().outcome >= 0; }, kTimeoutSeconds);
  return true;
}

bool HeadlessPlay::Claim(engine::HeadlessHarness& h, std::string& error) {
  // The screen's one button: collect the reward and go on.
  auto button = [] { return VictoryPanel::instance ? VictoryPanel::instance->nextButton : nullptr; };
  auto ready = [&] { return button() && button()->Owner().ActiveInHierarchy() && button()->Interactable(); };
  if (!h.StepUntil(ready, kClaimWaitSeconds)) {
    error = "the victory screen's button never came up";
    return false;
  }
  auto* rect = button()->Owner().GetComponent<engine::RectTransform>();
  const glm::vec2 centre = (rect->RectMin() + rect->RectMax()) * 0.5f;
  const glm::vec3 screen = rect->GetTransform().TransformPoint({centre, 0.0f});
  const int before = h.GetRuntime().Scenes().LoadCount();
  h.Tap({screen.x, screen.y});
  if (button()->Interactable()) {
    error = "the victory screen's button did not take the press";
    return false;
  }
  if (!engine::Runtime::Get().Prefs().Saved()) {
    error = "the win could not be saved (the log says why)";
    return false;
  }
  // The claim is committed when the press returns; say so at once, so a
  // crash test knows this state was acknowledged even if it kills us next.
  std::printf("claimed: level %d, %d coins\n", GameManager::Level(), GameManager::TotalCoin());
  std::fflush(stdout);
  h.StepUntil([&] { return h.GetRuntime().Scenes().LoadCount() != before; }, kClaimWaitSeconds);
  h.Step();
  return true;
}

nlohmann::ordered_json HeadlessPlay::Report(double sceneStart) {
  nlohmann::ordered_json r;
  BlockGrid* grid = BlockGrid::instance.Get();
  bool decided = grid && grid->Times().outcome >= 0;
  BlockType winner = grid ? grid->Winner() : BlockType::Null;
  r["outcome"] = !decided ? "unresolved" : winner == BlockType::Player ? "win" : "lose";
  auto tiles = nlohmann::ordered_json::array();
  if (grid)
    for (const Block* b : grid->allBlockList)
      tiles.push_back(
          {{"x", b->blockCoord.x}, {"y", b->blockCoord.y}, {"owner", Owner(b->Type())}, {"weight", b->Weight()}});
  r["tiles"] = tiles;
  auto rows = nlohmann::ordered_json::array();
  if (ScoreBoardPanel::instance)
    for (const ScoreBoardLine& line : ScoreBoardPanel::instance->posList) {
      if (!line.row || !line.row->ActiveSelf() || !line.playerNameText || !line.scoreText) continue;
      int total = 0;
      const std::string& s = line.scoreText->GetText();
      std::from_chars(s.data(), s.data() + s.size(), total);
      rows.push_back({{"name", line.playerNameText->GetText()}, {"total", total}});
    }
  r["rows"] = rows;
  r["winner"] = decided ? Owner(winner) : "Null";
  r["playerTotal"] = LevelManager::instance ? LevelManager::instance->totalScore : 0;
  auto since = [sceneStart](double t) -> nlohmann::ordered_json {
    if (t < 0) return nullptr;
    return t - sceneStart;
  };
  BlockGrid::Milestones m = grid ? grid->Times() : BlockGrid::Milestones{};
  r["times"] = {{"spreadStart", since(m.spreadStart)},
                {"resolved", since(m.resolved)},
                {"crown", since(m.crown)},
                {"outcome", since(m.outcome)}};
  return r;
}

}  // namespace game
