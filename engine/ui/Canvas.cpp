/*
 * Derives one scale from the screen size, divides the screen by it to size the root, then scales
 * the root by it, so the canvas spans the full screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(const glm::vec2& screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms lets opposite ratios cancel: at match 0.5, double width and half height
  // give 1, not 1.25.
  float scale = std::exp2(w + (h - w) * matchWidthOrHeight);
  // Capping at screen / minimum keeps screen / scale from falling below the minimum.
  if (minimumSize.x > 0) scale = std::min(scale, screen.x / minimumSize.x);
  if (minimumSize.y > 0) scale = std::min(scale, screen.y / minimumSize.y);
  return scale;
}

void Canvas::FitToScreen(const glm::vec2& screen) {
  if (!IsScreenSpace()) return;
  auto* scaler = GetComponent<CanvasScaler>();
  float scale = scaler ? scaler->ScaleFactorFor(screen) : 1.0f;
  auto* rt = GetComponent<RectTransform>();
  glm::vec2 size = screen / scale;
  if (rt && (rt->sizeOverride != size || scale != scaleFactor_)) {
    rt->KeepChildrenAnchored([&] { rt->sizeOverride = size; });
  }
  scaleFactor_ = scale;
  Transform& t = GetTransform();
  // Detached first, so the local values set below are also world values.
  t.SetParent(nullptr);
  t.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  t.SetLocalScale({scale, scale, 1.0f});
}

}  // namespace engine
