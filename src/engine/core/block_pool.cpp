#include "engine/core/block_pool.h"

#include <array>
#include <new>

namespace eng {

namespace {

// Sizes in steps of 16 bytes up to the largest component; larger blocks come from the heap.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block comes from the heap, so that a use after free is found.
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif

struct Free {
  Free* next;
};

// Nothing is freed when a thread ends: a block may still be given back during exit.
struct Lists {
  std::array<Free*, kClasses> heads{};
  std::size_t kept = 0;
};

thread_local Lists lists;

std::size_t classOf(std::size_t size) {
  return (size + kStep - 1) / kStep - 1;
}

}  // namespace

void* BlockPool::take(std::size_t size) {
  if (!kKeep || size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = classOf(size);
  if (Free* f = lists.heads[c]) {
    lists.heads[c] = f->next;
    --lists.kept;
    return f;
  }
  return ::operator new((c + 1) * kStep);
}

void BlockPool::give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kKeep || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = classOf(size);
  Free* f = static_cast<Free*>(block);
  f->next = lists.heads[c];
  lists.heads[c] = f;
  ++lists.kept;
}

std::size_t BlockPool::keptBlocks() {
  return lists.kept;
}

}  // namespace eng
