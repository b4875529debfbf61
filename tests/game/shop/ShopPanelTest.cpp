#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/FileSystem.h"
#include "game/core/GameManager.h"
#include "game/shop/FileHandler.h"
#include "game/shop/ShopPanel.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/WriteProtect.h"
#include "tests/game/GameFixture.h"

namespace {

// A missing file reads as "<missing>" and an empty one as "", so the tests can tell the two apart.
std::string Read(const std::string& path) { return engine::FileSystem::ReadWholeFile(path).value_or("<missing>"); }

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct ShopPanelTest : GameFixture {
  std::string dataDir;
  engine::HeadlessHarness::Options Options(std::vector<std::pair<std::string, int>> prefs = {}) {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Within one process the path is the same for each test, which is why the old content is
    // removed first.
    dataDir = (std::filesystem::temp_directory_path() / ("cubeflood-shop-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::HeadlessHarness::Options o;
    o.dataDir = dataDir;
    o.preferences = std::move(prefs);
    return o;
  }
  ~ShopPanelTest() override {
    // The game is shut down before its folder is deleted. Left to the base class, that would
    // happen only after this body had removed the folder.
    harness.reset();
    std::filesystem::remove_all(dataDir);
  }
  std::string Theme() { return Read(dataDir + "/inventory4.json"); }
  std::string Skin() { return Read(dataDir + "/inventorySkin4.json"); }
};

// The exact text expected on disk: nine records without spaces, with only theme 0 open and in use.
// The tests compare whole strings, so a change in field order or spacing fails them.
constexpr const char* kInitialThemes =
    R"({"Items":[{"index":0,"isOpened":true,"isInteractable":true,"isSelected":true},)"
    R"({"index":1,"isOpened":false,"isInteractable":false,"isSelected":false},)"
    R"({"index":2,"isOpened":false,"isInteractable":false,"isSelected":false},)"
    R"({"index":3,"isOpened":false,"isInteractable":false,"isSelected":false},)"
    R"({"index":4,"isOpened":false,"isInteractable":false,"isSelected":false},)"
    R"({"index":5,"isOpened":false,"isInteractable":false,"isSelected":false},)"
    R"({"index":6,"isOpened":false,"isInteractable":false,"isSelected":false},)"
    R"({"index":7,"isOpened":false,"isInteractable":false,"isSelected":false},)"
    R"({"index":8,"isOpened":false,"isInteractable":false,"isSelected":false}]})";

}  // namespace

TEST_F(ShopPanelTest, FirstStartWritesBothInventoriesInTheFileFormat) {
  Boot("", Options());
  EXPECT_EQ(Theme(), kInitialThemes);
  std::string skins = Skin();
  EXPECT_EQ(
      skins.rfind(R"({"Items":[{"index":0,"cost":1000,"isOpened":true,"isInteractable":false,"isSelected":true},)", 0),
      0u)
      << skins;
  for (const char* cost : {"\"cost\":1500", "\"cost\":2000", "\"cost\":2500"})
    EXPECT_NE(skins.find(cost), std::string::npos);
  EXPECT_EQ(game::GameManager::FirstStart(), 1);
  // Saving the unchanged lists again gives the same bytes.
  game::ShopPanel::instance->SaveInventoryForTheme();
  EXPECT_EQ(Theme(), kInitialThemes);
}

// A theme file with record `i` replaced.
std::string ThemesWith(int i, const std::string& record) {
  std::string themes = kInitialThemes;
  std::string from = "{\"index\":" + std::to_string(i) + ",";
  // The record runs from its index prefix to the next closing brace, which works because records
  // hold no nested objects. The comma after it is kept. The index must be 0 to 8: for another one
  // nothing is found and replace throws std::out_of_range.
  size_t at = themes.find(from);
  themes.replace(at, themes.find('}', at) + 1 - at, record);
  return themes;
}

struct DamagedCase {
  const char* name;
  bool themes;          // which file the case damages
  std::string text;     // its content ("<none>": no file)
  std::string rebuilt;  // the file after the start
  const char* reason;   // what the log line says
};

TEST_F(ShopPanelTest, UnusableFilesAreKeptAsideAndRebuiltKeepingWhatWasRead) {
  std::string initialSkins;
  {
    Boot("", Options());
    initialSkins = Skin();
    harness.reset();
  }
  const DamagedCase cases[] = {
      {"not JSON", true, "{\"Items\": 7", kInitialThemes, "not valid JSON"},
      {"no Items", false, "{}", initialSkins, "no \"Items\" array"},
      {"empty", false, "", initialSkins, "is empty"},
      {"missing", true, "<none>", kInitialThemes, "is missing"},
      // Five records, theme 3 owned and in use: kept; the slots past them come back locked.
      {"short", true,
       R"({"Items":[{"index":0,"isOpened":true,"isInteractable":true,"isSelected":false},)"
       R"({"index":1,"isOpened":false,"isInteractable":false,"isSelected":false},)"
       R"({"index":2,"isOpened":false,"isInteractable":false,"isSelected":false},)"
       R"({"index":3,"isOpened":true,"isInteractable":true,"isSelected":true},)"
       R"({"index":4,"isOpened":false,"isInteractable":false,"isSelected":false}]})",
       ThemesWith(3, R"({"index":3,"isOpened":true,"isInteractable":true,"isSelected":true})")
           .replace(
               0,
               std::string(R"({"Items":[{"index":0,"isOpened":true,"isInteractable":true,"isSelected":true})").size(),
               R"({"Items":[{"index":0,"isOpened":true,"isInteractable":true,"isSelected":false})"),
       "holds 5 records for 9 slots"},
      // Nothing in use: the first theme is; theme 2 stays owned.
      {"none selected", true,
       ThemesWith(2, R"({"index":2,"isOpened":true,"isInteractable":true,"isSelected":false})")
           .replace(
               0,
               std::string(R"({"Items":[{"index":0,"isOpened":true,"isInteractable":true,"isSelected":true})").size(),
               R"({"Items":[{"index":0,"isOpened":true,"isInteractable":true,"isSelected":false})"),
       ThemesWith(2, R"({"index":2,"isOpened":true,"isInteractable":true,"isSelected":false})"),
       "has no record in use"},
      {"mistyped", true, ThemesWith(4, R"({"index":4,"isOpened":"yes","isInteractable":false,"isSelected":false})"),
       kInitialThemes, "record 4 has a \"isOpened\" that is not true or false"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Options({{"firstStart", 1}});
    std::string file = dataDir + (c.themes ? "/inventory4.json" : "/inventorySkin4.json");
    std::string other = dataDir + (c.themes ? "/inventorySkin4.json" : "/inventory4.json");
    Write(other, c.themes ? initialSkins : kInitialThemes);
    if (c.text != "<none>") Write(file, c.text);
    engine::Log::ClearHistory();
    Boot("", o);
    EXPECT_EQ(Read(file), c.rebuilt);
    EXPECT_EQ(Read(file + ".damaged"), c.text == "<none>" ? "<missing>" : c.text);
    EXPECT_TRUE(engine::Log::Contains(file + "' " + c.reason)) << "the line names the path and the reason";
    EXPECT_EQ(Read(other), c.themes ? initialSkins : kInitialThemes) << "the sound file is not rewritten";
    auto& shop = *game::ShopPanel::instance;
    EXPECT_EQ(shop.levelAsset->themeInventory.container.itemList.size(), 9u);
    EXPECT_EQ(shop.levelAsset->skinInventory.container.itemList.size(), 8u);
    harness.reset();
  }
}

TEST_F(ShopPanelTest, AFailedFirstWriteLeavesTheFirstStartForTheNextStart) {
  auto o = Options();
  {
    services_test::WriteProtect protect(dataDir);
    // Where the folder cannot be protected the write would succeed and the test would prove
    // nothing, so it is skipped.
    if (!protect.Ok()) GTEST_SKIP() << "cannot write-protect a folder here";
    engine::Log::ClearHistory();
    Boot("", o);
    // The flag stays 0 because neither file was written; setting it would make the next boot treat
    // the absent files as damage. One log line per file shows that each failure is reported once.
    EXPECT_EQ(game::GameManager::FirstStart(), 0);
    EXPECT_EQ(services_test::LogLinesWith(dataDir + "/inventory4.json").size(), 1u);
    EXPECT_EQ(services_test::LogLinesWith(dataDir + "/inventorySkin4.json").size(), 1u);
    // The shop works from memory.
    EXPECT_EQ(game::ShopPanel::instance->levelAsset->themeInventory.container.itemList.size(), 9u);
    EXPECT_EQ(game::ShopPanel::instance->SelectedSkinIndex(), 0);
    harness.reset();
  }
  // The flag is passed on as the failed start left it. Options is not called again; only the
  // preferences are replaced, and the same folder is used now that the protected scope has ended.
  o.preferences = {{"firstStart", 0}};
  Boot("", o);
  EXPECT_EQ(Theme(), kInitialThemes);
  EXPECT_EQ(game::GameManager::FirstStart(), 1);
}

TEST_F(ShopPanelTest, AnInventoryThatIsNotAFileIsRefusedAndRebuilt) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    const char* says;
  };
  const Case cases[] = {
      {"link to /dev/zero (read 5 GB in 8 s before)",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }, "not a regular file"},
      {"FIFO (blocked for ever before)", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "not a regular file"},
      {"far larger than an inventory",
       [](const std::string& path) { Write(path, std::string(game::FileHandler::kMaxFileBytes + 1, ' ')); },
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness.reset();  // one run at a time
    auto o = Options({{"firstStart", 1}});
    const std::string path = dataDir + "/inventory4.json";
    c.make(path);
    engine::Log::ClearHistory();
    Boot("", o);
    EXPECT_EQ(Theme(), kInitialThemes);
    std::vector<std::string> lines;
    for (const std::string& line : engine::Log::History())
      if (line.find(path) != std::string::npos && line.find("rebuilt") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
  }
}

TEST_F(ShopPanelTest, LaterStartsReadTheFilesAndTheStoredThemeIsOnTheBoard) {
  // Two records change together so that exactly one theme stays in use: theme 0 remains owned but
  // gives up its selection, and theme 3 becomes owned and selected.
  std::string themes = kInitialThemes;
  // Theme 3 unlocked and in use.
  themes.replace(themes.find(R"({"index":0,"isOpened":true,"isInteractable":true,"isSelected":true})"),
                 std::string(R"({"index":0,"isOpened":true,"isInteractable":true,"isSelected":true})").size(),
                 R"({"index":0,"isOpened":true,"isInteractable":true,"isSelected":false})");
  themes.replace(themes.find(R"({"index":3,"isOpened":false,"isInteractable":false,"isSelected":false})"),
                 std::string(R"({"index":3,"isOpened":false,"isInteractable":false,"isSelected":false})").size(),
                 R"({"index":3,"isOpened":true,"isInteractable":true,"isSelected":true})");
  auto o = Options({{"firstStart", 1}});
  // Written after Options, which would otherwise have deleted it. Only the theme file is provided
  // here.
  Write(dataDir + "/inventory4.json", themes);
  Boot("", o);
  EXPECT_EQ(Theme(), themes) << "no rewrite at a later start";
  EXPECT_EQ(game::ShopPanel::instance->SelectedThemeIndex(), 3);
  auto asset = game::LevelAssetCreate::Load();
  // The stored choice must reach the material as well as the index: record 3 in use means
  // themeTexture[3].
  EXPECT_EQ(asset->themeMat->mainTexture, asset->themeTexture[3]) << "from the level's first frame";
}

TEST_F(ShopPanelTest, ADamagedFileIsKeptWholeAndASecondDamageKeepsTheFirst) {
  std::string skins;
  {
    Boot("", Options());
    skins = Skin();
    harness.reset();
  }
  const std::string path = dataDir + "/inventorySkin4.json";
  // Larger than an inventory may be: its copy was the empty text the refused read gave.
  const std::string huge = skins + std::string(game::FileHandler::kMaxFileBytes, ' ');
  // The grid's eight records and 1,500 more: rebuilt, it was 124 KB that the next start refused.
  std::string padded = skins.substr(0, skins.size() - 2);
  for (int i = 0; i < 1500; ++i) padded += ",{}";
  padded += "]}";
  auto o = Options({{"firstStart", 1}});
  Write(dataDir + "/inventory4.json", kInitialThemes);
  for (const std::string& damage : {huge, padded}) {
    Write(path, damage);
    Boot("", o);
    harness.reset();
  }
  EXPECT_EQ(Read(path + ".damaged"), huge);
  EXPECT_EQ(Read(path + ".damaged.2"), padded);
  EXPECT_EQ(Read(path), skins) << "exactly the grid's records";
  Boot("", o);
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged.3")) << "the rebuilt file is sound";
}

TEST_F(ShopPanelTest, AFlagWrittenAsOneOrZeroReadsAsTheFlag) {
  std::string themes = kInitialThemes;
  const std::string locked = R"({"index":6,"isOpened":false,"isInteractable":false,"isSelected":false})";
  themes.replace(themes.find(locked), locked.size(), R"({"index":6,"isOpened":1,"isInteractable":1,"isSelected":0})");
  auto o = Options({{"firstStart", 1}});
  Write(dataDir + "/inventory4.json", themes);
  Boot("", o);
  const auto& record = game::ShopPanel::instance->levelAsset->themeInventory.container.itemList.at(6);
  EXPECT_TRUE(record.isOpened);
  EXPECT_TRUE(record.isInteractable);
  EXPECT_EQ(Theme(), themes) << "a sound file is not rewritten";
  EXPECT_FALSE(std::filesystem::exists(dataDir + "/inventory4.json.damaged"));
}
