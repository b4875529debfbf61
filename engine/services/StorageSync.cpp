#include "engine/services/StorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's pre-js owns the IndexedDB mount and the copy-out queue.
EM_JS(void, cubeflood_flush_storage, (), {
  if (Module['cubefloodStorage']) Module['cubefloodStorage'].flush();
});
#endif

namespace engine {

void StorageSync::Flush() {
#ifdef __EMSCRIPTEN__
  cubeflood_flush_storage();
#endif
}

}  // namespace engine
