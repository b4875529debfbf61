#pragma once
// The UI's colours, in one place so screens stay consistent.
#include <glm/glm.hpp>

namespace game::palette {

inline constexpr glm::vec4 kSky{0.55f, 0.74f, 0.95f, 1.0f};
inline constexpr glm::vec4 kFloor{0.30f, 0.42f, 0.62f, 1.0f};
inline constexpr glm::vec4 kTray{0.36f, 0.49f, 0.71f, 1.0f};
inline constexpr glm::vec4 kInk{0.16f, 0.20f, 0.32f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTextShadow{0.10f, 0.14f, 0.28f, 0.45f};
inline constexpr glm::vec4 kDim{0.05f, 0.07f, 0.16f, 0.62f};
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.25f, 1.0f};
inline constexpr glm::vec4 kPanelTint{1.0f, 1.0f, 1.0f, 1.0f};  // opaque: the board must not show through a card
inline constexpr glm::vec4 kSoftInk{0.38f, 0.44f, 0.58f, 1.0f};

}  // namespace game::palette
