#include "game/content/UiKit.h"

#include "engine/app/Runtime.h"
#include "engine/ui/Shadow.h"
#include "game/content/GameSprites.h"
#include "game/content/Palette.h"
#include "game/ui/StarRow.h"

namespace game::ui {

engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position) {
  // The anchor doubles as pivot, so a rect anchored at {0.5, 0} is placed by its own bottom
  // centre.
  return Rect(parent, name, anchor, size, position, anchor);
}

engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position, glm::vec2 pivot) {
  engine::GameObject& o = engine::Runtime::Get().GetWorld().CreateObject(name, &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.Place(anchor, size, position, pivot);
  return rt;
}

engine::RectTransform& Fill(engine::Transform& parent, const std::string& name, glm::vec2 insetMin,
                            glm::vec2 insetMax) {
  engine::GameObject& o = engine::Runtime::Get().GetWorld().CreateObject(name, &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.Stretch(insetMin, insetMax);
  return rt;
}

engine::Image& AddImage(engine::RectTransform& rect, const std::string& sprite, glm::vec4 colour, bool sliced) {
  auto& img = rect.Owner().AddComponent<engine::Image>();
  // An empty name skips the lookup and leaves the image without a sprite, just its colour.
  img.sprite = sprite.empty() ? nullptr : GameSprites::Get(sprite);
  img.color = colour;
  img.type = sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
  return img;
}

engine::Text& AddText(engine::RectTransform& rect, const std::string& text, float size, glm::vec4 colour,
                      engine::Text::HAlign align) {
  auto& t = rect.Owner().AddComponent<engine::Text>();
  t.SetText(text);
  t.fontSize = size;
  t.color = colour;
  t.hAlign = align;
  return t;
}

void AddShadow(engine::RectTransform& rect, glm::vec4 colour, glm::vec2 distance) {
  auto& s = rect.Owner().AddComponent<engine::Shadow>();
  s.effectColor = colour;
  s.effectDistance = distance;
}

ButtonParts AddButton(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position, const std::string& sprite, const std::string& caption, float captionSize) {
  engine::RectTransform& rt = Rect(parent, name, anchor, size, position);
  engine::Image& image = AddImage(rt, sprite, {1, 1, 1, 1}, true);
  auto& button = rt.Owner().AddComponent<engine::Button>();
  // The button acts on the image of its own object, so the image has to exist first.
  button.targetGraphic = &image;
  button.disabledTint = {0.78f, 0.78f, 0.8f, 1.0f};
  engine::Text* text = nullptr;
  // Without a caption no child is made and ButtonParts::caption is null, so callers that may pass
  // an empty one must test it.
  if (!caption.empty()) {
    // The insets differ at bottom (14) and top (8), which lifts the caption's centre by 3 units; a
    // 560 x 170 button leaves it 536 x 148.
    engine::RectTransform& label = Fill(rt.GetTransform(), name + " Caption", {12, 14}, {12, 8});
    text = &AddText(label, caption, captionSize, palette::kWhite);
    AddShadow(label, palette::kTextShadow, {0, -4});
  }
  return {&button, &image, text};
}

StarRow& AddStars(engine::RectTransform& rect, float size) {
  auto& row = rect.Owner().AddComponent<StarRow>();
  for (int i = 0; i < 3; ++i) {
    auto& s = Rect(rect.GetTransform(), "Star" + std::to_string(i), {0.5f, 0.5f}, {size, size},
                   {(i - 1) * size * 1.08f, i == 1 ? size * 0.2f : 0.0f});
    auto& image = AddImage(s, "star");
    image.raycastTarget = false;
    image.preserveAspect = true;
    row.stars[static_cast<size_t>(i)] = &image;
  }
  return row;
}

}  // namespace game::ui
