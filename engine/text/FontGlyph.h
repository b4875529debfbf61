#pragma once
// One glyph of a Font's atlas: its metrics in em units (1 = the font size) and
// where its distance field sits in the atlas. Plain data owned by the Font.
#include <glm/vec2.hpp>

namespace engine {

struct FontGlyph {
  char32_t codepoint = 0;
  // Pen advance and left-side bearing of the ink, in em.
  float advance = 0.0f;
  float bearing = 0.0f;
  // The quad to draw, relative to the pen on the baseline, y up, in em. It
  // includes the distance field's padding, so it is larger than the ink.
  glm::vec2 quadMin{0.0f};
  glm::vec2 quadMax{0.0f};
  // Atlas coordinates with v = 0 at the TOP row of the atlas buffer: the
  // quad's top-left corner (quadMin.x, quadMax.y) samples uvTopLeft.
  glm::vec2 uvTopLeft{0.0f};
  glm::vec2 uvBottomRight{0.0f};
  // The same rectangle in atlas pixels (row 0 = first row of the buffer).
  int atlasX = 0;
  int atlasY = 0;
  int atlasWidth = 0;
  int atlasHeight = 0;

  // Blank glyphs (space) advance the pen but draw nothing.
  bool HasQuad() const { return atlasWidth > 0 && atlasHeight > 0; }
};

}  // namespace engine
