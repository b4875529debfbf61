#include "engine/ui/ImmediateGui.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void ImmediateGui::DrawLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
  // The first label of a frame clears the last frame's.
  if (frame_ != Time::FrameCount()) {
    frame_ = Time::FrameCount();
    count_ = 0;
  }
  if (count_ == kMaxLabels) return;
  Label& l = labels_[count_++];
  l.rect = rect;
  l.style = style;
  l.length = std::min(text.size(), kMaxChars);
  // A cut inside a UTF-8 sequence drops the whole character.
  if (l.length < text.size())
    while (l.length > 0 && (static_cast<unsigned char>(text[l.length]) & 0xC0) == 0x80) --l.length;
  std::copy_n(text.data(), l.length, l.chars.data());
}

std::span<const ImmediateGui::Label> ImmediateGui::LabelsOf(int64_t frame) const {
  if (frame != frame_) return {};
  return {labels_.data(), count_};
}

}  // namespace engine
