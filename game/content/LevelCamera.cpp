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
constexpr float kFarEdge = 0.5f;      // beyond the far row, for tall cubes there
constexpr float kTrayDepth = 1.2f;    // from the slots to the tray's near edge
constexpr float kTrayCubeY = 0.15f;   // where a tray cube is pressed
constexpr float kLiftedHalf = 0.55f;  // half a lifted cube, grid steps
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
  const float liftedTop =
      pressed.y + (carriedZ - pressed.z) / std::tan(pitch) + DragableController::kLiftHeight + kLiftedHalf * unit;

  const std::array<glm::vec3, 6> points = {board.TransformPoint({-halfW, tileTop, farZ}),
                                           board.TransformPoint({halfW, tileTop, farZ}),
                                           board.TransformPoint({-halfW, 0, nearZ}),
                                           board.TransformPoint({halfW, 0, nearZ}),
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
  CoverView(eye, forward, up, tanHalfV, aspect);
  // A window resized mid-game glides from where the camera is now.
  if (placed_) CoverView(t.Position(), forward, up, tanHalfV, aspect);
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

void LevelCamera::CoverView(glm::vec3 eye, glm::vec3 forward, glm::vec3 up, float tanHalfV, float aspect) {
  engine::Camera* cam = engine::Camera::Main();
  if (!backdrop || !cam) return;
  const engine::Transform& board = GetTransform();
  const glm::vec3 right = glm::cross(up, forward);
  const glm::vec3 size = backdrop->LocalScale(), at = backdrop->LocalPosition();
  const float groundY = board.TransformPoint({0, at.y + size.y * 0.5f, 0}).y;
  glm::vec2 lo{at.x - size.x * 0.5f, at.z - size.z * 0.5f}, hi{at.x + size.x * 0.5f, at.z + size.z * 0.5f};
  if (covered_.z > covered_.x) {
    lo = glm::min(lo, glm::vec2(covered_.x, covered_.y));
    hi = glm::max(hi, glm::vec2(covered_.z, covered_.w));
  }
  float deepest = 0.0f;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      // Along this corner's ray, one unit of depth per unit of `forward`.
      const glm::vec3 ray = forward + up * (sy * tanHalfV) + right * (sx * tanHalfV * aspect);
      // A ray at or over the horizon never meets the ground: cover it out to the far plane.
      const float depth = ray.y < -1e-3f ? (groundY - eye.y) / ray.y : cam->farClip;
      deepest = std::max(deepest, depth);
      const glm::vec3 local = board.InverseTransformPoint(eye + ray * depth);
      lo = glm::min(lo, glm::vec2(local.x, local.z) - kBackdropOverhang);
      hi = glm::max(hi, glm::vec2(local.x, local.z) + kBackdropOverhang);
    }
  covered_ = {lo.x, lo.y, hi.x, hi.y};
  backdrop->SetLocalPosition({(lo.x + hi.x) * 0.5f, at.y, (lo.y + hi.y) * 0.5f});
  backdrop->SetLocalScale({hi.x - lo.x, size.y, hi.y - lo.y});
  // The far plane must not cut the ground off before the view's top edge.
  cam->farClip = std::max(cam->farClip, deepest * 1.05f + kBackdropOverhang * board.LossyScale().x);
}

}  // namespace game
