#pragma once
// Counts every heap allocation the program makes, by replacing the global
// operator new and delete. Include it from exactly one .cpp of a program (each
// bench program is one file). Measure with an AllocationMeter around the frames.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<uint64_t> gAllocationCount{0};

inline uint64_t AllocationCount() { return gAllocationCount.load(std::memory_order_relaxed); }

// Allocations made since it was created (or last restarted).
class AllocationMeter {
 public:
  AllocationMeter() : start_(AllocationCount()) {}
  void Restart() { start_ = AllocationCount(); }
  uint64_t Count() const { return AllocationCount() - start_; }

 private:
  uint64_t start_;
};

inline void* CountedAllocate(std::size_t size) {
  gAllocationCount.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}

inline void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
  gAllocationCount.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + a - 1) / a * a;
  return std::aligned_alloc(a, rounded ? rounded : a);
}

}  // namespace bench

// Kept out of line: once inlined, GCC pairs malloc with free at call sites and
// misreads the replaced operators as mismatched.
#define BENCH_REPLACED [[gnu::noinline]]

BENCH_REPLACED void* operator new(std::size_t size) {
  if (void* p = bench::CountedAllocate(size)) return p;
  throw std::bad_alloc();
}
BENCH_REPLACED void* operator new[](std::size_t size) {
  if (void* p = bench::CountedAllocate(size)) return p;
  throw std::bad_alloc();
}
BENCH_REPLACED void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return bench::CountedAllocate(size);
}
BENCH_REPLACED void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return bench::CountedAllocate(size);
}
BENCH_REPLACED void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = bench::CountedAllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
BENCH_REPLACED void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = bench::CountedAllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
BENCH_REPLACED void operator delete(void* p) noexcept { std::free(p); }
BENCH_REPLACED void operator delete[](void* p) noexcept { std::free(p); }
BENCH_REPLACED void operator delete(void* p, std::size_t) noexcept { std::free(p); }
BENCH_REPLACED void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
BENCH_REPLACED void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
BENCH_REPLACED void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
BENCH_REPLACED void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
BENCH_REPLACED void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#undef BENCH_REPLACED
