#pragma once
// Bursts of simple particles (confetti): each one flies with its own velocity,
// falls with gravity, spins and fades out at the end of its life. Simulated
// in LateUpdate on scaled time.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/Material.h"

namespace engine {

class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float size;
    float rotation;
    float spin;
    float age;
    float lifetime;
  };

  // Burst settings.
  int burstCount = 120;
  float speedMin = 4.0f, speedMax = 9.0f;
  float coneDegrees = 35.0f;  // around the object's up axis
  float lifetimeMin = 1.6f, lifetimeMax = 2.6f;
  float sizeMin = 0.12f, sizeMax = 0.22f;
  float gravity = 9.0f;
  float drag = 1.2f;
  std::vector<glm::vec4> colors{{1, 1, 1, 1}};
  MaterialPtr material;

  void Play();
  bool IsPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  int PlayCount() const { return playCount_; }

  void LateUpdate() override;

 private:
  std::vector<Particle> particles_;
  int playCount_ = 0;
};

}  // namespace engine
