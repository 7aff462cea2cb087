// Failures the user reads are values carrying the Spanish text; exceptions are
// kept for what cannot go on.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tarvelo {

// No value means success; a value is the message for the user.
using Error = std::optional<std::string>;

// A value or the Spanish message that explains why there is none.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  static Result fail(std::string msg) {
    Result r;
    r.error_ = std::move(msg);
    return r;
  }
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& value() { return *value_; }
  const std::string& error() const { return error_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

}  // namespace tarvelo
