#pragma once
// What the player must be told about the saves: a store that could not be
// read at start, a win, purchase or choice that could not be written. A
// failure can come before any screen exists to show it, so messages wait here
// for the notice; each distinct message is told once a run.
#include <deque>
#include <string>

#include "engine/core/Event.h"

namespace game {

class SaveStatus {
 public:
  static void Report(const std::string& message);
  // The oldest message not yet shown in full, or empty; Shown() retires it.
  // A scene reload during a notice shows it again rather than losing it.
  static std::string Next();
  static void Shown();
  // A new run (or test) starts with nothing said.
  static void Reset();
  // Raised when a message arrives; the notice then takes it.
  static inline engine::Event<> OnReported;

 private:
  static std::deque<std::string>& Waiting();
  static std::deque<std::string>& Said();
};

}  // namespace game
