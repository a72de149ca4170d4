#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace kv {

// Blocks of this size or more are whole 2 MiB pages mapped straight from the
// system and asked to be huge pages: a large picture then costs a handful of
// page faults instead of one per 4 KiB. A few freed blocks (at most 64 MiB)
// stay mapped for the next request of the same size.
inline constexpr size_t kLargeBlockBytes = size_t{256} << 10;

// At least `bytes` (>= kLargeBlockBytes), 2 MiB aligned; raises std::bad_alloc.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes) noexcept;

// Allocator for picture-sized buffers (pixels, file contents): large blocks
// as above, smaller ones from the heap. Elements are default-initialised, so
// resize() leaves new elements of trivial types unwritten for a writer that
// fills them all.
template <class T>
class LargeBlockAllocator {
 public:
  using value_type = T;

  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    const size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBlockBytes) return static_cast<T*>(AllocateLargeBlock(bytes));
    return static_cast<T*>(::operator new(bytes));
  }

  void deallocate(T* p, size_t n) noexcept {
    const size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBlockBytes) {
      FreeLargeBlock(p, bytes);
    } else {
      ::operator delete(p);
    }
  }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace kv
