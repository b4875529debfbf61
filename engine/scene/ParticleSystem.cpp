#include "engine/scene/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void ParticleSystem::Play() {
  ++playCount_;
  Random& rng = Owner().GetWorld().Rand();
  const Transform& t = GetTransform();
  glm::vec3 origin = t.Position();
  glm::quat rot = t.Rotation();
  particles_.reserve(particles_.size() + static_cast<size_t>(burstCount));
  for (int i = 0; i < burstCount; ++i) {
    float cone = glm::radians(coneDegrees) * std::sqrt(rng.Range(0.0f, 1.0f));
    float around = rng.Range(0.0f, 6.2831853f);
    glm::vec3 dir = {std::sin(cone) * std::cos(around), std::cos(cone), std::sin(cone) * std::sin(around)};
    Particle p;
    p.position = origin;
    p.velocity = rot * dir * rng.Range(speedMin, speedMax);
    p.color =
        colors.empty() ? glm::vec4(1.0f) : colors[static_cast<size_t>(rng.Range(0, static_cast<int>(colors.size())))];
    p.size = rng.Range(sizeMin, sizeMax);
    p.rotation = rng.Range(0.0f, 360.0f);
    p.spin = rng.Range(-540.0f, 540.0f);
    p.age = 0.0f;
    p.lifetime = rng.Range(lifetimeMin, lifetimeMax);
    particles_.push_back(p);
  }
}

void ParticleSystem::LateUpdate() {
  float dt = Time::DeltaTime();
  if (particles_.empty() || dt <= 0.0f) return;
  float damping = std::exp(-drag * dt);
  size_t alive = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity.y -= gravity * dt;
    p.velocity *= damping;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    // Survivors slide down over dead slots in order; alive never passes the particle being read,
    // so nothing unread is overwritten.
    particles_[alive++] = p;
  }
  particles_.resize(alive);
}

}  // namespace engine
