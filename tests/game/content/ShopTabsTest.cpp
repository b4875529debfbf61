// The shop's tabs read the right way round: the shown tab stands on its page,
// drawn undimmed in the page's piece of the card, and the hidden one is a
// pressable button in its own sprite.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/shop/ShopPanel.h"
#include "tests/game/Scenario.h"

namespace {

struct Edges {
  float left, bottom, right, top;
};

Edges WorldEdges(engine::Transform& t) {
  auto* rt = t.Owner().GetComponent<engine::RectTransform>();
  const glm::vec3 lo = t.TransformPoint(glm::vec3(rt->RectMin(), 0)),
                  hi = t.TransformPoint(glm::vec3(rt->RectMax(), 0));
  return {lo.x, lo.y, hi.x, hi.y};
}

engine::Transform* ChildNamed(engine::Transform& parent, const std::string& name) {
  for (int i = 0; i < static_cast<int>(parent.ChildCount()); ++i)
    if (parent.GetChild(i).Owner().Name() == name) return &parent.GetChild(i);
  return nullptr;
}

struct ShopTabsTest : Scenario {
  void ExpectShown(engine::Button& tab, engine::Text& caption) {
    game::ShopPanel& shop = *game::ShopPanel::instance;
    EXPECT_EQ(tab.targetGraphic->sprite, shop.activeUpperSprite);
    EXPECT_FALSE(tab.Interactable());
    // Not pressable, yet not greyed out like a disabled button: it is the page's.
    EXPECT_EQ(tab.StateTint(), glm::vec4(1.0f));
    EXPECT_EQ(caption.color, game::ShopPanel::kShownTabColour);
    engine::Transform* page = ChildNamed(*tab.GetTransform().Parent(), "Page");
    ASSERT_NE(page, nullptr);
    const Edges t = WorldEdges(tab.GetTransform()), p = WorldEdges(*page);
    EXPECT_NEAR(t.bottom, p.top, 0.5f) << "the shown tab does not meet its page";
    EXPECT_GE(t.left, p.left);
    EXPECT_LE(t.right, p.right);
  }
  void ExpectHidden(engine::Button& tab, engine::Text& caption) {
    game::ShopPanel& shop = *game::ShopPanel::instance;
    EXPECT_EQ(tab.targetGraphic->sprite, shop.passiveUpperSprite);
    EXPECT_NE(shop.passiveUpperSprite, shop.activeUpperSprite);
    EXPECT_TRUE(tab.Interactable());
    EXPECT_EQ(caption.color, game::ShopPanel::kHiddenTabColour);
  }
};

TEST_F(ShopTabsTest, TheShownTabJoinsItsPageAndTheHiddenOneIsAButton) {
  BootLevels({"moves 1\nvalues 2\ngrid\n. .\nR1 .\n"});
  game::ShopPanel& shop = *game::ShopPanel::instance;
  shop.OpenShopPanel();
  harness->Step();
  {
    SCOPED_TRACE("themes shown");
    ExpectShown(*shop.themeUpperButton, *shop.themeUpperText);
    ExpectHidden(*shop.skinUpperButton, *shop.skinUpperText);
  }
  shop.skinUpperButton->onClick.Raise();
  harness->Step();
  {
    SCOPED_TRACE("skins shown");
    ExpectShown(*shop.skinUpperButton, *shop.skinUpperText);
    ExpectHidden(*shop.themeUpperButton, *shop.themeUpperText);
  }
}

}  // namespace
