#include "engine/core/Log.h"

int main() {
  engine::Log::Info("cubeflood: starting headless (no window yet)");
  return 0;
}
