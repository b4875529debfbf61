#include "game/content/LevelCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "game/content/GameTemplates.h"
#include "game/input/CameraFollow.h"
#include "game/input/DragableController.h"

namespace game {
namespace {
constexpr float kFarEdge = 0.5f;       // beyond the far row, for tall cubes there
constexpr float kTrayDepth = 1.2f;     // from the slots to the tray's near edge
constexpr float kTrayCubeY = 0.15f;    // where a tray cube is pressed
constexpr float kLiftedHalf = 0.55f;   // half a lifted cube, grid steps
}  // namespace

void LevelCamera::Start() {
  goal_ = &engine::Runtime::Get().GetWorld().CreateObject("Camera Goal", &GetTransform()).GetTransform();
  Frame();
}

void LevelCamera::LateUpdate() {
  if (engine::Camera::ScreenSize() != framedFor_) Frame();
}

void LevelCamera::Frame() {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return;
  const glm::vec2 screen = engine::Camera::ScreenSize();
  framedFor_ = screen;
  const float aspect = screen.x / screen.y;
  const float pitch = glm::radians(kPitchDegrees);
  const float tanHalfV = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  const glm::vec3 forward = {0, -std::sin(pitch), std::cos(pitch)};
  const glm::vec3 up = {0, std::cos(pitch), std::sin(pitch)};

  const engine::Transform& board = GetTransform();
  const float unit = board.LossyScale().x;  // world units per grid step
  const float halfW = boardSize.x * 0.5f + kMargin;
  const float farZ = boardSize.y * 0.5f + kFarEdge, nearZ = trayZ - kTrayDepth;
  const float tileTop = GameTemplates::kTileHeight * 0.5f;

  // A cube carried over the far row rides highest: the pointer moves on the
  // plane through the pressed cube that faces the camera, so it climbs
  // cot(pitch) per unit it goes back, and the lift comes on top.
  const glm::vec3 pressed = board.TransformPoint({0, kTrayCubeY, trayZ});
  const float farRow = board.TransformPoint({0, 0, (boardSize.y - 1) * 0.5f}).z;
  const float carriedZ = farRow - DragableController::kLiftForward;
  const float liftedTop = pressed.y + (carriedZ - pressed.z) / std::tan(pitch) + DragableController::kLiftHeight +
                          kLiftedHalf * unit;

  const std::array<glm::vec3, 6> points = {
      board.TransformPoint({-halfW, tileTop, farZ}), board.TransformPoint({halfW, tileTop, farZ}),
      board.TransformPoint({-halfW, 0, nearZ}),     board.TransformPoint({halfW, 0, nearZ}),
      glm::vec3(board.TransformPoint({-halfW, 0, 0}).x, liftedTop, farRow),
      glm::vec3(board.TransformPoint({halfW, 0, 0}).x, liftedTop, farRow)};
  const glm::vec3 focus = board.Position();
  // Normalised device heights the content must keep between.
  const float lo = kBottomReserve * 2.0f - 1.0f, hi = 1.0f - kTopReserve * 2.0f;

  // For a distance along the view, the range of shifts along the camera's up
  // that keep every point inside; empty (lo > hi) when it does not fit.
  auto shifts = [&](float distance) {
    glm::vec2 range{-1e30f, 1e30f};
    const glm::vec3 base = focus - forward * distance;
    for (const glm::vec3& p : points) {
      const glm::vec3 v = p - base;
      const float z = glm::dot(v, forward), y = glm::dot(v, up);
      if (z <= cam->nearClip || std::abs(v.x) > z * tanHalfV * aspect) return glm::vec2(1, -1);
      range.x = std::max(range.x, y - hi * z * tanHalfV);
      range.y = std::min(range.y, y - lo * z * tanHalfV);
    }
    return range;
  };
  auto fits = [&](float distance) {
    const glm::vec2 r = shifts(distance);
    return r.x <= r.y;
  };
  float near = 0.0f, far = 1.0f;
  while (!fits(far) && far < 1e6f) far *= 2.0f;
  for (int i = 0; i < 40; ++i) {
    const float mid = (near + far) * 0.5f;
    (fits(mid) ? far : near) = mid;
  }
  // No closer than the largest tile allows.
  const float focal = screen.y * 0.5f / tanHalfV;
  const float capped = unit * focal / (kMaxTileFraction * std::min(screen.x, screen.y));
  const float distance = std::max(far, capped);
  const glm::vec2 r = shifts(distance);
  const glm::vec3 eye = focus - forward * distance + up * ((r.x + r.y) * 0.5f);

  // A board framed from further than the far plane would be clipped away and
  // could not be picked: reach at least past its farthest point.
  float deepest = 0.0f;
  for (const glm::vec3& p : points) deepest = std::max(deepest, glm::dot(p - eye, forward));
  cam->farClip = std::max(cam->farClip, deepest + halfW * unit);

  engine::Transform& t = cam->GetTransform();
  t.SetEulerAngles({kPitchDegrees, 0, 0});
  auto* follow = cam->GetComponent<CameraFollow>();
  if (goal_) goal_->SetPosition(eye);
  if (follow && goal_) {
    follow->target = &goal_->Owner();
    follow->offset = {0, 0, 0};
  }
  if (!follow || !placed_) t.SetPosition(eye);
  placed_ = true;
}

}  // namespace game
