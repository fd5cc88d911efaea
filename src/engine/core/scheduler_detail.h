// The scheduler's own records, held by Engine: a routine's slot, the queue entries of delayed
// calls and timed waits, the frame hooks and the list of components called each frame. Only
// the engine's core reads them; the rest of the program goes through Engine and Component.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/routine.h"

namespace eng {

class Component;

struct RoutineSlot {
  std::uint64_t id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  bool running = false;
  bool dead = false;
  detail::WaitKind kind = detail::WaitKind::Frame;
  std::uint64_t waitFrame = 0;
  std::function<bool()> pred;
};

namespace detail {

// A delayed call is kept in a place of its own; the queue orders only its time, its rank and
// its place, so reordering the queue moves no strings or functions.
struct InvokeEntry {
  double due;
  std::uint64_t seq;
  std::uint32_t call;  // index in invokeCalls_
};
struct InvokeCall {
  Component* owner = nullptr;
  std::string name;
  std::function<void()> fn;
};
struct TimedWait {
  double due;
  std::uint64_t seq;
  std::uint64_t routine;
};
struct Hook {
  std::function<void()> fn;
  std::function<bool()> idle;
};
struct Listed {
  std::uint64_t order;
  Component* c;  // nullptr once taken out; the place closes at the end of the frame
};

}  // namespace detail

}  // namespace eng
