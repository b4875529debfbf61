// The headless play given a data folder: progress kept in the game's own
// store there, the win claimed through the victory screen's button, so a
// crash test can kill the real thing while it saves.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/SqlitePreferences.h"
#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "tests/engine/services/QuietLog.h"
#include "tests/engine/services/TempDir.h"

namespace {

class HeadlessPlayClaim : public services_test::QuietLog {};

TEST_F(HeadlessPlayClaim, AWinIsClaimedIntoTheDataFolderAndEachRunPaysOnce) {
  services_test::TempDir data;
  const std::string level = std::string(CUBEFLOOD_SOURCE_DIR) + "/assets/Levels/level01.txt";
  const std::string report = data.File("report.json");
  int paid = 0;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    std::vector<const char*> args = {"cubeflood", "--headless",   "--level",    level.c_str(),
                                     "--place",   "0,1",          "--data-dir", data.Path().c_str(),
                                     "--report",  report.c_str(), "--assets",   CUBEFLOOD_DEFAULT_ASSET_DIR};
    std::string error;
    auto options = game::CommandLine::Parse(static_cast<int>(args.size()), args.data(), error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(game::GameApp::Run(*options, "cubeflood"), 0);
    std::ifstream in(report);
    const nlohmann::json r =
        nlohmann::json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_EQ(r["outcome"], "win");
    if (run == 1) paid = r["playerTotal"].get<int>();
    ASSERT_GT(paid, 0);
    EXPECT_EQ(r["claimed"]["level"], 1 + run);
    EXPECT_EQ(r["claimed"]["totalCoin"], paid * run);
    engine::SqlitePreferences stored(data.File(engine::SqlitePreferences::kFileName));
    EXPECT_EQ(stored.GetInt("level"), 1 + run);
    EXPECT_EQ(stored.GetInt("totalCoin"), paid * run);
    EXPECT_EQ(stored.GetInt("randomLevel", -1), 0);
  }
}

}  // namespace
