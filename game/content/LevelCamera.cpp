#include "game/content/LevelCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/app/Runtime.h"
#include "engine/scene/Camera.h"
#include "game/input/CameraFollow.h"

namespace game {
namespace {
// Room at the top of the screen for the bar and at the bottom for the upgrades,
// as fractions of the screen height.
constexpr float kTopReserve = 0.16f;
constexpr float kBottomReserve = 0.13f;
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
  glm::vec2 screen = engine::Camera::ScreenSize();
  framedFor_ = screen;
  float aspect = screen.x / screen.y;
  float pitch = glm::radians(kPitchDegrees);
  float tanHalfV = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  float usable = 1.0f - kTopReserve - kBottomReserve;

  glm::vec3 origin = GetTransform().Position();
  float halfW = boardSize.x * 0.5f + kMargin;
  float farZ = boardSize.y * 0.5f + 0.5f, nearZ = trayZ - 1.2f;
  float depth = farZ - nearZ;
  glm::vec3 focus = origin + glm::vec3(0, 0, (farZ + nearZ) * 0.5f);

  // Distance that fits the width, and one that fits the depth seen at the pitch.
  float fitWidth = halfW / (tanHalfV * aspect);
  float fitDepth = (depth * std::sin(pitch) * 0.5f) / (tanHalfV * usable);
  float distance = std::max(fitWidth, fitDepth) + 1.0f;

  glm::vec3 forward = {0, -std::sin(pitch), std::cos(pitch)};
  // Shift the look point so the board sits between the top bar and the upgrades.
  float shift = (kBottomReserve - kTopReserve) * tanHalfV * distance;
  glm::vec3 up = {0, std::cos(pitch), std::sin(pitch)};
  glm::vec3 eye = focus - forward * distance + up * shift;
  // A board framed from further than the far plane would be clipped away and
  // could not be picked: reach at least past its far corner.
  cam->farClip = std::max(cam->farClip, distance + depth + halfW);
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
