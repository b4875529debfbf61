#pragma once
// The shop screen and the owner of the two inventories: it loads them (first
// creating them on the very first start), saves them when a shop page changes
// a record, and announces the theme and skin in use through two events.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAssetCreate.h"

namespace game {

class SkinSlotController;
class ThemeSlotController;

class ShopPanel : public engine::Behaviour {
 public:
  static constexpr int kThemeCount = 9;
  static constexpr int kSkinCount = 8;
  static constexpr int kSkinCosts[kSkinCount] = {1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500};

  static inline engine::Ref<ShopPanel> instance;

  std::shared_ptr<LevelAssetCreate> levelAsset;
  std::string filenameForTheme = "inventory4.json";
  std::string filenameForSkin = "inventorySkin4.json";

  // The screen, handed in when it is built; each part is optional.
  engine::GameObject* bgShop = nullptr;
  ThemeSlotController* themeSlotController = nullptr;
  engine::GameObject* themeSlotBG = nullptr;
  engine::Button* themeUpperButton = nullptr;
  engine::Text* themeUpperText = nullptr;
  SkinSlotController* skinSlotController = nullptr;
  engine::GameObject* skinSlotBG = nullptr;
  engine::Button* skinUpperButton = nullptr;
  engine::Text* skinUpperText = nullptr;
  const engine::Sprite* activeUpperSprite = nullptr;
  const engine::Sprite* passiveUpperSprite = nullptr;
  engine::Button* exitButton = nullptr;

  engine::Event<int> PushThemeIndex;
  engine::Event<int> PushSkinIndex;

  static constexpr glm::vec4 kShownTabColour{0.5764706f, 0.63529414f, 0.6666667f, 1.0f};
  static constexpr glm::vec4 kHiddenTabColour{0.9529412f, 0.3647059f, 0.64705884f, 1.0f};

  void OpenShopPanel();
  void CloseShopPanel();
  void OpenThemeSlotPanel();
  void CloseThemeSlotPanel();
  void OpenSkinSlotPanel();
  void CloseSkinSlotPanel();

  void Awake() override;

  // The saves and the first-start builds are false (the failure logged with
  // the path) when the file could not be written; the lists stay in memory.
  bool ArrangeInitialThemeInventory();
  bool ArrangeInitialSkinInventory();
  // A file that cannot be used as it is (missing, unreadable, not an object
  // with an "Items" array, fewer records than slots, none or several in use)
  // is kept beside whole as ".damaged" (numbered after the first), logged
  // with the reason, and rebuilt with the grid's records, keeping what they
  // said the player owns. A sound file is never rewritten here. On a run
  // whose preferences could not be read nothing is written at all.
  void LoadInventoryForTheme();
  void LoadInventoryForSkin();
  bool SaveInventoryForTheme();
  bool SaveInventoryForSkin();

  // Buys the item in slot `index` for `cost`: the coins and the item change
  // together or not at all. False, with nothing changed, when the balance is
  // short or the price could not be saved.
  bool Buy(GameManager::ShopItem item, int index, int cost);

  // The coin balance, through the level manager when there is one.
  static int Balance();

  // The records marked in use (0 when none is).
  int SelectedThemeIndex() const;
  int SelectedSkinIndex() const;

 private:
  template <class F>
  auto OnList(GameManager::ShopItem item, F f);
  void HandOver(GameManager::ShopItem item, int index);
  // An item a killed run paid for and did not get to keep.
  void HandOverOwed(GameManager::ShopItem item);
};

}  // namespace game
