#include "engine/core/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void FreedMemory::ReturnToSystem() {
#if defined(__GLIBC__)
  // Every arena, not only the main one: images decoded on worker threads are
  // freed into those threads' arenas, which the main thread never reuses.
  malloc_trim(0);
#endif
}

}  // namespace engine
