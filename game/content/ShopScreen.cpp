#include "game/content/ShopScreen.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Shadow.h"
#include "game/content/GameSprites.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/shop/ColorWheelPanel.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinSlotController.h"
#include "game/shop/SkinSlotPiece.h"
#include "game/shop/SlotPreview.h"
#include "game/shop/ThemeSlotController.h"
#include "game/shop/ThemeSlotPiece.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::Text;
using engine::Transform;
namespace pal = palette;

constexpr glm::vec2 kCard{1000, 1420};
constexpr float kTabsHeight = 200.0f;
constexpr float kThemeCell = 270.0f;
constexpr float kThemeGap = 30.0f;
constexpr glm::vec2 kSkinCell{225, 330};
constexpr float kSkinGap = 17.0f;
constexpr float kWheelSize = 370.0f;
constexpr glm::vec4 kSlotTint{0.93f, 0.95f, 0.99f, 1.0f};
// The page under the tabs: texgen paints the shown tab in the same colour so
// the two read as one piece.
constexpr glm::vec4 kPageTint{236 / 255.0f, 241 / 255.0f, 251 / 255.0f, 1.0f};
constexpr glm::vec2 kTabSize{390, 140};
constexpr float kPageMargin = 24.0f;
constexpr glm::vec4 kLockedTint{0.36f, 0.42f, 0.56f, 1.0f};
constexpr glm::vec4 kCubeSide{0.68f, 0.68f, 0.72f, 1.0f};
constexpr glm::vec4 kCubeLockedDim{0.62f, 0.62f, 0.66f, 1.0f};

// Raycasts are turned off so that a picture never takes the press meant for the slot behind it.
// The image is returned for a SlotPreview to list.
engine::Image& Picture(RectTransform& parent, const std::string& name, glm::vec2 size, glm::vec2 at,
                       glm::vec4 tint = {1, 1, 1, 1}) {
  auto& r = ui::Rect(parent.GetTransform(), name, {0.5f, 0.5f}, size, at);
  auto& image = ui::AddImage(r, "", tint);
  image.raycastTarget = false;
  return image;
}

// A cube on a board tile, as the player's cube of one skin looks in play.
struct CubeOnTile {
  // Parent of both the tile and the cube, so switching this one object shows or hides the whole
  // picture.
  engine::GameObject* holder;
  SlotPreview* cube;
  SlotPreview* tile;
};

// The tile and the cube each get their own SlotPreview, because they show different textures. The
// tile is created first so that the cube draws over it. The tint dim is multiplied into the
// front's shade too: for a locked cube its red becomes 0.68 * 0.62, about 0.42.
CubeOnTile BuildCubeOnTile(RectTransform& parent, const std::string& name, glm::vec4 dim) {
  auto& holder = ui::Rect(parent.GetTransform(), name, {0.5f, 1.0f}, {190, 190}, {0, -16});
  auto& tileImage = Picture(holder, "Tile", {186, 186}, {0, 0}, dim);
  auto& tile = holder.Owner().AddComponent<SlotPreview>();
  tile.images = {&tileImage};
  auto& cube = ui::Rect(holder.GetTransform(), "Cube", {0.5f, 0.5f}, {190, 190});
  // The two faces must meet without a seam: the front is 38 high around -51 and so ends at -32,
  // where the top, 116 high around 26, begins. Change one size or offset and the other has to
  // follow.
  auto& preview = cube.Owner().AddComponent<SlotPreview>();
  // The top face, and under it a darker squashed copy for the cube's front.
  preview.images = {&Picture(cube, "Front", {116, 38}, {0, -51}, kCubeSide * dim),
                    &Picture(cube, "Top", {116, 116}, {0, 26}, dim)};
  return {&holder.Owner(), &preview, &tile};
}

SkinSlotPiece& SkinPiece(RectTransform& grid, int i, SkinSlotController& controller) {
  int col = i % 4, row = i / 4;
  // Four columns centred on the grid, rows going down. Slot 5 is column 1, row 1: x = -0.5 * 242 =
  // -121, y = -347.
  glm::vec2 at{(col - 1.5f) * (kSkinCell.x + kSkinGap), -row * (kSkinCell.y + kSkinGap)};
  auto& r = ui::Rect(grid.GetTransform(), "SkinSlotPiece" + std::to_string(i), {0.5f, 1.0f}, kSkinCell, at);
  ui::AddImage(r, "rounded_white", kSlotTint, true);
  auto& piece = r.Owner().AddComponent<SkinSlotPiece>();
  piece.controller = &controller;
  // Both looks are built for every slot and both are still active here; the piece holds the two
  // holders to switch between them.
  CubeOnTile owned = BuildCubeOnTile(r, "Owned", {1, 1, 1, 1});
  piece.activeIcon = owned.holder;
  piece.activePreview = owned.cube;
  piece.activeTile = owned.tile;
  CubeOnTile locked = BuildCubeOnTile(r, "Locked", kCubeLockedDim);
  piece.passiveIcon = locked.holder;
  piece.passivePreview = locked.cube;
  piece.passiveTile = locked.tile;
  // Hangs under the locked holder, so it comes and goes with the locked look.
  auto& lock = ui::Rect(locked.holder->GetTransform(), "Lock", {1.0f, 1.0f}, {64, 64}, {6, 6});
  ui::AddImage(lock, "lock").raycastTarget = false;
  auto& button = ui::Rect(r.GetTransform(), "Button", {0.5f, 0.0f}, {205, 88}, {0, 14});
  piece.selectButtonImage = &ui::AddImage(button, "button_grey", {1, 1, 1, 1}, true);
  // This button is only a picture: with its raycast off, a press here goes to the slot's
  // background, as it does anywhere else on the slot.
  piece.selectButtonImage->raycastTarget = false;
  auto& caption = ui::Fill(button.GetTransform(), "Caption", {6, 10}, {6, 4});
  piece.selectButtonText = &ui::AddText(caption, "", 32, pal::kWhite);
  // Markup must be on for the caption to carry the coin inline; the coin is the first entry in its
  // sprite list.
  piece.selectButtonText->rich = true;
  piece.selectButtonText->sprites = {GameSprites::Get("coin")};
  ui::AddShadow(caption, pal::kTextShadow, {0, -3});
  piece.selectSprite = GameSprites::Get("button_blue");
  piece.selectedSprite = GameSprites::Get("button_green");
  piece.buyPositiveSprite = GameSprites::Get("button_gold");
  piece.buyNegativeSprite = GameSprites::Get("button_grey");
  return piece;
}

ThemeSlotPiece& ThemePiece(RectTransform& grid, int i, ThemeSlotController& controller) {
  int col = i % 3, row = i / 3;
  glm::vec2 at{(col - 1) * (kThemeCell + kThemeGap), -row * (kThemeCell + kThemeGap)};
  auto& r =
      ui::Rect(grid.GetTransform(), "ThemeSlotPiece" + std::to_string(i), {0.5f, 1.0f}, {kThemeCell, kThemeCell}, at);
  ui::AddImage(r, "rounded_white", kSlotTint, true);
  auto& outline = r.Owner().AddComponent<engine::Shadow>();
  outline.outline = true;
  outline.effectColor = ThemeSlotPiece::kCleared;
  outline.effectDistance = {0, 0};
  auto& piece = r.Owner().AddComponent<ThemeSlotPiece>();
  piece.controller = &controller;
  piece.outline = &outline;
  // The theme as a corner of the board: four of its tiles.
  auto& picture = ui::Rect(r.GetTransform(), "Picture", {0.5f, 0.5f}, {236, 236});
  auto& preview = picture.Owner().AddComponent<SlotPreview>();
  for (int t = 0; t < 4; ++t)
    preview.images.push_back(&Picture(picture, "Tile", {118, 118}, {(t % 2 - 0.5f) * 118, (t / 2 - 0.5f) * 118}));
  auto themes = LevelAssetCreate::Load()->themeTexture;
  if (i < static_cast<int>(themes.size())) preview.ShowTexture(themes[static_cast<size_t>(i)]);
  piece.slotIcon = &picture.Owner();
  auto& unknown = ui::Rect(r.GetTransform(), "Unknown", {0.5f, 0.5f}, {236, 236});
  ui::AddImage(unknown, "rounded_white", kLockedTint, true).raycastTarget = false;
  auto& mark = ui::Rect(unknown.GetTransform(), "Question", {0.5f, 0.5f}, {120, 120}, {0, 8});
  ui::AddImage(mark, "question").raycastTarget = false;
  auto& lock = ui::Rect(unknown.GetTransform(), "Lock", {1.0f, 0.0f}, {64, 64}, {-12, 12});
  ui::AddImage(lock, "lock").raycastTarget = false;
  piece.unknownIcon = &unknown.Owner();
  return piece;
}

// A tab at the top of the card: its button and caption.
engine::Button& Tab(RectTransform& card, const char* name, const char* caption, float x, engine::Text*& text) {
  // Standing on the page's top edge.
  auto parts = ui::AddButton(card.GetTransform(), name, {0.5f, 1.0f}, kTabSize, {x, kTabSize.y - kTabsHeight},
                             "tab_passive", "", 0);
  // The shown tab cannot be pressed; dimmed like a disabled button it would
  // no longer match its page.
  parts.button->disabledTint = {1, 1, 1, 1};
  // Over the raised face of the hidden tab, which stands above its bottom edge.
  auto& label = ui::Fill(parts.button->GetTransform(), "Caption", {10, 30}, {10, 6});
  text = &ui::AddText(label, caption, 56, ShopPanel::kHiddenTabColour);
  text->rich = true;
  parts.image->type = engine::Image::Type::Sliced;
  return *parts.button;
}

void BuildThemePage(ShopPanel& shop, RectTransform& page) {
  auto& controller = page.Owner().AddComponent<ThemeSlotController>();
  controller.shop = &shop;
  shop.themeSlotController = &controller;
  auto& grid =
      ui::Rect(page.GetTransform(), "Grid", {0.5f, 1.0f}, {3 * kThemeCell + 2 * kThemeGap, 3 * kThemeCell}, {0, -30});
  for (int i = 0; i < ShopPanel::kThemeCount; ++i) controller.themeSlotList.push_back(&ThemePiece(grid, i, controller));
  auto unlock = ui::AddButton(page.GetTransform(), "unlockRandomButton", {0.5f, 0.0f}, {660, 210}, {0, 60},
                              "button_green", "", 0);
  auto& label = ui::Fill(unlock.button->GetTransform(), "Caption", {16, 22}, {16, 14});
  controller.themeUnlockText = &ui::AddText(label, "", 48, pal::kWhite);
  controller.themeUnlockText->rich = true;
  controller.themeUnlockText->sprites = {GameSprites::Get("coin")};
  ui::AddShadow(label, pal::kTextShadow, {0, -4});
  controller.unlockRandomButton = unlock.button;
  controller.activeSprite = GameSprites::Get("button_green");
  controller.passiveSprite = GameSprites::Get("button_grey");
  controller.fullSprite = GameSprites::Get("button_gold");
  ThemeSlotController* c = &controller;
  unlock.button->onClick.Subscribe([c] { c->TravelBetweenCloseSlotPiece(); });
}

ColorWheelPanel& BuildWheel(RectTransform& page) {
  auto& area = ui::Rect(page.GetTransform(), "ColorWheelPanel", {0.5f, 1.0f}, {kWheelSize, kWheelSize}, {-240, -24});
  ui::AddImage(area, "circle_white", {0, 0, 0, 0});  // catches the press over the whole wheel
  auto& wheel = area.Owner().AddComponent<ColorWheelPanel>();
  // The wheel's colours run anticlockwise; mirrored, they run the way the
  // wheel turns, so each colour step of the index is one 45 degree turn. The
  // mount puts the colour in use under the pointer at the top.
  auto& mount = ui::Rect(area.GetTransform(), "Mount", {0.5f, 0.5f}, {kWheelSize, kWheelSize});
  // This fixed quarter turn stays on the mount, apart from the circle, so turning the circle does
  // not disturb it.
  mount.GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto& circle = ui::Rect(mount.GetTransform(), "Circle", {0.5f, 0.5f}, {kWheelSize - 20, kWheelSize - 20});
  ui::AddImage(circle, "color_wheel").raycastTarget = false;
  circle.GetTransform().SetLocalScale({1, -1, 1});
  wheel.rectTransformCircle = &circle;
  // Starts fast and settles slowly: a quarter of the way in, the value is already at 0.55, and at
  // 0.6 it has reached 0.92.
  wheel.animationCurve = engine::Curve::FromPoints({{0, 0}, {0.25f, 0.55f}, {0.6f, 0.92f}, {1, 1}});
  // A child of the area and not of the mount or circle, so it stays upright and still while the
  // wheel turns.
  auto& pointer = ui::Rect(area.GetTransform(), "Pointer", {0.5f, 1.0f}, {64, 78}, {0, 34});
  ui::AddImage(pointer, "wheel_pointer").raycastTarget = false;
  auto& title = ui::Rect(page.GetTransform(), "Wheel Title", {0.5f, 1.0f}, {440, 80}, {220, -90});
  ui::AddText(title, "COLOUR", 60, pal::kInk);
  auto& body = ui::Rect(page.GetTransform(), "Wheel Hint", {0.5f, 1.0f}, {440, 170}, {220, -180});
  ui::AddText(body, "Tap the wheel<br>for a new colour.<br>It's free!", 40, pal::kSoftInk).rich = true;
  return wheel;
}

void BuildSkinPage(ShopPanel& shop, RectTransform& page) {
  auto& controller = page.Owner().AddComponent<SkinSlotController>();
  controller.shop = &shop;
  shop.skinSlotController = &controller;
  ColorWheelPanel& wheel = BuildWheel(page);
  auto& grid = ui::Rect(page.GetTransform(), "Grid", {0.5f, 0.0f},
                        {4 * kSkinCell.x + 3 * kSkinGap, 2 * kSkinCell.y + kSkinGap}, {0, 40});
  for (int i = 0; i < ShopPanel::kSkinCount; ++i) controller.skinSlotList.push_back(&SkinPiece(grid, i, controller));
  SkinSlotController* c = &controller;
  wheel.OnColourChange.Subscribe(controller, [c](int) { c->Redraw(); });
}

}  // namespace

ShopPanel& ShopScreen::Build(Transform& root) {
  auto& shopRoot = ui::Fill(root, "Shop Panel");
  auto& shop = shopRoot.Owner().AddComponent<ShopPanel>();
  auto& bg = ui::Fill(shopRoot.GetTransform(), "Shop");
  bg.Owner().SetActive(false);
  shop.bgShop = &bg.Owner();
  auto& dim = ui::Fill(bg.GetTransform(), "Dim");
  ui::AddImage(dim, "", pal::kDim);
  auto& card = ui::Rect(bg.GetTransform(), "Card", {0.5f, 0.47f}, kCard);
  ui::AddImage(card, "panel", pal::kWhite, true);
  auto& pageBack = ui::Fill(card.GetTransform(), "Page", {kPageMargin, kPageMargin}, {kPageMargin, kTabsHeight});
  ui::AddImage(pageBack, "rounded_white", kPageTint, true).raycastTarget = false;

  shop.themeUpperButton = &Tab(card, "themeUpperButton", "THEMES", -200, shop.themeUpperText);
  shop.skinUpperButton = &Tab(card, "skinUpperButton", "SKINS", 200, shop.skinUpperText);
  shop.activeUpperSprite = GameSprites::Get("tab_active");
  shop.passiveUpperSprite = GameSprites::Get("tab_passive");

  auto& themePage = ui::Fill(card.GetTransform(), "Theme Page", {0, 0}, {0, kTabsHeight});
  shop.themeSlotBG = &themePage.Owner();
  BuildThemePage(shop, themePage);
  auto& skinPage = ui::Fill(card.GetTransform(), "Skin Page", {0, 0}, {0, kTabsHeight});
  shop.skinSlotBG = &skinPage.Owner();
  BuildSkinPage(shop, skinPage);
  themePage.Owner().SetActive(false);
  skinPage.Owner().SetActive(false);

  auto exit = ui::AddButton(card.GetTransform(), "exitButton", {1.0f, 1.0f}, {120, 120}, {20, 20}, "button_red", "", 0);
  auto& x = ui::Rect(exit.button->GetTransform(), "Icon", {0.5f, 0.55f}, {70, 70});
  ui::AddImage(x, "close").raycastTarget = false;
  shop.exitButton = exit.button;

  ShopPanel* s = &shop;
  shop.themeUpperButton->onClick.Subscribe([s] {
    s->OpenThemeSlotPanel();
    s->CloseSkinSlotPanel();
  });
  shop.skinUpperButton->onClick.Subscribe([s] {
    s->OpenSkinSlotPanel();
    s->CloseThemeSlotPanel();
  });
  exit.button->onClick.Subscribe([s] { s->CloseShopPanel(); });
  return shop;
}

}  // namespace game
