#pragma once
// The real game scene with the shop: boots with stored coins and inventory
// files, presses the shop's objects by name through the real pointer path and
// reads the files back.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/FileSystem.h"
#include "game/diagnostics/ScriptRunner.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinSlotController.h"
#include "game/shop/SkinSlotPiece.h"
#include "game/shop/ThemeSlotController.h"
#include "game/shop/ThemeSlotPiece.h"
#include "tests/game/GameFixture.h"

struct ShopFixture : GameFixture {
  std::string dataDir;

  ShopFixture() {
    static int counter = 0;
    dataDir = (std::filesystem::temp_directory_path() /
               ("cubeflood-shopscreen-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                  .string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
  }
  ~ShopFixture() override {
    harness.reset();
    std::filesystem::remove_all(dataDir);
  }

  // A run with `coins`; `themes` (file text) replaces the theme file when given.
  void BootShop(int coins, const std::string& themes = "") {
    engine::HeadlessHarness::Options o;
    o.dataDir = dataDir;
    o.preferences = {{"totalCoin", coins}};
    if (!themes.empty()) {
      o.preferences.push_back({"firstStart", 1});
      std::ofstream(dataDir + "/inventory4.json") << themes;
    }
    Boot("", o);
  }

  game::ShopPanel& Shop() { return *game::ShopPanel::instance; }
  game::ThemeSlotController& Themes() { return *Shop().themeSlotController; }
  game::SkinSlotController& Skins() { return *Shop().skinSlotController; }
  game::ThemeSlotPiece& ThemePiece(int i) { return *Themes().themeSlotList.at(static_cast<size_t>(i)); }
  game::SkinSlotPiece& SkinPiece(int i) { return *Skins().skinSlotList.at(static_cast<size_t>(i)); }

  // A tap at the centre of the object named `name`; fails the test if there is none.
  void Press(const std::string& name) {
    engine::GameObject* o = game::ScriptRunner::FindPressable(harness->GetRuntime().GetWorld(), name);
    ASSERT_NE(o, nullptr) << name;
    harness->Tap(game::ScriptRunner::CentreOf(*o));
  }
  void OpenShop() { Press("shopButton"); }
  void OpenSkins() {
    OpenShop();
    Press("skinUpperButton");
  }

  std::string ThemeFile() { return engine::FileSystem::ReadWholeFile(dataDir + "/inventory4.json").value_or(""); }
  std::string SkinFile() { return engine::FileSystem::ReadWholeFile(dataDir + "/inventorySkin4.json").value_or(""); }
  const std::vector<game::InventoryThemeSlot>& ThemeRecords() {
    return Shop().levelAsset->themeInventory.container.itemList;
  }
};
