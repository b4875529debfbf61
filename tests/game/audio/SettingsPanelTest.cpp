#include "game/audio/SettingsPanel.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/AudioContinously.h"
#include "game/content/GameSprites.h"
#include "tests/game/ui/RoundTripFixture.h"

namespace {

constexpr const char* kOneMove = "moves 1\nvalues 2 2 2\ngrid\n. . . R1\n";

// Depth first, the object itself before its children, so the first match in tree order wins. Gives
// null when the subtree has no such name.
engine::GameObject* Named(engine::Transform& t, const std::string& name) {
  if (t.Owner().Name() == name) return &t.Owner();
  for (engine::Transform* c : t.Children())
    if (engine::GameObject* found = Named(*c, name)) return found;
  return nullptr;
}

struct SettingsPanelTest : RoundTripFixture {
  game::SettingsPanel& Panel() {
    auto* p = harness->GetRuntime().GetWorld().FindObjectOfType<game::SettingsPanel>(true);
    EXPECT_NE(p, nullptr);
    return *p;
  }
  // Scripts press these by name: they are looked up the same way here.
  engine::GameObject& Object(const std::string& name) {
    for (engine::GameObject* root : harness->GetRuntime().GetWorld().Roots())
      if (engine::GameObject* o = Named(root->GetTransform(), name)) return *o;
    // The miss is recorded as a failure; the first root is returned only because a reference has
    // to be.
    ADD_FAILURE() << "no object named " << name;
    return *harness->GetRuntime().GetWorld().Roots().front();
  }
  void Press(const std::string& name) { Tap(*Object(name).GetComponent<engine::Button>()); }
  // Compares with the sprite Get returns for the name, so an image showing another sprite fails.
  bool Shows(engine::Image* image, const char* sprite) { return image->sprite == game::GameSprites::Get(sprite); }
};

TEST_F(SettingsPanelTest, ButtonsOpenAndCloseTheWindowWhichShowsTheVersion) {
  BootTemplates({kOneMove}, {});
  game::SettingsPanel& panel = Panel();
  ASSERT_NE(panel.p_settings, nullptr);
  EXPECT_EQ(panel.p_settings, &panel.GetTransform().GetChild(game::SettingsPanel::kWindowChild).Owner());
  EXPECT_FALSE(panel.p_settings->ActiveSelf());
  EXPECT_EQ(panel.versionText->GetText(), std::string("v") + CUBEFLOOD_VERSION);
  Press("settingsButton");
  EXPECT_TRUE(panel.p_settings->ActiveInHierarchy());
  Press("exitButton");
  EXPECT_FALSE(panel.p_settings->ActiveSelf());
}

// What a toggle shows from its stored value, and what one press stores.
TEST_F(SettingsPanelTest, TogglesShowOnlyAnExactOneAsOnAndAPressStoresTheOtherState) {
  struct Case {
    std::optional<int> stored;  // none: the first start, seeded to 1
    bool shownOn;
    int afterPress;
  };
  // Anything but 1 shows as off, so a press on 7 or -1 stores 1 just as a press on 0 does.
  const Case cases[] = {{std::nullopt, true, 0}, {1, true, 0}, {0, false, 1}, {7, false, 1}, {-1, false, 1}};
  struct Switch {
    const char* key;
    const char* button;
    // A member pointer, so one loop can read either image from the panel of each new boot.
    engine::Image* game::SettingsPanel::*image;
  };
  const Switch switches[] = {{"soundLevel", "b_soundImage", &game::SettingsPanel::b_soundImage},
                             {"vibration", "b_vibImage", &game::SettingsPanel::b_vibImage}};
  for (const Switch& s : switches)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.key) + " stored " + (c.stored ? std::to_string(*c.stored) : "nothing"));
      harness.reset();
      Options o;
      // Only the key under test is set. With no stored value nothing is passed, which leaves the
      // seeding to the game.
      if (c.stored) o.preferences = {{s.key, *c.stored}};
      BootTemplates({kOneMove}, o);
      engine::Image* image = Panel().*s.image;
      // Checked before the window is opened: the sprite must already be right at boot.
      EXPECT_TRUE(Shows(image, c.shownOn ? "toggle_on" : "toggle_off"));
      Press("settingsButton");
      Press(s.button);
      EXPECT_EQ(harness->Prefs().GetInt(s.key), c.afterPress) << "stored at the press";
      EXPECT_TRUE(Shows(image, c.afterPress == 1 ? "toggle_on" : "toggle_off"));
      Press(s.button);
      // The second press flips between 0 and 1 and does not bring back an odd value: 7 goes to 1,
      // then to 0.
      EXPECT_EQ(harness->Prefs().GetInt(s.key), 1 - c.afterPress);
    }
}

TEST_F(SettingsPanelTest, SoundOffSilencesTheNextOneShotButNotARunningLoop) {
  BootTemplates({kOneMove}, {});
  Drop(0, 0, 0);
  harness->StepSeconds(0.5f);
  // The loop must have started before the switch is pressed, or the mute check below would prove
  // nothing.
  ASSERT_EQ(PlayCount("SlowMotionLoop"), 1);
  game::SettingsPanel& panel = Panel();
  panel.SettingsButtonHandleEvent();
  panel.SoundButtonHandleEvent();
  ASSERT_TRUE(PlayOut());
  harness->StepSeconds(1.0f);
  auto* loop = game::AudioContinously::instance->GetComponent<engine::AudioSource>();
  EXPECT_FALSE(loop->Mute());
  EXPECT_EQ(Plays("BlockOpen").at(0).volumeScale, 1.0f) << "played before the switch";
  // Either result sound will do, so both lists are joined. The check that they are not empty keeps
  // the loop below from passing without a single sound.
  auto results = Plays("LevelComplete");
  for (const auto& p : Plays("Failure")) results.push_back(p);
  ASSERT_FALSE(results.empty());
  for (const auto& p : results) EXPECT_EQ(p.volumeScale, 0.0f);
}

}  // namespace
