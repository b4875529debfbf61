#include "engine/services/SdlRumbleHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr Uint16 kStrength = 0xC000;
// SDL takes a 32-bit length; longer buzzes are cut there.
constexpr int64_t kLongestMilliseconds = std::numeric_limits<Uint32>::max();

}  // namespace

SdlRumbleHaptics::SdlRumbleHaptics() { subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlRumbleHaptics::~SdlRumbleHaptics() {
  // An SDL_Quit elsewhere has closed the controller already.
  if (controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

_SDL_GameController* SdlRumbleHaptics::Controller() {
  if (!subsystem_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) {
      controller_ = c;
      break;
    }
    if (c) SDL_GameControllerClose(c);
  }
  return controller_;
}

void SdlRumbleHaptics::Rumble(int64_t milliseconds) {
  SDL_GameController* c = Controller();
  if (!c) return;
  Uint32 ms = static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, kLongestMilliseconds));
  if (ms == 0)
    SDL_GameControllerRumble(c, 0, 0, 0);
  else
    SDL_GameControllerRumble(c, kStrength, kStrength, ms);
}

void SdlRumbleHaptics::Vibrate(int64_t milliseconds) {
  playing_ = false;
  Rumble(milliseconds);
}

void SdlRumbleHaptics::Vibrate(std::span<const int64_t> pattern, int repeat) {
  pattern_.assign(pattern.begin(), pattern.end());
  // Android refuses a repeat index past the pattern; here it plays once.
  repeat_ = repeat >= 0 && static_cast<size_t>(repeat) < pattern_.size() ? repeat : -1;
  segment_ = 0;
  playing_ = !pattern_.empty();
  if (playing_) BeginSegment(SDL_GetTicks64());
}

void SdlRumbleHaptics::Cancel() {
  playing_ = false;
  Rumble(0);
}

bool SdlRumbleHaptics::HasVibrator() { return Controller() != nullptr; }

void SdlRumbleHaptics::BeginSegment(uint64_t now) {
  int64_t length = std::max<int64_t>(0, pattern_[segment_]);
  segmentEnd_ = now + static_cast<uint64_t>(length);
  // Even segments wait, odd ones buzz.
  Rumble(segment_ % 2 == 1 ? length : 0);
}

void SdlRumbleHaptics::Update() {
  if (!playing_) return;
  uint64_t now = SDL_GetTicks64();
  // A pattern of zero-length segments must not spin: at most one lap a frame.
  for (size_t steps = 0; playing_ && now >= segmentEnd_ && steps <= pattern_.size(); ++steps) {
    if (++segment_ >= pattern_.size()) {
      if (repeat_ < 0) {
        playing_ = false;
        Rumble(0);
        return;
      }
      segment_ = static_cast<size_t>(repeat_);
    }
    BeginSegment(segmentEnd_);
  }
}

}  // namespace engine
