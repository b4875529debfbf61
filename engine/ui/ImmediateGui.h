#pragma once
// Labels drawn for one frame from OnGui, in screen pixels with the origin at
// the top left and y going down, over everything else. The labels of a frame
// replace the previous frame's; the text is copied into fixed slots, so a
// label costs no allocation (what does not fit is cut).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GuiStyle {
  enum class Alignment { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter };
  Alignment alignment = Alignment::UpperLeft;
  int fontSize = 14;  // pixels per em
  glm::vec4 textColor{0, 0, 0, 1};
};

class ImmediateGui {
 public:
  static constexpr size_t kMaxLabels = 16;
  static constexpr size_t kMaxChars = 95;

  struct Label {
    GuiRect rect;
    GuiStyle style;
    std::array<char, kMaxChars> chars{};
    size_t length = 0;
    std::string_view Text() const { return {chars.data(), length}; }
  };

  // Draws `text` in `rect` this frame. Labels past kMaxLabels are dropped.
  void DrawLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style);
  // The labels of the latest frame that drew any, if it is `frame`.
  std::span<const Label> LabelsOf(int64_t frame) const;

 private:
  std::array<Label, kMaxLabels> labels_{};
  size_t count_ = 0;
  int64_t frame_ = -1;
};

}  // namespace engine
