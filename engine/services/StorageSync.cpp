#include "engine/services/StorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's pre-js owns the IndexedDB mount and the copy-out queue.
// JavaScript, not C++: the layout is the page's.
// clang-format off
EM_JS(void, cubeflood_flush_storage, (), {
  if (Module['cubefloodStorage']) Module['cubefloodStorage'].flush();
});
// clang-format on
#endif

namespace engine {

void StorageSync::Flush() {
#ifdef __EMSCRIPTEN__
  cubeflood_flush_storage();
#endif
}

}  // namespace engine
