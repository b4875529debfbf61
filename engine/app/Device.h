#pragma once
// Facts about the device the game runs on: the screen in pixels and the
// application's version (the build's project version).
#include "engine/app/Runtime.h"

namespace engine {

class Device {
 public:
  static int ScreenWidth() { return Runtime::Get().ScreenSize().x; }
  static int ScreenHeight() { return Runtime::Get().ScreenSize().y; }
  static const char* AppVersion() { return CUBEFLOOD_VERSION; }
};

}  // namespace engine
