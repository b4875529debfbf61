#include "game/core/SaveStatus.h"

#include <algorithm>

namespace game {

std::deque<std::string>& SaveStatus::Waiting() {
  static std::deque<std::string> messages;
  return messages;
}

std::deque<std::string>& SaveStatus::Said() {
  static std::deque<std::string> messages;
  return messages;
}

void SaveStatus::Report(const std::string& message) {
  if (message.empty() || std::find(Said().begin(), Said().end(), message) != Said().end()) return;
  Said().push_back(message);
  Waiting().push_back(message);
  OnReported.Raise();
}

std::string SaveStatus::Next() { return Waiting().empty() ? std::string() : Waiting().front(); }

void SaveStatus::Shown() {
  if (!Waiting().empty()) Waiting().pop_front();
}

void SaveStatus::Reset() {
  Waiting().clear();
  Said().clear();
}

}  // namespace game
