// Memory for scene objects and components: blocks freed when a scene is dropped are kept by
// size and handed out again when the next scene is built, instead of going back to the heap
// and being asked for again one by one.
#pragma once

#include <cstddef>
#include <new>

namespace eng {

class BlockPool {
 public:
  // A block of at least `size` bytes, aligned for any object of that size. Per thread: a
  // block may be given back on another thread than the one that took it.
  static void* take(std::size_t size);
  // Gives back a block taken with the same size.
  static void give(void* block, std::size_t size) noexcept;
  // Blocks kept for reuse, for tests.
  static std::size_t keptBlocks();
};

// An allocator of containers whose elements come and go one at a time (the nodes of a map):
// single elements from the pool, arrays from the heap.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(n == 1 ? BlockPool::take(sizeof(T)) : ::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1)
      BlockPool::give(p, sizeof(T));
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
