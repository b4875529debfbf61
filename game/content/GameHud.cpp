#include "game/content/GameHud.h"

#include "engine/anim/Animator.h"
#include "engine/app/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "game/board/ScoreBoardPanel.h"
#include "game/content/GameSprites.h"
#include "game/content/MapScreen.h"
#include "game/content/Palette.h"
#include "game/content/SettingsHud.h"
#include "game/content/ShopScreen.h"
#include "game/content/UiKit.h"
#include "game/core/PlayArea.h"
#include "game/core/UpperPanel.h"
#include "game/input/InputPanel.h"
#include "game/shop/ShopPanel.h"
#include "game/ui/Bonus.h"
#include "game/ui/CashPanel.h"
#include "game/ui/HintPanel.h"
#include "game/ui/LevelMap.h"
#include "game/ui/LosePanel.h"
#include "game/ui/MovePanel.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SidePanel.h"
#include "game/ui/StarRow.h"
#include "game/ui/ToolNotes.h"
#include "game/ui/UndoPanel.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/VictoryPanel.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::Text;
using engine::Transform;
namespace pal = palette;

constexpr int kScoreRows = 5;
// The (i - 1) * 100 offset in BuildTopBar is centred for three icons, giving -100, 0 and 100;
// another count needs another offset.
constexpr int kMoveIcons = 3;

void BuildInputPanel(Transform& root) {
  auto& panel = ui::Fill(root, "Input Panel");
  // Under everything, over the board: a tap starts the game, a press on a
  // tray cube still picks it up.
  ui::AddImage(panel, "", {0, 0, 0, 0}).blocksScene = false;
  panel.Owner().AddComponent<InputPanel>();
}

void BuildTopBar(Transform& root) {
  auto& bar = ui::Rect(root, "Top Bar", {0.5f, 1.0f}, {1080, 250}, {0, 0});
  // Across the whole width: the retry button keeps to the corner on wide canvases.
  bar.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  bar.SetSizeDelta({0, 250});
  auto& upper = bar.Owner().AddComponent<UpperPanel>();
  // Shown once play starts: the moves left.
  auto& inPlay = ui::Rect(bar.GetTransform(), "In Play", {0.5f, 0.0f}, {600, 90}, {0, 10});
  inPlay.Owner().SetActive(false);
  upper.inPlay = &inPlay.Owner();
  auto& icons = ui::Rect(inPlay.GetTransform(), "Moves", {0.5f, 0.5f}, {330, 96});
  auto& moves = bar.Owner().AddComponent<MovePanel>();
  moves.row = &icons.Owner();
  moves.background = &ui::AddImage(icons, "pill", {1, 1, 1, 0.3f}, true);
  icons.Owner().AddComponent<engine::LayoutGroup>();
  for (int i = 0; i < kMoveIcons; ++i) {
    auto& icon =
        ui::Rect(icons.GetTransform(), "Move " + std::to_string(i), {0.5f, 0.5f}, {76, 76}, {(i - 1) * 100.0f, 0});
    moves.icons.push_back(&ui::AddImage(icon, "move_icon"));
    icon.Owner().SetActive(false);
    auto& used = ui::Rect(icon.GetTransform(), "Used", {0.5f, 0.5f}, {64, 64});
    ui::AddImage(used, "move_used");
    used.Owner().SetActive(false);
    moves.usedMarks.push_back(&used.Owner());
  }
  upper.movementPanel = &icons.Owner();
  // Shown before play: what to do, and the level's one line of rules. It
  // hangs under the bar but inside the screen's top reserve, which the camera
  // keeps clear of the board on every level and screen shape.
  auto& hint = ui::Rect(bar.GetTransform(), "Before Start", {0.5f, 0.0f}, {900, 140}, {0, -50});
  upper.beforeStart = &hint.Owner();
  auto& act = ui::Rect(hint.GetTransform(), "Action", {0.5f, 1.0f}, {900, 70}, {0, -4});
  ui::AddText(act, "Drag a cube onto a tile", 50, pal::kWhite);
  ui::AddShadow(act, pal::kTextShadow, {0, -4});
  auto& line = ui::Rect(hint.GetTransform(), "Line", {0.5f, 0.0f}, {900, 56}, {0, 6});
  upper.levelLine = &ui::AddText(line, UpperPanel::LevelLine(0), 38, {1, 1, 1, 0.92f});
  ui::AddShadow(line, pal::kTextShadow, {0, -3});
  auto& level = ui::Rect(bar.GetTransform(), "Level", {0.5f, 1.0f}, {520, 110}, {0, -48});
  upper.levelLabel = &ui::AddText(level, "Level 1", 78, pal::kWhite);
  ui::AddShadow(level, pal::kTextShadow, {0, -6});
  // The retry button, top left.
  auto retry =
      ui::AddButton(bar.GetTransform(), "retryButton", {0.0f, 1.0f}, {130, 130}, {40, -40}, "button_white", "", 0);
  auto& retryIcon = ui::Rect(retry.button->GetTransform(), "Icon", {0.5f, 0.55f}, {80, 80});
  ui::AddImage(retryIcon, "retry", pal::kInk).raycastTarget = false;
  UpperPanel* up = &upper;
  retry.button->onClick.Subscribe([up] { up->RetryButtonHandleEvent(); });
}

// The hint's marker rides over the board, under every panel.
engine::GameObject& BuildHintLayer(Transform& root) {
  auto& layer = ui::Fill(root, "Hint Layer");
  auto& marker = ui::Rect(layer.GetTransform(), "hintMarker", {0.5f, 0.5f}, {120, 120});
  auto& disc = ui::AddImage(marker, "circle_white", pal::kWhite);
  disc.raycastTarget = true;
  // A white rim keeps the player's colour readable on a tile of any theme.
  auto& rim = ui::Rect(marker.GetTransform(), "Rim", {0.5f, 0.5f}, {60, 60});
  ui::AddImage(rim, "circle_white", {1, 1, 1, 0.9f}).raycastTarget = false;
  // Listed (a press on it does nothing), so scripts can read the tile it marks.
  marker.Owner().AddComponent<engine::Button>();
  auto& label = ui::Fill(marker.GetTransform(), "Tile");
  ui::AddText(label, "", 30, {1, 1, 1, 0});
  marker.Owner().SetActive(false);
  return marker.Owner();
}

// The play tools, under the retry button in the corner the upgrades, the tray
// and the board leave free: the hint with its price, then undo.
void BuildTools(Transform& root, engine::GameObject& marker) {
  auto& tools = ui::Rect(root, "Tools", {0.0f, 1.0f}, {150, 360}, {30, -185});
  auto& hint = tools.Owner().AddComponent<HintPanel>();
  auto hintParts =
      ui::AddButton(tools.GetTransform(), "hintButton", {0.5f, 1.0f}, {150, 170}, {0, 0}, "button_green", "", 0);
  auto& glyph = ui::Rect(hintParts.button->GetTransform(), "Icon", {0.5f, 1.0f}, {84, 84}, {0, -14});
  ui::AddImage(glyph, "question").raycastTarget = false;
  auto& price = ui::Rect(hintParts.button->GetTransform(), "Price", {0.5f, 0.0f}, {150, 60}, {0, 12});
  hint.priceText = &ui::AddText(price, "", 40, pal::kWhite);
  hint.priceText->rich = true;
  hint.priceText->sprites = {GameSprites::Get("coin")};
  ui::AddShadow(price, pal::kTextShadow, {0, -3});
  hint.hintButton = hintParts.button;
  hint.availableBG = GameSprites::Get("button_green");
  hint.disableBG = GameSprites::Get("button_grey");
  hint.marker = &marker;
  hint.markerImage = marker.GetComponent<engine::Image>();
  hint.markerText = marker.GetComponentInChildren<engine::Text>(true);
  HintPanel* h = &hint;
  hintParts.button->onClick.Subscribe([h] { h->TriggerHintButton(); });

  auto& undo = tools.Owner().AddComponent<UndoPanel>();
  auto undoParts =
      ui::AddButton(tools.GetTransform(), "undoButton", {0.5f, 1.0f}, {130, 130}, {0, -200}, "button_white", "", 0);
  auto& arrow = ui::Rect(undoParts.button->GetTransform(), "Icon", {0.5f, 0.55f}, {80, 80});
  // The arrow points back.
  arrow.GetTransform().SetLocalScale({-1, 1, 1});
  auto& arrowImage = ui::AddImage(arrow, "arrow_right", pal::kInk);
  arrowImage.raycastTarget = false;
  undo.undoButton = undoParts.button;
  undo.icon = &arrowImage;
  UndoPanel* u = &undo;
  undoParts.button->onClick.Subscribe([u] { u->TriggerUndoButton(); });
  hintParts.button->Owner().SetActive(false);
  undoParts.button->Owner().SetActive(false);

  // The first-time note, beside the tools, in the tutorial's words and look.
  auto& notes = tools.Owner().AddComponent<ToolNotes>();
  // Between the two buttons, below the move icons.
  auto& note = ui::Rect(tools.GetTransform(), "Tool Note", {1.0f, 1.0f}, {620, 130}, {16, -120}, {0.0f, 1.0f});
  ui::AddImage(note, "pill", {0.1f, 0.14f, 0.3f, 0.6f}, true).raycastTarget = false;
  auto& words = ui::Fill(note.GetTransform(), "Words", {24, 8}, {-24, -8});
  notes.noteText = &ui::AddText(words, "", 34, {1, 1, 1, 0.95f});
  notes.noteText->rich = true;
  ui::AddShadow(words, pal::kTextShadow, {0, -3});
  notes.note = &note.Owner();
  notes.hintButton = hintParts.button;
  notes.undoButton = undoParts.button;
}

void BuildCashPanel(Transform& root) {
  // Its widest keeps it clear of a three-digit level number in the title.
  constexpr float kMinWidth = 190.0f, kMaxWidth = 310.0f;
  constexpr float kRightPad = 20.0f, kGap = 10.0f;
  auto& panel = ui::Rect(root, "Cash Panel", {1.0f, 1.0f}, {kMaxWidth, 110}, {-36, -50});
  ui::AddImage(panel, "pill", {0.1f, 0.14f, 0.3f, 0.45f}, true);
  auto& cash = panel.Owner().AddComponent<CashPanel>();
  auto& icon = ui::Rect(panel.GetTransform(), "Coin", {0.0f, 0.5f}, {88, 88}, {10, 0});
  cash.cashImage = &ui::AddImage(icon, "coin");
  // Centred on its own middle, so the pulse grows it both ways.
  auto& label = ui::Rect(panel.GetTransform(), "Amount", {1.0f, 0.5f}, {190, 90}, {-kRightPad - 95, 0}, {0.5f, 0.5f});
  cash.cashText = &ui::AddText(label, "0", 58, pal::kWhite);
  ui::AddShadow(label, pal::kTextShadow, {0, -4});
  cash.panel = &panel;
  cash.minWidth = kMinWidth;
  cash.maxWidth = kMaxWidth;
  cash.amountRightPad = kRightPad;
  cash.amountGap = kGap;
  cash.cashSendCurve = engine::Curve::FromPoints({{0, 0}, {0.4f, 0.85f}, {1, 1}});
  if (auto asset = LevelAssetCreate::Load(); !asset->cashSendCurve.Empty()) cash.cashSendCurve = asset->cashSendCurve;
}

// One upgrade button: its state sprite, an icon on a plate, the price and the
// caption; everything it shows is listed in `fades`.
engine::Button* UpgradeButton(Transform& parent, const char* name, float x, const char* icon, const char* caption,
                              engine::Text*& price, std::vector<engine::Graphic*>& fades) {
  auto parts = ui::AddButton(parent, name, {0.5f, 0.5f}, {400, 200}, {x, 0}, "button_green", "", 0);
  Transform& b = parts.button->GetTransform();
  // Each button adds five graphics in this order: background, plate, icon, price, caption. Both
  // buttons share the panel's list, so the weight button's five come before the cube button's.
  fades.push_back(parts.button->GetComponent<engine::Image>());
  auto& plate = ui::Rect(b, "Plate", {0.0f, 0.5f}, {130, 130}, {24, 6});
  auto& plateImage = ui::AddImage(plate, "circle_white", {1, 1, 1, 0.9f});
  plateImage.raycastTarget = false;
  fades.push_back(&plateImage);
  auto& glyph = ui::Rect(plate.GetTransform(), "Icon", {0.5f, 0.5f}, {96, 96});
  auto& glyphImage = ui::AddImage(glyph, icon);
  glyphImage.raycastTarget = false;
  fades.push_back(&glyphImage);
  auto& priceRect = ui::Rect(b, "Price", {1.0f, 0.5f}, {230, 70}, {-18, -28});
  // The price parameter refers to the panel's own field, so this assignment hands the text over;
  // it has to come before the pointer is copied into the fade list. The text is empty until a
  // price is written.
  price = &ui::AddText(priceRect, "", 52, pal::kWhite);
  fades.push_back(price);
  price->rich = true;
  price->sprites = {GameSprites::Get("coin")};
  ui::AddShadow(priceRect, pal::kTextShadow, {0, -4});
  auto& captionRect = ui::Rect(b, "Caption", {1.0f, 0.5f}, {230, 60}, {-22, 36});
  auto& c = ui::AddText(captionRect, caption, 36, pal::kWhite);
  c.rich = true;
  fades.push_back(&c);
  ui::AddShadow(captionRect, pal::kTextShadow, {0, -3});
  return parts.button;
}

void BuildUpgradePanel(Transform& root) {
  auto& panel = ui::Rect(root, "Upgrade Panel", {0.5f, 0.0f}, {1000, 230}, {0, 34});
  auto& up = panel.Owner().AddComponent<UpgradePanel>();
  up.bg = &panel.Owner();
  up.addWeightButton = UpgradeButton(panel.GetTransform(), "addWeightButton", -240, "weight_up", "HEAVIER",
                                     up.addWeightText, up.fadeGraphics);
  up.addCubeButton = UpgradeButton(panel.GetTransform(), "addCubeButton", 240, "cube_plus", "+1 CUBE", up.addCubeText,
                                   up.fadeGraphics);
  up.availableBG = GameSprites::Get("button_green");
  up.fullBG = GameSprites::Get("button_gold");
  up.disableBG = GameSprites::Get("button_grey");
  UpgradePanel* p = &up;
  up.addWeightButton->onClick.Subscribe([p] { p->TriggerAddWeightButton(); });
  up.addCubeButton->onClick.Subscribe([p] { p->TriggerAddCubeButton(); });
}

// Returns the map button, for the map built later to listen to.
engine::Button& BuildSidePanel(Transform& root) {
  auto& holder = ui::Rect(root, "Side Panel", {0.0f, 0.62f}, {200, 360}, {0, 0}, {0.0f, 0.5f});
  auto& side = holder.Owner().AddComponent<SidePanel>();
  auto& bg = ui::Rect(holder.GetTransform(), "Slide", {0.0f, 0.5f}, {170, 340}, {0, 0}, {0.0f, 0.5f});
  side.bg = &bg.Owner();
  auto shop = ui::AddButton(bg.GetTransform(), "shopButton", {0.5f, 0.5f}, {140, 140}, {10, 80}, "button_pink", "", 0);
  auto& icon = ui::Rect(shop.button->GetTransform(), "Icon", {0.5f, 0.55f}, {86, 86});
  ui::AddImage(icon, "shop").raycastTarget = false;
  side.shopButton = shop.button;
  SidePanel* s = &side;
  shop.button->onClick.Subscribe([s] { s->OpenShopButton(); });
  // The level map, under the shop; the map screen is built later, over everything.
  auto map = ui::AddButton(bg.GetTransform(), "mapButton", {0.5f, 0.5f}, {140, 140}, {10, -80}, "button_blue", "", 0);
  auto& mapIcon = ui::Rect(map.button->GetTransform(), "Icon", {0.5f, 0.55f}, {90, 90});
  ui::AddImage(mapIcon, "star").raycastTarget = false;
  side.mapButton = map.button;
  return *map.button;
}

void BuildPlayArea(Transform& root) {
  // Between the board and the tray.
  auto& area = ui::Rect(root, "Play Area", {0.5f, 0.42f}, {900, 80}, {0, 0}, {0.5f, 0.0f});
  // What to do is said in the top bar, clear of the board; this layer only
  // switches the game to play.
  area.Owner().AddComponent<PlayArea>();
}

void BuildScoreBoard(Transform& root) {
  // Over the emptied tray, below the board, so it hides no counter.
  auto& board = ui::Rect(root, "Score Board", {0.5f, 0.0f}, {640, 470}, {0, 60});
  auto& panel = board.Owner().AddComponent<ScoreBoardPanel>();
  // The visible body, shown when the counting is over; it grows with its rows.
  auto& body = ui::Rect(board.GetTransform(), "Body", {0.5f, 0.0f}, {640, 470});
  panel.body = &body.Owner();
  ui::AddImage(body, "panel", pal::kPanelTint, true);
  auto& layout = body.Owner().AddComponent<engine::LayoutGroup>();
  layout.axis = engine::LayoutGroup::Axis::Vertical;
  layout.spacing = 4.0f;
  layout.padding = 22.0f;
  body.Owner().SetActive(false);
  auto& title = ui::Rect(body.GetTransform(), "Title", {0.5f, 1.0f}, {600, 64});
  panel.title = &ui::AddText(title, "SCORES", 46, pal::kSoftInk);
  for (int i = 0; i < kScoreRows; ++i) {
    auto& row = ui::Rect(body.GetTransform(), "Row " + std::to_string(i), {0.5f, 1.0f}, {570, 70});
    row.Owner().SetActive(false);
    ScoreBoardLine line;
    line.row = &row.Owner();
    auto& swatch = ui::Rect(row.GetTransform(), "Colour", {0.0f, 0.5f}, {56, 56}, {10, 0});
    line.colorImage = &ui::AddImage(swatch, "rounded_white", pal::kWhite, true);
    auto& symbol = ui::Rect(swatch.GetTransform(), "Symbol", {0.5f, 0.5f}, {40, 40});
    line.symbol = &ui::AddImage(symbol, "owner_0");
    symbol.Owner().SetActive(false);
    auto& name = ui::Rect(row.GetTransform(), "Name", {0.0f, 0.5f}, {330, 70}, {90, 0});
    line.playerNameText = &ui::AddText(name, "", 50, pal::kInk, Text::HAlign::Left);
    auto& score = ui::Rect(row.GetTransform(), "Score", {1.0f, 0.5f}, {170, 70}, {-16, 0});
    line.scoreText = &ui::AddText(score, "", 54, pal::kInk, Text::HAlign::Right);
    panel.posList.push_back(line);
  }
}

// Multipliers from left to right. They stay within 2 to 4, because the value minus 2 picks one of
// three colours. Neighbours differ by one, because crossing a boundary fires a single IndexUp or
// IndexDown; equal neighbours would count as a step down.
constexpr int kZones[] = {2, 3, 4, 3, 2};
constexpr float kZoneWidth = 130.0f;
constexpr float kSweepSeconds = 1.6f;  // one way across the bar

// The bonus bar under `group`: the zones, the marker with the Bonus and its
// animation, and the bonus amount.
Bonus& BuildBonusBar(engine::RectTransform& group) {
  const int zoneCount = static_cast<int>(std::size(kZones));
  const float barWidth = kZoneWidth * zoneCount;
  // The bar with one coloured zone per multiplier.
  auto& bar = ui::Rect(group.GetTransform(), "Bar", {0.5f, 1.0f}, {barWidth + 16, 96}, {0, -20});
  ui::AddImage(bar, "pill", {0.16f, 0.2f, 0.36f, 1.0f}, true);
  const glm::vec4 zoneColours[] = {{0.31f, 0.78f, 0.43f, 1}, {0.25f, 0.55f, 1.0f, 1}, {1.0f, 0.59f, 0.16f, 1}};
  // The zones' labels.
  auto& zones = ui::Rect(group.GetTransform(), "Zones", {0.5f, 1.0f}, {barWidth, 84}, {0, -26});
  for (int i = 0; i < zoneCount; ++i) {
    auto& z = ui::Rect(zones.GetTransform(), "Zone", {0.0f, 0.5f}, {kZoneWidth - 8, 76}, {4 + i * kZoneWidth, 0},
                       {0.0f, 0.5f});
    ui::AddImage(z, "rounded_white", zoneColours[kZones[i] - 2], true);
    auto& label = ui::Fill(z.GetTransform(), "x");
    std::string factor = "x";
    factor += std::to_string(kZones[i]);
    ui::AddText(label, factor, 44, pal::kWhite);
    ui::AddShadow(label, pal::kTextShadow, {0, -3});
  }
  // The sweeping marker, animated. Above the bar, pointing into it, so it never hides a zone's label.
  auto& marker = ui::Rect(group.GetTransform(), "Marker", {0.5f, 1.0f}, {28, 60}, {0, 30});
  // Dark on the white card, so the needle reads at a glance.
  ui::AddImage(marker, "rounded_white", pal::kInk, true);
  ui::AddShadow(marker, {0, 0, 0, 0.35f}, {0, -4});
  auto& animator = marker.Owner().AddComponent<engine::Animator>();
  auto& bonus = marker.Owner().AddComponent<Bonus>();
  auto& amount = ui::Rect(group.GetTransform(), "Amount", {0.5f, 0.0f}, {300, 90}, {160, 10});
  bonus.text = &ui::AddText(amount, "0", 64, pal::kInk, Text::HAlign::Left);
  bonus.text->rich = true;
  auto& caption = ui::Rect(group.GetTransform(), "Caption", {0.5f, 0.0f}, {300, 90}, {-160, 10});
  // Points, not coins: the button pays the score alone, and says so.
  ui::AddText(caption, "POINTS", 46, pal::kSoftInk, Text::HAlign::Right);

  // Over one clip the marker goes right across the bar and back; it starts in
  // the first zone, where the multiplier is its initial 2.
  engine::RectTransform* m = &marker;
  float left = -barWidth * 0.5f + kZoneWidth * 0.5f, right = -left;
  engine::AnimationClip& clip = animator.clip;
  clip.name = "Bonus Sweep";
  clip.length = kSweepSeconds * 2;
  clip.loop = true;
  engine::AnimationTrack track;
  track.curve = engine::Curve::FromPoints({{0, left}, {kSweepSeconds, right}, {kSweepSeconds * 2, left}});
  track.apply = [m](float x) { m->SetAnchoredPosition({x, m->AnchoredPosition().y}); };
  clip.tracks.push_back(track);
  Bonus* b = &bonus;
  // The needle eases at either end, so each boundary is crossed where the
  // curve itself says, not where a constant speed would put it: the number
  // shown always belongs to the zone under the needle.
  const engine::Curve& path = clip.tracks.back().curve;
  auto crossing = [&path](float x, float from, float to) {
    const bool rising = path.Evaluate(to) > path.Evaluate(from);
    for (int k = 0; k < 40; ++k) {
      const float mid = 0.5f * (from + to);
      if ((path.Evaluate(mid) < x) == rising)
        from = mid;
      else
        to = mid;
    }
    return to;
  };
  for (int i = 1; i < zoneCount; ++i) {
    float boundary = -barWidth * 0.5f + i * kZoneWidth;
    bool up = kZones[i] > kZones[i - 1];
    clip.events.push_back({crossing(boundary, 0.0f, kSweepSeconds), [b, up] { up ? b->IndexUp() : b->IndexDown(); }});
  }
  for (int i = zoneCount - 1; i >= 1; --i) {
    float boundary = -barWidth * 0.5f + i * kZoneWidth;
    bool up = kZones[i - 1] > kZones[i];
    clip.events.push_back(
        {crossing(boundary, kSweepSeconds, kSweepSeconds * 2), [b, up] { up ? b->IndexUp() : b->IndexDown(); }});
  }
  std::sort(clip.events.begin(), clip.events.end(), [](const auto& a, const auto& c) { return a.time < c.time; });
  return bonus;
}

constexpr float kStarBand = 240.0f;  // the victory card's rows of stars
constexpr float kEarnedStar = 130.0f;
constexpr float kBestStar = 44.0f;

// This win's stars under the title, and the level's best under them.
void BuildVictoryStars(RectTransform& card, VictoryPanel& victory) {
  auto& earned = ui::Rect(card.GetTransform(), "Stars", {0.5f, 1.0f}, {460, kEarnedStar}, {0, -200});
  victory.earnedStars = &ui::AddStars(earned, kEarnedStar);
  auto& best = ui::Rect(card.GetTransform(), "Best", {0.5f, 1.0f}, {460, 50}, {0, -362});
  auto& caption = ui::Rect(best.GetTransform(), "Caption", {0.5f, 0.5f}, {260, 50}, {-125, 0});
  victory.bestCaption = &ui::AddText(caption, "BEST", 38, pal::kSoftInk, Text::HAlign::Right);
  auto& bestStars = ui::Rect(best.GetTransform(), "Stars", {0.5f, 0.5f}, {160, 50}, {95, 0});
  victory.bestStars = &ui::AddStars(bestStars, kBestStar);
}

// Returns the object because the lose panel lists its dim as a part of its own; the victory panel
// ignores it, as its dim is hidden along with Content.
engine::GameObject& Dim(Transform& parent) {
  auto& dim = ui::Fill(parent, "Dim");
  ui::AddImage(dim, "", pal::kDim);
  return dim.Owner();
}

void BuildVictoryPanel(Transform& root) {
  auto& panel = ui::Fill(root, "Victory Panel");
  auto& victory = panel.Owner().AddComponent<VictoryPanel>();
  auto& content = ui::Fill(panel.GetTransform(), "Content");
  content.Owner().SetActive(false);
  victory.content = &content.Owner();
  Dim(content.GetTransform());  // 0
  // Taller upward than the rest of the card needs: the stars sit under the title.
  auto& card =
      ui::Rect(content.GetTransform(), "Card", {0.5f, 0.52f}, {860, 1000 + kStarBand}, {0, kStarBand * 0.5f});  // 1
  ui::AddImage(card, "panel", pal::kPanelTint, true);
  BuildVictoryStars(card, victory);
  auto& title = ui::Rect(card.GetTransform(), "Title", {0.5f, 1.0f}, {800, 120}, {0, -60});
  victory.titleText = &ui::AddText(title, "LEVEL COMPLETE!", 74, pal::kInk);
  auto& tie = ui::Rect(card.GetTransform(), "Tie", {0.5f, 1.0f}, {800, 86}, {0, -158});
  victory.tieText = &ui::AddText(tie, "", 34, pal::kSoftInk);
  victory.tieText->rich = true;
  auto& crown = ui::Rect(card.GetTransform(), "Crown", {0.5f, 1.0f}, {200, 160}, {0, 70});
  ui::AddImage(crown, "crown").preserveAspect = true;
  auto next = ui::AddButton(content.GetTransform(), "nextButton", {0.5f, 0.52f}, {560, 170}, {0, -330}, "button_green",
                            "COLLECT", 64);  // 2
  VictoryPanel* v = &victory;
  victory.nextButton = next.button;
  victory.collectCaption = next.caption;
  next.caption->rich = true;
  next.caption->sprites = {GameSprites::Get("coin")};
  next.button->onClick.Subscribe([v] { v->CompleteButtonsHandleWithAdd(); });
  auto& score = ui::Rect(content.GetTransform(), "Score", {0.5f, 0.52f}, {700, 200}, {0, 150});  // 3
  auto& scoreText = ui::AddText(score, "0", 170, pal::kGold);
  victory.scoreText = &scoreText;
  scoreText.outlineWidth = 3.0f;
  scoreText.outlineColor = {0.55f, 0.32f, 0.05f, 1.0f};
  ui::AddShadow(score, pal::kTextShadow, {0, -8});
  auto& bonus = ui::Rect(content.GetTransform(), "Bonus", {0.5f, 0.52f}, {720, 230}, {0, -95});  // 4
  Bonus* bar = &BuildBonusBar(bonus);
  // Collecting freezes the bar where it is; the payout is the score alone.
  next.button->onClick.Subscribe([bar] { bar->AnimPause(); });
}

void BuildLosePanel(Transform& root) {
  auto& panel = ui::Fill(root, "Lose Panel");
  auto& lose = panel.Owner().AddComponent<LosePanel>();
  engine::GameObject& dim = Dim(panel.GetTransform());
  // The card holds its button; the words are filled in by the panel from the result.
  auto& card = ui::Rect(panel.GetTransform(), "Card", {0.5f, 0.56f}, {860, 700});
  ui::AddImage(card, "panel", pal::kPanelTint, true);
  auto& title = ui::Rect(card.GetTransform(), "Title", {0.5f, 1.0f}, {800, 120}, {0, -70});
  lose.titleText = &ui::AddText(title, "SO CLOSE!", 84, pal::kInk);
  auto& body = ui::Rect(card.GetTransform(), "Message", {0.5f, 0.5f}, {800, 170}, {0, 60});
  lose.messageText = &ui::AddText(body, "Another colour took the board.<br>Try a different tile!", 40, pal::kSoftInk);
  lose.messageText->rich = true;
  auto& coins = ui::Rect(card.GetTransform(), "Consolation", {0.5f, 0.5f}, {700, 90}, {0, -70});
  lose.consolationText = &ui::AddText(coins, "", 56, pal::kInk);
  lose.consolationText->rich = true;
  lose.consolationText->sprites = {GameSprites::Get("coin")};
  auto retry = ui::AddButton(panel.GetTransform(), "loseButton", {0.5f, 0.56f}, {560, 170}, {0, -235}, "button_blue",
                             "TRY AGAIN", 62);
  LosePanel* l = &lose;
  retry.button->onClick.Subscribe([l] { l->CompleteButtonsHandle(); });
  lose.button = retry.button;
  lose.screen = {&dim, &card.Owner(), &retry.button->Owner()};
  for (engine::GameObject* part : lose.screen) part->SetActive(false);
}

// Under the top bar, clear of the coins; it takes no presses.
void BuildSaveNotice(Transform& root) {
  auto& host = ui::Rect(root, "Save Notice", {0.5f, 1.0f}, {1000, 130}, {0, -262});
  auto& notice = host.Owner().AddComponent<SaveNotice>();
  auto& panel = ui::Fill(host.GetTransform(), "Panel");
  ui::AddImage(panel, "pill", {0.1f, 0.14f, 0.3f, 0.88f}, true).raycastTarget = false;
  auto& line = ui::Fill(panel.GetTransform(), "Message", {40, 12}, {40, 12});
  notice.label = &ui::AddText(line, "", 38, pal::kWhite);
  notice.label->wrap = true;
  notice.label->raycastTarget = false;
  notice.panel = &panel.Owner();
}

}  // namespace

ShopPanel& GameHud::Build(engine::RectTransform& canvas) {
  Transform& root = canvas.GetTransform();
  BuildInputPanel(root);
  engine::GameObject& marker = BuildHintLayer(root);
  BuildPlayArea(root);
  BuildTopBar(root);
  BuildTools(root, marker);
  BuildUpgradePanel(root);
  engine::Button& mapButton = BuildSidePanel(root);
  engine::Button& settings = SettingsHud::BuildButton(root);
  BuildVictoryPanel(root);
  BuildLosePanel(root);
  // Above the result screens' dimming: the final scores stay readable, and the
  // payout's coins fly into the counter where they are seen.
  BuildScoreBoard(root);
  BuildCashPanel(root);
  SettingsHud::BuildWindow(root, settings);
  ShopPanel& shop = ShopScreen::Build(root);
  LevelMap* map = &MapScreen::Build(root);
  mapButton.onClick.Subscribe([map] { map->Open(); });
  BuildSaveNotice(root);  // over every screen, the shop's included
  return shop;
}

}  // namespace game
