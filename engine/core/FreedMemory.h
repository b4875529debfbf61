#pragma once
// The process's freed heap memory: the allocator keeps freed pages resident
// for reuse, which after a burst of large temporary buffers (a decoded image,
// a worker thread's arena) is memory the game no longer needs.
namespace engine {

struct FreedMemory {
  // Hands the pages of freed heap blocks back to the system (where the C
  // library can); blocks in use are untouched. Costs a walk of the free lists,
  // so call it after a burst, not every frame.
  static void ReturnToSystem();
};

}  // namespace engine
