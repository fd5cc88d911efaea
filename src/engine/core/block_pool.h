// Memory for scene objects and components: blocks freed when a scene is dropped are kept by
// size and handed out again when the next scene is built, instead of going back to the heap
// and being asked for again one by one.
#pragma once

#include <cstddef>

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

}  // namespace eng
