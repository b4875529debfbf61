#pragma once
// A UI text label. Plain labels show their text as it is; rich labels read the
// <sprite=N>, <br> and <size=N> tags, inline sprites coming from `sprites`.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  Text() { raycastTarget = false; }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    if (text != text_) {
      text_ = std::move(text);
      ++version_;
    }
  }
  unsigned Version() const { return version_; }

  float fontSize = 36.0f;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool rich = false;
  bool wrap = false;
  float outlineWidth = 0.0f;  // in SDF units 0..0.5
  glm::vec4 outlineColor{0, 0, 0, 1};
  std::vector<const Sprite*> sprites;

 private:
  std::string text_;
  unsigned version_ = 0;
};

}  // namespace engine
