#include "game/board/ScoreSequence.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BeveledCube.h"
#include "game/board/Block.h"
#include "game/board/BlockGrid.h"
#include "game/board/CubeLook.h"
#include "game/board/Extention.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/board/ScoreCanvasController.h"
#include "game/board/TieWords.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAnalytics.h"
#include "game/core/LevelManager.h"
#include "game/core/Saturating.h"

namespace game {

void ScoreSequence::Awake() {
  if (!grid) return;
  grid->Round().OnResolved.Subscribe(*this, [this](const Resolution& r) { Run(r); });
  grid->OnResultCard.Subscribe(*this, [this] { GiveWay(); });
}

// The card names the winner and the score; the counters and the crown around
// it would only repeat them, dimmed.
void ScoreSequence::GiveWay() {
  for (auto& [owner, ref] : finishCanvasDict) {
    engine::GameObject* canvas = ref.Get();
    if (!canvas || !canvas->ActiveSelf()) continue;
    engine::Ref<engine::GameObject> held = canvas;
    engine::Scale(canvas->GetTransform(), 0.0f, kGiveWaySeconds).SetTarget(canvas->Id()).OnComplete([held] {
      if (engine::GameObject* c = held.Get()) c->SetActive(false);
    });
  }
}

void ScoreSequence::Run(const Resolution& result) {
  // Everything below waits in game time, which runs at full speed from here.
  engine::Time::SetTimeScale(1.0f);
  auto asset = grid->Asset();
  grid->weightControlDict.clear();
  grid->maximumWeightBlock.clear();
  for (const OwnerTotal& t : result.Totals()) {
    grid->weightControlDict[t.owner] = Saturating::Narrow(t.total);
    grid->maximumWeightBlock[t.owner] = grid->TileOf(t.heaviestTile);
  }
  FillRows(result);

  finishCanvasDict.clear();
  for (const OwnerTotal& t : result.Totals()) {
    Block* b = grid->maximumWeightBlock[t.owner];
    if (!b || !asset) continue;
    engine::GameObject& canvas = engine::Instantiate(asset->scoreCanvasTemplate, b->GetTransform().Position(),
                                                     glm::quat(1, 0, 0, 0), &b->GetTransform());
    glm::vec3 p = canvas.GetTransform().LocalPosition();
    canvas.GetTransform().SetLocalPosition({p.x, increasingAmount * b->Weight() * kCanvasPerUnit + kCanvasBase, p.z});
    finishCanvasDict[t.owner] = &canvas;
    if (auto* score = canvas.GetComponent<ScoreCanvasController>()) score->ShowOwner(CubeLook::Current(t.owner));
  }
  SpreadCounters(result);

  flyTime = 0.0f;
  for (Block* tile : grid->allBlockList) StartRoutine(SendTextToTarget(tile, flyTime));

  BlockType winner = result.Winner();
  auto crown = finishCanvasDict.find(winner);
  StartRoutine(
      PutTheCrownDelay(flyTime + kCrownDelay, crown == finishCanvasDict.end() ? nullptr : crown->second.Get()));
  StartRoutine(FinishDelay(flyTime + kFinishDelay, winner, Saturating::Narrow(result.PlayerTotal())));
}

// Counters over neighbouring heaviest tiles would pile up: where two would
// overlap on screen at their final size, they move apart along the screen's x.
void ScoreSequence::SpreadCounters(const Resolution& result) {
  const engine::Camera* cam = engine::Camera::Main();
  if (!cam) return;
  struct Box {
    engine::Transform* root;
    glm::vec2 min, max;   // screen pixels
    float pixelsPerUnit;  // along world x, at the counter
  };
  std::vector<Box> boxes;
  for (const OwnerTotal& t : result.Totals()) {
    auto it = finishCanvasDict.find(t.owner);
    engine::GameObject* canvas = it == finishCanvasDict.end() ? nullptr : it->second.Get();
    auto* score = canvas ? canvas->GetComponent<ScoreCanvasController>() : nullptr;
    engine::RectTransform* rect = score && score->bubble ? score->bubble->Rect() : nullptr;
    if (!rect) continue;
    engine::Transform& root = canvas->GetTransform();
    const glm::vec3 scale = root.LocalScale();
    const int shownTotal = Saturating::Add(score->totalScore, Saturating::Narrow(t.total));
    root.SetLocalScale(glm::vec3(ScoreCanvasController::ScaleFor(shownTotal)));
    Box box{&root, glm::vec2(1e9f), glm::vec2(-1e9f), 1.0f};
    const glm::vec2 lo = rect->RectMin(), hi = rect->RectMax();
    for (glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
      glm::vec2 p(cam->WorldToScreenPoint(rect->GetTransform().TransformPoint({corner, 0.0f})));
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
    root.SetLocalScale(scale);
    glm::vec3 at = root.Position();
    box.pixelsPerUnit =
        std::max(1.0f, std::abs(cam->WorldToScreenPoint(at + glm::vec3(1, 0, 0)).x - cam->WorldToScreenPoint(at).x));
    boxes.push_back(box);
  }
  // Five counters at most: a few passes settle them.
  for (int pass = 0; pass < 4; ++pass) {
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& a, const Box& b) { return a.min.x + a.max.x < b.min.x + b.max.x; });
    bool moved = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        Box& a = boxes[i];
        Box& b = boxes[j];
        float overlapX = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) + kCounterGapPixels;
        float overlapY = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
        if (overlapX <= 0.0f || overlapY <= 0.0f) continue;
        for (auto [box, pixels] : {std::pair{&a, -overlapX * 0.5f}, std::pair{&b, overlapX * 0.5f}}) {
          box->min.x += pixels;
          box->max.x += pixels;
          box->root->SetPosition(box->root->Position() + glm::vec3(pixels / box->pixelsPerUnit, 0, 0));
        }
        moved = true;
      }
    if (!moved) break;
  }
}

void ScoreSequence::FillRows(const Resolution& result) {
  ScoreBoardPanel* panel = ScoreBoardPanel::instance.Get();
  if (!panel) return;
  auto& rows = panel->posList;
  // Equal totals are ranked in the board's order, but the tie-break gives the
  // level to the last of them: the winner heads its tie so the board agrees
  // with the outcome, and the title says it was a tie.
  const std::vector<OwnerTotal> ranking = TieBreak::BoardOrder(result);
  const std::optional<TieBreak> tie = TieWords::Of(*grid);
  if (panel->title) panel->title->SetText(tie ? TieWords::BoardTitle(*tie) : "SCORES");
  size_t rank = 0;
  for (const OwnerTotal& t : ranking) {
    if (rank >= rows.size()) break;  // more colours than rows: the rest go unlisted
    ScoreBoardLine& row = rows[rank++];
    if (row.row) row.row->SetActive(true);
    CubeLook look = CubeLook::Current(t.owner);
    glm::vec4 colour = look.colour;
    look.ShowSymbol(row.symbol);
    if (row.colorImage) row.colorImage->color = colour;
    if (row.playerNameText) {
      row.playerNameText->color = colour;
      row.playerNameText->SetText(Extention::ArrangePlayerName(&row, t.owner));
    }
    if (row.scoreText) {
      row.scoreText->color = colour;
      row.scoreText->SetText(std::to_string(t.total));
    }
  }
}

engine::Routine ScoreSequence::SendTextToTarget(Block* tile, float delay) {
  // Advanced before the wait and before the checks below, so a tile that turns out to send nothing
  // still takes up its 0.02 second slot.
  flyTime += kFlyStep;
  co_await engine::WaitForSeconds{delay};
  engine::GameObject* cube = tile->Cube();
  auto it = finishCanvasDict.find(tile->Type());
  if (!cube || it == finishCanvasDict.end() || !it->second) co_return;  // an empty tile of a stuck board sends nothing
  auto* bc = cube->GetComponent<BeveledCube>();
  engine::GameObject* canvas = it->second.Get();
  auto* score = canvas->GetComponent<ScoreCanvasController>();
  if (!bc || !bc->numberText || !score || !score->flightTarget) co_return;
  engine::Transform& label = bc->numberText->GetTransform();
  // Read after the delay and fixed for the flight: the number heads for where the target was at
  // take-off.
  glm::vec3 end = score->flightTarget->Position();
  int w = tile->Weight();
  // Held as a Ref and looked up again on landing, because the counter may be gone by then.
  engine::Ref<ScoreCanvasController> counter = score;
  engine::Tweens()
      .To([&label] { return label.Position(); }, [&label](glm::vec3 p) { label.SetPosition(p); }, end, kFlySeconds)
      .SetEase(grid->cashSendCurve)
      .SetTarget(label.Owner().Id())
      .OnComplete([&label, counter, w] {
        // The number vanishes as it lands, and the counter takes over the weight that was read at
        // take-off.
        label.Owner().SetActive(false);
        if (ScoreCanvasController* s = counter.Get()) s->ScoreTextMeshAnimate(kCountSeconds, w);
      });
}

engine::Routine ScoreSequence::PutTheCrownDelay(float delay, engine::GameObject* canvas) {
  // The raw pointer is wrapped before the wait and resolved after it, so a canvas destroyed in
  // between is skipped.
  engine::Ref<engine::GameObject> held = canvas;
  co_await engine::WaitForSeconds{delay};
  grid->MutableTimes().crown = engine::Time::Now();
  if (engine::GameObject* c = held.Get())
    if (auto* score = c->GetComponent<ScoreCanvasController>(); score && score->crown) score->crown->SetActive(true);
}

engine::Routine ScoreSequence::FinishDelay(float delay, BlockType winner, int playerTotal) {
  if (LevelManager::instance) LevelManager::instance->totalScore = playerTotal;
  co_await engine::WaitForSeconds{delay};
  grid->MutableTimes().outcome = engine::Time::Now();
  if (ScoreBoardPanel* panel = ScoreBoardPanel::instance.Get()) panel->ShowBody();
  engine::Analytics& analytics = engine::Runtime::Get().GetAnalytics();
  // A replay reports the level it played, as its start did.
  const int level = LevelManager::instance ? LevelManager::instance->PlayingLevel() : GameManager::Level();
  if (winner != BlockType::Player) {
    LevelAnalytics::ReportFinished(analytics, false,
                                   static_cast<float>(static_cast<int>(playerTotal * kConsolationShare)), level);
    grid->OnLevelLost.Raise();
  } else {
    grid->PlayConffetties();
    if (LevelManager::instance) LevelManager::instance->Victory();
    LevelAnalytics::ReportFinished(analytics, true, static_cast<float>(playerTotal), level);
  }
  float d = 0.0f;
  for (Block* tile : grid->allBlockList) {
    if (tile->Type() != winner) continue;
    d += kFlyStep;
    StartRoutine(WaveVictoryDance(tile, d));
  }
}

engine::Routine ScoreSequence::WaveVictoryDance(Block* tile, float delay) {
  co_await engine::WaitForSeconds{delay};
  engine::GameObject* cube = tile->Cube();
  auto asset = grid->Asset();
  if (!cube || !asset) co_return;
  auto* renderer = cube->GetComponent<engine::MeshRenderer>();
  int type = static_cast<int>(tile->Type());
  // The owner's number indexes the flash colours, so it is checked at both ends before use.
  if (!renderer || type < 0 || type >= static_cast<int>(asset->beveledBoxAfterFinishMats.size())) co_return;
  engine::Material* mat = &renderer->material();
  // Must be read before the tween starts, since the tween writes to this same colour.
  glm::vec4 remembered = mat->color;
  glm::vec4 flash = asset->beveledBoxAfterFinishMats[static_cast<size_t>(type)];
  engine::ObjectId id = cube->Id();
  engine::Tweens()
      .To([mat] { return mat->color; }, [mat](glm::vec4 c) { mat->color = c; }, flash, kFlashSeconds)
      .SetLoops(kFlashLoops, engine::LoopType::Restart)
      .SetTarget(id)
      .OnComplete([mat, remembered, id] {
        // Restart loops run towards the flash colour and do not come back from it, so a second
        // tween returns the cube to the remembered colour.
        engine::Tweens()
            .To([mat] { return mat->color; }, [mat](glm::vec4 c) { mat->color = c; }, remembered, kFlashSeconds)
            .SetTarget(id);
      });
}

}  // namespace game
