#pragma once
// Small builders for the game's UI: rectangles, images, labels and buttons laid
// out in canvas units (a 1080 x 1920 reference screen).
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
class StarRow;
}

namespace game::ui {

inline constexpr glm::vec2 kReference{1080.0f, 1920.0f};

// A child with a rect placed at `anchor` (pivot at the same point by default).
engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position = {0, 0});
engine::RectTransform& Rect(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position, glm::vec2 pivot);
// A child that fills its parent, less the insets.
engine::RectTransform& Fill(engine::Transform& parent, const std::string& name, glm::vec2 insetMin = {0, 0},
                            glm::vec2 insetMax = {0, 0});

engine::Image& AddImage(engine::RectTransform& rect, const std::string& sprite, glm::vec4 colour = {1, 1, 1, 1},
                        bool sliced = false);
engine::Text& AddText(engine::RectTransform& rect, const std::string& text, float size, glm::vec4 colour,
                      engine::Text::HAlign align = engine::Text::HAlign::Center);
// A soft drop shadow under a label or image.
void AddShadow(engine::RectTransform& rect, glm::vec4 colour, glm::vec2 distance = {0, -5});

// An image button with a caption child.
struct ButtonParts {
  engine::Button* button;
  engine::Image* image;
  engine::Text* caption;
};
ButtonParts AddButton(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position, const std::string& sprite, const std::string& caption, float captionSize);

// Three stars of `size` side by side in `rect`, the middle one raised a little.
StarRow& AddStars(engine::RectTransform& rect, float size);

}  // namespace game::ui
