/*
 * Keeps a running average of the frame time and draws it as one line of text when switched on. The
 * switch lives in the shared configuration asset, while the average and the text buffer belong to
 * this object.
 */
#include "game/diagnostics/PerformansIncele.h"

#include <cmath>
#include <cstdio>

#include "engine/app/Device.h"
#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/LevelAssetCreate.h"

namespace game {

bool PerformansIncele::Shown() { return LevelAssetCreate::Load()->showFrameTime; }
void PerformansIncele::SetShown(bool shown) { LevelAssetCreate::Load()->showFrameTime = shown; }

void PerformansIncele::Update() {
  // Each frame closes a tenth of the gap. Starting from 0 with steady 10 ms frames, the value goes
  // 1, 1.9, 2.71 ms and so on.
  deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * kSmoothing;
  if (engine::Input::GetKeyDown(engine::Key::F3)) SetShown(!Shown());
}

std::string_view PerformansIncele::Format(float seconds, std::array<char, 32>& buffer) {
  // Before the first frame the rate would be infinite.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return "-- ms (-- fps)";
  // Rounded half away from zero, as the line's format rounds.
  long long tenths = std::llround(static_cast<double>(seconds) * 10000.0);
  long long fps = std::llround(1.0 / static_cast<double>(seconds));
  // For 0.01667 s tenths is 167, which prints as 16.7, and the rate rounds to 60.
  int n = std::snprintf(buffer.data(), buffer.size(), "%lld.%lld ms (%lld fps)", tenths / 10, tenths % 10, fps);
  if (n < 0) return "-- ms (-- fps)";
  // snprintf returns the length it wanted, so a cut-off text is limited to the 31 characters that
  // fit.
  return {buffer.data(), std::min(static_cast<size_t>(n), buffer.size() - 1)};
}

void PerformansIncele::OnGui() {
  if (!Shown()) return;
  int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
  int s = FontSizeFor(h);
  engine::GuiStyle style;
  style.alignment = engine::GuiStyle::Alignment::UpperLeft;
  style.fontSize = s;
  style.textColor = kTextColour;
  engine::Runtime::Get().Ui().Gui().DrawLabel({0, 0, static_cast<float>(w), static_cast<float>(s)},
                                              Format(deltaTime, text_), style);
}

}  // namespace game
