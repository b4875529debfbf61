// A purchase is exactly once: the coins and the item change together or not
// at all, whatever write fails, and an item paid for by a run that died
// before its file held it is handed over at the next start. A start whose
// store cannot be read rewrites nothing the player owns.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/services/FileSystem.h"
#include "engine/services/SqlitePreferences.h"
#include "game/core/GameManager.h"
#include "game/core/SaveStatus.h"
#include "game/ui/SaveNotice.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using game::GameManager;

// The first start's skin file with skin `owned` bought and in use.
std::string SkinsOwning(int owned) {
  std::string text = R"({"Items":[)";
  const int costs[] = {1000, 1000, 1500, 1500, 2000, 2000, 2500, 2500};
  for (int i = 0; i < 8; ++i) {
    if (i) text += ",";
    text += R"({"index":)" + std::to_string(i) + R"(,"cost":)" + std::to_string(costs[i]) + R"(,"isOpened":)" +
            (i == 0 || i == owned ? "true" : "false") + R"(,"isInteractable":false,"isSelected":)" +
            (i == owned ? "true" : "false") + "}";
  }
  return text + "]}";
}

struct PurchaseTest : ShopFixture {
  ~PurchaseTest() override { engine::FileSystem::SetFaultHook({}); }

  // A run on the game's own SQLite store in the data folder, written first with `prefs`.
  void BootStored(std::vector<std::pair<std::string, int>> prefs) {
    if (!prefs.empty()) {
      engine::SqlitePreferences store(dataDir + "/prefs.sqlite");
      std::vector<engine::Preferences::Entry> entries(prefs.begin(), prefs.end());
      store.SetInts(entries);
    }
    engine::HeadlessHarness::Options o;
    o.dataDir = dataDir;
    o.persistentPreferences = true;
    Boot("", o);
  }
  int Stored(const char* key) { return engine::SqlitePreferences(dataDir + "/prefs.sqlite").GetInt(key, -1); }
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(dataDir + "/" + name) << text; }
  bool NoticeShows(const std::string& words) {
    auto* notice = harness->GetRuntime().GetWorld().FindObjectOfType<game::SaveNotice>();
    return notice && notice->panel->ActiveInHierarchy() && notice->label->GetText().find(words) != std::string::npos;
  }
};

TEST_F(PurchaseTest, APriceThatCannotBeSavedTakesNoCoinsAndGivesNothing) {
  BootShop(5000);
  const std::string skins = SkinFile(), themes = ThemeFile();
  harness->Prefs().SetFailing(true);
  OpenSkins();
  Press("SkinSlotPiece3");
  EXPECT_FALSE(SkinPiece(3).isOpened);
  Press("themeUpperButton");
  Press("unlockRandomButton");
  harness->StepSeconds(4.0f);
  EXPECT_EQ(GameManager::TotalCoin(), 5000);
  EXPECT_EQ(SkinFile(), skins);
  EXPECT_EQ(ThemeFile(), themes);
  for (const auto& r : ThemeRecords()) EXPECT_EQ(r.isOpened, r.index == 0) << r.index;
  harness->Step();
  EXPECT_TRUE(NoticeShows("Progress could not be saved: the disk is full")) << "the player is told, not only the log";
  harness->StepSeconds(game::SaveNotice::kShowSeconds);
  EXPECT_TRUE(NoticeShows("no coins were taken"));

  // The disk has room again: the same presses buy, once each.
  harness->Prefs().SetFailing(false);
  Press("skinUpperButton");
  Press("SkinSlotPiece3");
  EXPECT_EQ(GameManager::TotalCoin(), 3500);
  EXPECT_EQ(SkinFile(), SkinsOwning(3));
  EXPECT_EQ(GameManager::Owed(GameManager::ShopItem::Skin), -1) << "handed over: nothing owed";
}

TEST_F(PurchaseTest, AnItemWhoseFileCannotBeWrittenStaysOwedAndIsHandedOverAtTheNextStart) {
  BootStored({{"totalCoin", 2600}});
  engine::FileSystem::SetFaultHook([](engine::FileSystem::Step step, const std::string& path) {
    return step == engine::FileSystem::Step::Write && path.find("inventorySkin4.json") != std::string::npos ? ENOSPC
                                                                                                            : 0;
  });
  OpenSkins();
  Press("SkinSlotPiece5");
  EXPECT_TRUE(SkinPiece(5).isOpened) << "paid for: the player has it for this run";
  harness.reset();
  engine::FileSystem::SetFaultHook({});
  EXPECT_EQ(Stored("totalCoin"), 600);
  EXPECT_EQ(Stored("owedSkin"), 6);
  EXPECT_NE(SkinFile(), SkinsOwning(5));

  BootStored({});
  EXPECT_EQ(SkinFile(), SkinsOwning(5));
  EXPECT_EQ(Stored("owedSkin"), 0);
  EXPECT_EQ(Stored("totalCoin"), 600) << "handing over takes no more coins";
  EXPECT_EQ(Shop().SelectedSkinIndex(), 5);
}

// What a kill between the payment and the file, or between the file and the
// clearing of the debt, leaves; and a debt no slot can take.
TEST_F(PurchaseTest, WhatAKilledPurchaseLeftIsFinishedOnceAtTheNextStart) {
  struct Case {
    const char* name;
    std::string skinsBefore;
    int owed;  // the stored slot + 1
    std::string skinsAfter;
  };
  const Case cases[] = {
      {"killed before the file", SkinsOwning(0), 3, SkinsOwning(2)},
      {"killed before the debt was cleared", SkinsOwning(2), 3, SkinsOwning(2)},
      {"a slot that does not exist", SkinsOwning(0), 40, SkinsOwning(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    BootStored({});  // a first start writes both files
    harness.reset();
    WriteFile("inventorySkin4.json", c.skinsBefore);
    BootStored({{"totalCoin", 300}, {"owedSkin", c.owed}});
    EXPECT_EQ(SkinFile(), c.skinsAfter);
    EXPECT_EQ(Stored("owedSkin"), 0);
    EXPECT_EQ(Stored("totalCoin"), 300);
    harness.reset();
  }
}

TEST_F(PurchaseTest, AStoreThatCannotBeReadAtStartRewritesNothingThePlayerOwns) {
  struct Case {
    const char* name;
    std::function<void(const std::string& prefs)> damage;
  };
  const Case cases[] = {
      {"random bytes", [](const std::string& p) { std::ofstream(p) << std::string(8192, '\x3c'); }},
      {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
      {"a link to /dev/null", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); }},
      {"a link loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    BootStored({});
    harness.reset();
    WriteFile("inventorySkin4.json", SkinsOwning(5));
    std::filesystem::remove(dataDir + "/prefs.sqlite");
    c.damage(dataDir + "/prefs.sqlite");
    const auto before = std::filesystem::last_write_time(dataDir + "/inventorySkin4.json");
    const std::string themes = ThemeFile();

    BootStored({});
    EXPECT_EQ(SkinFile(), SkinsOwning(5));
    EXPECT_EQ(ThemeFile(), themes);
    EXPECT_EQ(std::filesystem::last_write_time(dataDir + "/inventorySkin4.json"), before);
    EXPECT_EQ(Shop().SelectedSkinIndex(), 5) << "what the player owns is still shown";
    // Choosing a skin on such a run is kept in memory only.
    OpenSkins();
    Press("SkinSlotPiece0");
    EXPECT_EQ(SkinFile(), SkinsOwning(5));
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
      EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
    harness->Step();
    EXPECT_TRUE(NoticeShows("could not be read"));
    harness.reset();
  }
}

TEST_F(PurchaseTest, AFirstStartThatDidNotGetToRecordItselfKeepsWhatWasBoughtMeanwhile) {
  BootStored({});
  harness.reset();
  // The first start's files were written, its record was not; a skin was bought since.
  WriteFile("inventorySkin4.json", SkinsOwning(4));
  BootStored({{"firstStart", 0}});
  EXPECT_EQ(SkinFile(), SkinsOwning(4));
  EXPECT_EQ(Stored("firstStart"), 1);
}

}  // namespace

namespace {

TEST_F(PurchaseTest, ANegativePriceFromADamagedFileBuysNothing) {
  BootStored({});
  harness.reset();
  std::string skins = SkinsOwning(0);
  skins.replace(skins.find(R"("cost":1500)"), 11, R"("cost":-2147483648)");
  WriteFile("inventorySkin4.json", skins);
  BootStored({{"totalCoin", 100}});
  OpenSkins();
  Press("SkinSlotPiece2");
  EXPECT_EQ(GameManager::TotalCoin(), 100);
  EXPECT_FALSE(SkinPiece(2).isOpened);
}

}  // namespace
