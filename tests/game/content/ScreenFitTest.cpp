// Every control of the game screen, the settings window and the victory
// screen is on screen whole, apart from the others and reachable by the
// pointer, on every phone, tablet and window shape we ship for; the upgrade
// buttons never cover the tray or the board.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/diagnostics/ScriptRunner.h"
#include "tests/game/Scenario.h"

namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {1125, 2436}, {1536, 2048}, {1440, 3200}, {1280, 720}, {768, 1024}};

struct Control {
  std::string name;
  glm::vec2 lo, hi;  // screen pixels, origin top left
};

struct ScreenFitTest : Scenario {
  std::vector<Control> Listed() {
    glm::vec2 screen = engine::Camera::ScreenSize();
    auto json = game::ScriptRunner::ListUi(harness->GetRuntime().GetWorld(), screen);
    std::vector<Control> out;
    for (const auto& o : json["objects"]) {
      if (o["name"] == "Input Panel") continue;  // the whole screen, under everything
      glm::vec2 lo{o["rect"][0].get<float>(), o["rect"][1].get<float>()};
      out.push_back({o["name"].get<std::string>(), lo, lo + glm::vec2(o["rect"][2].get<float>(), o["rect"][3].get<float>())});
    }
    return out;
  }
  // The named controls are listed (so the pointer reaches them), whole on
  // screen and clear of each other.
  void ExpectFit(const std::vector<std::string>& wanted) {
    glm::vec2 screen = engine::Camera::ScreenSize();
    std::vector<Control> listed = Listed();
    std::set<std::string> names;
    for (const Control& c : listed) {
      names.insert(c.name);
      EXPECT_TRUE(c.lo.x >= 0 && c.lo.y >= 0 && c.hi.x <= screen.x && c.hi.y <= screen.y) << c.name << " is cut";
    }
    for (const std::string& w : wanted) EXPECT_TRUE(names.count(w)) << w << " cannot be reached";
    for (size_t i = 0; i < listed.size(); ++i)
      for (size_t j = i + 1; j < listed.size(); ++j) {
        const Control &a = listed[i], &b = listed[j];
        bool apart = a.hi.x <= b.lo.x || b.hi.x <= a.lo.x || a.hi.y <= b.lo.y || b.hi.y <= a.lo.y;
        EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
      }
  }
  void PressNamed(const char* name) {
    engine::GameObject* o = game::ScriptRunner::FindPressable(harness->GetRuntime().GetWorld(), name);
    ASSERT_NE(o, nullptr) << name;
    harness->Tap(game::ScriptRunner::CentreOf(*o));
  }
  // A point of the 3D scene is on screen and under no control.
  void ExpectClear(glm::vec3 world, const std::string& what) {
    glm::vec2 s = ScreenOf(world);
    glm::vec2 screen = engine::Camera::ScreenSize();
    glm::vec2 topLeft{s.x, screen.y - s.y};
    EXPECT_TRUE(s.x > 0 && s.y > 0 && s.x < screen.x && s.y < screen.y) << what << " is off screen";
    for (const Control& c : Listed())
      EXPECT_FALSE(topLeft.x > c.lo.x && topLeft.x < c.hi.x && topLeft.y > c.lo.y && topLeft.y < c.hi.y)
          << c.name << " covers " << what;
  }
};

TEST_F(ScreenFitTest, EveryControlFitsEveryShape) {
  for (Size size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Options o;
    o.width = size.width;
    o.height = size.height;
    BootLevels({"moves 3\nvalues 2 2 2\ngrid\n. . . . .\n. . . . .\n. . R1 . .\n. . . . .\n. . . . .\n"}, o);
    ExpectFit({"retryButton", "addWeightButton", "addCubeButton", "shopButton", "mapButton", "settingsButton"});
    for (int slot = 0; slot < 3; ++slot) ExpectClear(TrayCube(slot)->GetTransform().Position(), "tray cube " + std::to_string(slot));
    for (const game::Block* b : Grid().allBlockList) ExpectClear(b->GetTransform().Position(), "a tile");

    PressNamed("settingsButton");
    ExpectFit({"b_soundImage", "b_vibImage", "exitButton"});
    PressNamed("exitButton");

    harness->PressKey(engine::Key::V);
    harness->StepSeconds(2.0f);
    ExpectFit({"nextButton"});
  }
}

// The map of the shipped levels: a page of three chapters, every button whole
// and apart, on the same shapes and the landscape window.
TEST_F(ScreenFitTest, TheLevelMapFitsEveryShape) {
  for (Size size : {Size{540, 960}, Size{1125, 2436}, Size{1536, 2048}, Size{960, 540}, Size{1440, 3200}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Options o;
    o.width = size.width;
    o.height = size.height;
    o.preferences = {{"level", 35}};
    Boot("", o);
    PressNamed("mapButton");
    std::vector<std::string> wanted{"mapExitButton", "mapPrevButton", "mapNextButton", "mapPlayButton"};
    for (int level = 31; level <= 60; ++level) wanted.push_back("LevelButton" + std::to_string(level));
    ExpectFit(wanted);
    harness.reset();
  }
}

}  // namespace
