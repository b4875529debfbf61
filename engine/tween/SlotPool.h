#pragma once
// Fixed-size records addressed by index, stored in chunks that never move, so
// a callback running from a record stays valid while the pool grows. Each
// record may have a companion of rarely used fields kept in a separate array,
// so loops over the hot records stay dense. Owns both; counts every growth
// past the reserved size.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

struct NoExtra {};

template <class T, class Extra = NoExtra>
class SlotPool {
 public:
  static constexpr uint32_t kChunkSize = 256;

  // Creates records up front until at least `count` exist; later growth is counted.
  void Reserve(uint32_t count) {
    while (size_ < count) AddChunk();
    if (count > reserved_) reserved_ = count;
    freeList_.reserve(size_);
  }

  // A free record's index; grows by a chunk when none is left.
  uint32_t Acquire() {
    if (freeList_.empty()) {
      if (size_ >= reserved_) ++growths_;
      AddChunk();
    }
    uint32_t index = freeList_.back();
    freeList_.pop_back();
    ++live_;
    if (live_ > peak_) peak_ = live_;
    return index;
  }

  void Release(uint32_t index) {
    freeList_.push_back(index);
    --live_;
  }

  T& operator[](uint32_t index) { return chunks_[index / kChunkSize][index % kChunkSize]; }
  const T& operator[](uint32_t index) const { return chunks_[index / kChunkSize][index % kChunkSize]; }
  Extra& ExtraOf(uint32_t index) { return extraChunks_[index / kChunkSize][index % kChunkSize]; }
  const Extra& ExtraOf(uint32_t index) const { return extraChunks_[index / kChunkSize][index % kChunkSize]; }

  uint32_t Size() const { return size_; }
  uint32_t Reserved() const { return reserved_; }
  uint32_t Live() const { return live_; }
  uint32_t Peak() const { return peak_; }
  uint32_t Growths() const { return growths_; }

 private:
  void AddChunk() {
    chunks_.push_back(std::make_unique<T[]>(kChunkSize));
    if constexpr (!std::is_same_v<Extra, NoExtra>) extraChunks_.push_back(std::make_unique<Extra[]>(kChunkSize));
    // Lowest indices come out first, so a fresh pool fills in memory order.
    freeList_.reserve(size_ + kChunkSize);
    for (uint32_t i = kChunkSize; i > 0; --i) freeList_.push_back(size_ + i - 1);
    size_ += kChunkSize;
  }

  std::vector<std::unique_ptr<T[]>> chunks_;
  std::vector<std::unique_ptr<Extra[]>> extraChunks_;
  std::vector<uint32_t> freeList_;
  uint32_t size_ = 0;
  uint32_t reserved_ = 0;
  uint32_t live_ = 0;
  uint32_t peak_ = 0;
  uint32_t growths_ = 0;
};

}  // namespace engine
