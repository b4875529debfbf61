#include "engine/services/Haptics.h"

#include "engine/services/RecordingHaptics.h"
#include "engine/services/SdlRumbleHaptics.h"
#include "engine/services/WebHaptics.h"

#ifdef __ANDROID__
#include "engine/services/AndroidHaptics.h"
#endif

namespace engine {

std::unique_ptr<Haptics> Haptics::Create(bool headless) {
  if (headless) return std::make_unique<RecordingHaptics>();
#ifdef __ANDROID__
  if (auto android = AndroidHaptics::FromSdlActivity()) return android;
#endif
#ifdef __EMSCRIPTEN__
  return std::make_unique<WebHaptics>();
#else
  return std::make_unique<SdlRumbleHaptics>();
#endif
}

}  // namespace engine
