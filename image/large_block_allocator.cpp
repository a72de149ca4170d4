#include "image/large_block_allocator.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace kv {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t RoundToHugePages(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

void* MapBlock(size_t size) {
  // Map one huge page more than needed and cut it to an aligned block.
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const size_t tail = kHugePage - (aligned - start);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works with small pages.
  madvise(block, size, MADV_HUGEPAGE);
#endif
  return block;
}

// Freed blocks kept for the next request of the same size: the show loads,
// scales and drops pictures of the same few sizes over and over, and a kept
// block costs neither page faults nor the clearing of fresh pages.
class KeptBlocks {
 public:
  void* Take(size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = count_; i-- > 0;) {
      if (blocks_[i].size != size) continue;
      void* block = blocks_[i].block;
      Remove(i);
      return block;
    }
    return nullptr;
  }

  void Keep(void* block, size_t size) {
    if (size > kMaxBytes) {
      munmap(block, size);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    while (count_ == blocks_.size() || bytes_ + size > kMaxBytes) {
      munmap(blocks_[0].block, blocks_[0].size);
      Remove(0);
    }
    blocks_[count_++] = {block, size};
    bytes_ += size;
  }

 private:
  static constexpr size_t kMaxBytes = size_t{64} << 20;
  struct Block {
    void* block;
    size_t size;
  };

  void Remove(size_t i) {
    bytes_ -= blocks_[i].size;
    for (size_t j = i + 1; j < count_; ++j) blocks_[j - 1] = blocks_[j];
    --count_;
  }

  std::mutex mutex_;
  std::array<Block, 8> blocks_{};  // oldest first
  size_t count_ = 0;
  size_t bytes_ = 0;
};

// Never destroyed: pictures in static storage may be freed after it.
KeptBlocks& Kept() {
  static KeptBlocks* kept = new KeptBlocks;
  return *kept;
}

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes > size_t(-1) - 2 * kHugePage) throw std::bad_alloc();
  const size_t size = RoundToHugePages(bytes);
  if (void* block = Kept().Take(size)) return block;
  return MapBlock(size);
}

void FreeLargeBlock(void* block, size_t bytes) noexcept {
  if (block != nullptr) Kept().Keep(block, RoundToHugePages(bytes));
}

}  // namespace kv
