#pragma once
// Draws one of the engine's meshes with a material. material() gives this
// renderer its own copy of the shared material on first use; sharedMaterial
// stays shared. The rounded box has one blend shape that raises its top.
#include "engine/core/Behaviour.h"
#include "engine/scene/Material.h"

namespace engine {

enum class MeshShape { Box, RoundedBox, Quad };

class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshShape shape, MaterialPtr material) : shape(shape), sharedMaterial(std::move(material)) {}

  MeshShape shape = MeshShape::Box;
  MaterialPtr sharedMaterial;
  bool castShadows = true;

  Material& material() {
    if (!ownMaterial_) {
      ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
      sharedMaterial = ownMaterial_;
    }
    return *ownMaterial_;
  }
  const Material* DrawMaterial() const { return sharedMaterial.get(); }

  float GetBlendShapeWeight(int index) const { return index == 0 ? blendWeight_ : 0.0f; }
  void SetBlendShapeWeight(int index, float weight) {
    if (index == 0) blendWeight_ = weight;
  }

 private:
  MaterialPtr ownMaterial_;
  float blendWeight_ = 0.0f;
};

}  // namespace engine
