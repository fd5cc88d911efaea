// The one error convention of public functions: a failure is a value that says where it
// happened and what went wrong, given back in place of the result (no out-parameters).
//
//   state::Result<GameRef> g = session::findGame("adventure/W20001");
//   if (!g) return fail(g.failure().message());
//   use(*g);
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace state {

struct Failure {
  std::string where;  // a file, an element, a name given by the user; may be empty
  std::string what;   // one line, for the log or the person

  std::string message() const { return where.empty() ? what : where + ": " + what; }
};

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure f) : failure_(std::move(f)) {}

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  const Failure& failure() const { return failure_; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

// The outcome of a function that gives nothing back but may fail.
class Status {
 public:
  Status() = default;  // done
  Status(Failure f) : failed_(true), failure_(std::move(f)) {}

  explicit operator bool() const { return !failed_; }
  const Failure& failure() const { return failure_; }

 private:
  bool failed_ = false;
  Failure failure_;
};

}  // namespace state
