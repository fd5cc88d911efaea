// Stepwise routines as C++20 coroutines:
//
//   eng::Routine fade() {
//     co_await eng::waitSeconds(0.5f);     // scaled time
//     co_await eng::nextFrame();
//     co_await eng::waitUntil([&] { return ready; });
//     co_await download;                   // anything derived from eng::AsyncOperation
//   }
//   component.startRoutine(fade());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Component;
struct RoutineSlot;

// Something a routine can wait for; completes on the main thread.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineSlot* slot = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Refers to a started routine; stays valid (answering done()) after the routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::uint64_t id) : id_(id) {}
  bool done() const;
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  std::uint64_t id_ = 0;
};

namespace detail {
enum class WaitKind { Seconds, Frame, Until };
void suspendRoutine(RoutineSlot* slot, WaitKind kind, double seconds, std::function<bool()> pred);
RoutineSlot* slotOf(std::coroutine_handle<> h);
}  // namespace detail

struct WaitSecondsAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::suspendRoutine(h.promise().slot, detail::WaitKind::Seconds, seconds, {});
  }
  void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::suspendRoutine(h.promise().slot, detail::WaitKind::Frame, 0, {});
  }
  void await_resume() const noexcept {}
};
struct WaitUntilAwaiter {
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) {
    detail::suspendRoutine(h.promise().slot, detail::WaitKind::Until, 0, std::move(pred));
  }
  void await_resume() const noexcept {}
};
struct AsyncAwaiter {
  const AsyncOperation& op;
  bool await_ready() const { return op.isDone(); }
  void await_suspend(Routine::Handle h) {
    const AsyncOperation* p = &op;
    detail::suspendRoutine(h.promise().slot, detail::WaitKind::Until, 0,
                           [p] { return p->isDone(); });
  }
  void await_resume() const noexcept {}
};

// Waits the given scaled seconds (at least until the next frame).
inline WaitSecondsAwaiter waitSeconds(float seconds) {
  return {seconds};
}
inline NextFrameAwaiter nextFrame() {
  return {};
}
// Waits until pred() holds; checked once per frame. Returns at once when it already holds.
inline WaitUntilAwaiter waitUntil(std::function<bool()> pred) {
  return {std::move(pred)};
}
inline AsyncAwaiter operator co_await(const AsyncOperation& op) {
  return {op};
}

}  // namespace eng
