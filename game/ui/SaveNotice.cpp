#include "game/ui/SaveNotice.h"

#include "game/core/SaveStatus.h"

namespace game {

void SaveNotice::Start() {
  if (panel) panel->SetActive(false);
  SaveStatus::OnReported.Subscribe(*this, [this] { ShowNext(); });
  ShowNext();
}

void SaveNotice::ShowNext() {
  if (showing_ || !panel || !label) return;
  const std::string message = SaveStatus::Next();
  if (message.empty()) return;
  showing_ = true;
  label->SetText(message);
  panel->SetActive(true);
  StartRoutine(Showing());
}

// Real seconds: the slow motion must not hold a notice on screen longer.
engine::Routine SaveNotice::Showing() {
  co_await engine::WaitForSecondsRealtime{kShowSeconds};
  SaveStatus::Shown();
  showing_ = false;
  panel->SetActive(false);
  ShowNext();
}

}  // namespace game
