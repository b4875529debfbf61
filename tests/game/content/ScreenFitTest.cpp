// Every control of the game screen, the settings window and the victory
// screen is on screen whole, apart from the others and reachable by the
// pointer, on every phone, tablet and window shape we ship for; the upgrade
// buttons never cover the tray or the board.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ui/RectTransform.h"
#include "game/core/UpperPanel.h"
#include "game/diagnostics/ScriptRunner.h"
#include "tests/game/Scenario.h"

namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{540, 960},   {1080, 1920}, {1125, 2436}, {1536, 2048},
                           {1440, 3200}, {1280, 720},  {768, 1024}};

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
      out.push_back(
          {o["name"].get<std::string>(), lo, lo + glm::vec2(o["rect"][2].get<float>(), o["rect"][3].get<float>())});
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
    for (int slot = 0; slot < 3; ++slot)
      ExpectClear(TrayCube(slot)->GetTransform().Position(), "tray cube " + std::to_string(slot));
    for (const game::Block* b : Grid().allBlockList) ExpectClear(b->GetTransform().Position(), "a tile");

    PressNamed("settingsButton");
    ExpectFit({"b_soundImage", "b_vibImage", "exitButton"});
    PressNamed("exitButton");

    harness->PressKey(engine::Key::V);
    harness->StepSeconds(2.0f);
    ExpectFit({"nextButton"});
  }
}

// What to do before play is said under the top bar, clear of the board: on the
// shipped boards that reach furthest (the widest and tallest, a narrow tall
// one and the smallest, which is shown largest) no tile corner is under it.
TEST_F(ScreenFitTest, StartHintClearsTheBoardOnEveryShape) {
  const std::filesystem::path dir = std::filesystem::path(CUBEFLOOD_SOURCE_DIR) / "assets" / "Levels";
  for (const char* file : {"level101.txt", "level56.txt", "level01.txt"}) {
    std::ifstream in(dir / file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.push_back({960, 540});
    for (Size size : sizes) {
      SCOPED_TRACE(std::string(file) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
      Options o;
      o.width = size.width;
      o.height = size.height;
      BootLevels({text.str()}, o);
      harness->StepSeconds(0.5f);
      ASSERT_TRUE(game::UpperPanel::instance && game::UpperPanel::instance->beforeStart);
      engine::GameObject& hint = *game::UpperPanel::instance->beforeStart;
      ASSERT_TRUE(hint.ActiveInHierarchy());
      // The hint's words, in the same screen space as the board's points.
      glm::vec2 lo(1e9f), hi(-1e9f);
      std::vector<engine::Text*> texts;
      hint.GetComponentsInChildren(texts);
      ASSERT_EQ(texts.size(), 2u);
      for (engine::Text* text : texts) {
        auto* rt = text->Owner().GetComponent<engine::RectTransform>();
        for (glm::vec2 corner : {rt->RectMin(), rt->RectMax()}) {
          const glm::vec2 p(rt->GetTransform().TransformPoint({corner, 0.0f}));
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
      const glm::vec2 screen = engine::Camera::ScreenSize();
      EXPECT_TRUE(lo.x >= 0 && lo.y >= 0 && hi.x <= screen.x && hi.y <= screen.y) << "the hint is cut";
      for (const game::Block* b : Grid().allBlockList)
        for (float dx : {-0.5f, 0.5f})
          for (float dz : {-0.5f, 0.5f}) {
            const glm::vec2 p = ScreenOf(b->GetTransform().TransformPoint({dx, 0.5f, dz}));
            EXPECT_FALSE(p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y)
                << "the hint lies over the tile at " << b->blockCoord.x << "," << b->blockCoord.y;
          }
    }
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
