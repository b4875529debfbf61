#include "game/content/MapScreen.h"

#include <algorithm>

#include "game/content/GameSprites.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/core/LevelAssetCreate.h"
#include "game/ui/LevelMap.h"
#include "game/ui/StarRow.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::Text;
using engine::Transform;
namespace pal = palette;

constexpr glm::vec2 kCard{1000, 1660};
constexpr float kHeader = 170.0f;  // title and close button
constexpr float kFooter = 200.0f;  // arrows and the play button
constexpr int kColumns = 5;
constexpr glm::vec2 kLevelButton{150, 156};
constexpr float kColumnStep = 180.0f;
constexpr float kRowStep = 170.0f;
constexpr float kChapterTitle = 70.0f;
constexpr float kChapterGap = 20.0f;
constexpr float kStarSize = 38.0f;

LevelMap::LevelView LevelButton(RectTransform& block, int level, int slot, LevelMap& map) {
  int col = slot % kColumns, row = slot / kColumns;
  glm::vec2 at{(col - (kColumns - 1) * 0.5f) * kColumnStep, -kChapterTitle - row * kRowStep};
  auto parts = ui::AddButton(block.GetTransform(), "LevelButton" + std::to_string(level), {0.5f, 1.0f}, kLevelButton,
                             at, "rounded_white", "", 0);
  parts.image->type = engine::Image::Type::Sliced;
  Transform& b = parts.button->GetTransform();
  auto& number = ui::Rect(b, "Number", {0.5f, 0.5f}, {140, 80}, {0, 26});
  ui::AddText(number, std::to_string(level), 62, pal::kWhite);
  ui::AddShadow(number, pal::kTextShadow, {0, -4});
  auto& lock = ui::Rect(b, "Lock", {0.5f, 0.5f}, {72, 72}, {0, 10});
  ui::AddImage(lock, "lock").raycastTarget = false;
  auto& stars = ui::Rect(b, "Stars", {0.5f, 0.0f}, {140, 46}, {0, 14});
  LevelMap::LevelView view;
  view.level = level;
  view.button = parts.button;
  view.face = parts.image;
  view.number = &number.Owner();
  view.lock = &lock.Owner();
  view.stars = &ui::AddStars(stars, kStarSize);
  LevelMap* m = &map;
  parts.button->onClick.Subscribe([m, level] { m->PressLevel(level); });
  return view;
}

// A round button with an arrow; `left` mirrors it.
engine::Button& Arrow(Transform& parent, const char* name, float x, bool left) {
  auto parts = ui::AddButton(parent, name, {0.5f, 0.0f}, {140, 140}, {x, 40}, "button_blue", "", 0);
  auto& icon = ui::Rect(parts.button->GetTransform(), "Icon", {0.5f, 0.55f}, {80, 80});
  ui::AddImage(icon, "arrow_right").raycastTarget = false;
  if (left) icon.GetTransform().SetLocalScale({-1, 1, 1});
  return *parts.button;
}

}  // namespace

LevelMap& MapScreen::Build(Transform& root) {
  auto& host = ui::Fill(root, "Level Map");
  auto& map = host.Owner().AddComponent<LevelMap>();
  auto& screen = ui::Fill(host.GetTransform(), "Map");
  map.screen = &screen.Owner();
  auto& dim = ui::Fill(screen.GetTransform(), "Dim");
  ui::AddImage(dim, "", pal::kDim);
  auto& card = ui::Rect(screen.GetTransform(), "Card", {0.5f, 0.5f}, kCard);
  ui::AddImage(card, "panel", pal::kPanelTint, true);
  auto& title = ui::Rect(card.GetTransform(), "Title", {0.5f, 1.0f}, {700, 110}, {0, -40});
  ui::AddText(title, "LEVELS", 80, pal::kInk);

  auto exit =
      ui::AddButton(card.GetTransform(), "mapExitButton", {1.0f, 1.0f}, {120, 120}, {20, 20}, "button_red", "", 0);
  auto& x = ui::Rect(exit.button->GetTransform(), "Icon", {0.5f, 0.55f}, {70, 70});
  ui::AddImage(x, "close").raycastTarget = false;
  LevelMap* m = &map;
  exit.button->onClick.Subscribe([m] { m->Close(); });

  // Pages of chapters between the header and the footer; their buttons are
  // built when a page is first shown.
  auto asset = LevelAssetCreate::Load();
  const std::vector<LevelChapter> chapters = asset->CoveringChapters();
  auto& body = ui::Fill(card.GetTransform(), "Pages", {0, kFooter}, {0, kHeader});
  for (size_t c = 0; c < chapters.size(); c += kChaptersPerPage) {
    auto& page = ui::Fill(body.GetTransform(), "Page " + std::to_string(map.pages.size()));
    map.pages.push_back(&page.Owner());
    map.firstLevelOfPage.push_back(chapters[c].first + 1);
  }
  map.levels.resize(asset->levelDefinitions.size());
  map.buildPage = [chapters](LevelMap& m, int p) {
    Transform& page = m.pages.at(static_cast<size_t>(p))->GetTransform();
    float top = 0;
    size_t first = static_cast<size_t>(p) * kChaptersPerPage;
    for (size_t c = first; c < chapters.size() && c < first + kChaptersPerPage; ++c) {
      int rows = (chapters[c].count + kColumns - 1) / kColumns;
      float height = kChapterTitle + rows * kRowStep;
      auto& block = ui::Rect(page, "Chapter " + std::to_string(c + 1), {0.5f, 1.0f}, {920, height}, {0, -top});
      top += height + kChapterGap;
      auto& name = ui::Rect(block.GetTransform(), "Name", {0.5f, 1.0f}, {900, kChapterTitle - 6});
      std::string caption = std::to_string(c + 1) + ". " + chapters[c].title;
      ui::AddText(name, caption, 48, pal::kSoftInk);
      for (int i = 0; i < chapters[c].count; ++i) {
        int level = chapters[c].first + i + 1;
        m.levels.at(static_cast<size_t>(level - 1)) = LevelButton(block, level, i, m);
      }
    }
  };

  map.prevButton = &Arrow(card.GetTransform(), "mapPrevButton", -390, true);
  map.nextButton = &Arrow(card.GetTransform(), "mapNextButton", 390, false);
  map.prevButton->onClick.Subscribe([m] { m->PrevPage(); });
  map.nextButton->onClick.Subscribe([m] { m->NextPage(); });
  auto play = ui::AddButton(card.GetTransform(), "mapPlayButton", {0.5f, 0.0f}, {520, 150}, {0, 35}, "button_green",
                            "PLAY LEVEL 1", 54);
  map.playButton = play.button;
  map.playCaption = play.caption;
  play.button->onClick.Subscribe([m] { m->PlayCurrent(); });
  auto& pageLabel = ui::Rect(card.GetTransform(), "Page", {0.0f, 1.0f}, {200, 60}, {50, -60});
  map.pageText = &ui::AddText(pageLabel, "1 / 1", 40, pal::kSoftInk, Text::HAlign::Left);
  return map;
}

}  // namespace game
