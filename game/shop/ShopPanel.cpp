#include "game/shop/ShopPanel.h"

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/core/GameManager.h"
#include "game/shop/FileHandler.h"

namespace game {
namespace {

// A damaged file is kept beside the repaired one so nothing the player had is lost.
void KeepDamagedCopy(const std::string& filename) {
  std::string path = FileHandler::GetPath(filename);
  std::string text = FileHandler::ReadFile(path);
  if (!text.empty()) FileHandler::WriteFile(path + ".damaged", text);
}

InventoryThemeSlot InitialTheme(int i) { return {i, i == 0, i == 0, i == 0}; }
InventorySkinSlot InitialSkin(int i) { return {i, ShopPanel::kSkinCosts[i], i == 0, false, i == 0}; }

// Makes a loaded list safe for the shop's fixed slots: every slot has a record
// at its own position and exactly one is in use. Returns true when it changed.
template <class Slot, class Initial>
bool Repair(std::vector<Slot>& list, int count, Initial initial) {
  bool changed = false;
  if (list.empty()) return false;  // empty lists are left as the files say
  for (int i = 0; i < count; ++i) {
    if (i >= static_cast<int>(list.size())) {
      list.push_back(initial(i));
      changed = true;
    } else if (list[static_cast<size_t>(i)].index != i) {
      list[static_cast<size_t>(i)].index = i;
      changed = true;
    }
  }
  int selected = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    Slot& s = list[static_cast<size_t>(i)];
    if (!s.isSelected) continue;
    if (selected < 0 && s.isOpened) {
      selected = i;
    } else {
      s.isSelected = false;
      changed = true;
    }
  }
  if (selected < 0) {
    list[0].isOpened = list[0].isSelected = true;
    changed = true;
  }
  return changed;
}

}  // namespace

void ShopPanel::Awake() {
  instance = this;
  levelAsset = LevelAssetCreate::Load();
  if (GameManager::FirstStart() == 0) {
    ArrangeInitialThemeInventory();
    ArrangeInitialSkinInventory();
    GameManager::SetFirstStart(1);
  }
  LoadInventoryForTheme();
  LoadInventoryForSkin();
}

void ShopPanel::ArrangeInitialThemeInventory() {
  auto& list = levelAsset->themeInventory.container.itemList;
  list.clear();
  for (int i = 0; i < kThemeCount; ++i) list.push_back(InitialTheme(i));
  SaveInventoryForTheme();
}

void ShopPanel::ArrangeInitialSkinInventory() {
  auto& list = levelAsset->skinInventory.container.itemList;
  list.clear();
  for (int i = 0; i < kSkinCount; ++i) list.push_back(InitialSkin(i));
  SaveInventoryForSkin();
}

void ShopPanel::LoadInventoryForTheme() {
  bool unreadable = false;
  auto& list = levelAsset->themeInventory.container.itemList;
  list = FileHandler::ReadThemesFromJSON(filenameForTheme, &unreadable);
  if (unreadable) {
    KeepDamagedCopy(filenameForTheme);
    ArrangeInitialThemeInventory();
  } else if (Repair(list, kThemeCount, InitialTheme)) {
    engine::Log::Warning("inventory: repaired '" + FileHandler::GetPath(filenameForTheme) + "'");
    SaveInventoryForTheme();
  }
}

void ShopPanel::LoadInventoryForSkin() {
  bool unreadable = false;
  auto& list = levelAsset->skinInventory.container.itemList;
  list = FileHandler::ReadSkinsFromJSON(filenameForSkin, &unreadable);
  if (unreadable) {
    KeepDamagedCopy(filenameForSkin);
    ArrangeInitialSkinInventory();
  } else if (Repair(list, kSkinCount, InitialSkin)) {
    engine::Log::Warning("inventory: repaired '" + FileHandler::GetPath(filenameForSkin) + "'");
    SaveInventoryForSkin();
  }
}

void ShopPanel::SaveInventoryForTheme() {
  FileHandler::SaveToJSON(levelAsset->themeInventory.container.itemList, filenameForTheme);
}

void ShopPanel::SaveInventoryForSkin() {
  FileHandler::SaveToJSON(levelAsset->skinInventory.container.itemList, filenameForSkin);
}

namespace {
void ShowTab(engine::GameObject* page, engine::Button* tab, engine::Text* caption, const engine::Sprite* sprite,
             bool shown) {
  if (page) page->SetActive(shown);
  if (tab) {
    if (tab->targetGraphic && sprite) tab->targetGraphic->sprite = sprite;
    tab->SetInteractable(!shown);
  }
  if (caption) caption->color = shown ? ShopPanel::kShownTabColour : ShopPanel::kHiddenTabColour;
}
}  // namespace

void ShopPanel::OpenShopPanel() {
  if (bgShop) bgShop->SetActive(true);
  OpenThemeSlotPanel();
  CloseSkinSlotPanel();
}

void ShopPanel::CloseShopPanel() {
  if (bgShop) bgShop->SetActive(false);
}

void ShopPanel::OpenThemeSlotPanel() {
  ShowTab(themeSlotBG, themeUpperButton, themeUpperText, activeUpperSprite, true);
}
void ShopPanel::CloseThemeSlotPanel() {
  ShowTab(themeSlotBG, themeUpperButton, themeUpperText, passiveUpperSprite, false);
}
void ShopPanel::OpenSkinSlotPanel() { ShowTab(skinSlotBG, skinUpperButton, skinUpperText, activeUpperSprite, true); }
void ShopPanel::CloseSkinSlotPanel() {
  ShowTab(skinSlotBG, skinUpperButton, skinUpperText, passiveUpperSprite, false);
}

int ShopPanel::SelectedThemeIndex() const { return SelectedIndexOf(levelAsset->themeInventory.container.itemList); }
int ShopPanel::SelectedSkinIndex() const { return SelectedIndexOf(levelAsset->skinInventory.container.itemList); }

}  // namespace game
