#pragma once
// The full-screen panel whose first tap starts the game; every tap on it (not
// on a button) is announced, so the flood can be hurried. The result screens
// switch it off so the finished board takes no more taps.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class InputPanel : public engine::Behaviour, public engine::PointerDownHandler {
 public:
  static inline engine::Ref<InputPanel> instance;
  engine::Event<> OnTap;

  void Awake() override { instance = this; }
  void OnPointerDown(const engine::PointerEventData& event) override;
};

}  // namespace game
