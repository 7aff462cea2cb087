// The outcome of an operation that can fail in a way the user reads about.
//
// A Status is ok() or carries a small code (what kind of failure, for callers
// that must tell "missing" from "broken") beside the Spanish text the user
// sees. It has no conversion to bool on purpose: callers write `if (!s.ok())`,
// so success never reads as the emptiness of an optional. Result<T> is a value
// or a failed Status. Exceptions stay for what cannot go on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarvelo {

class [[nodiscard]] Status {
 public:
  enum class Code {
    kOk,
    kInvalid,   // the input or the request is refused (validation, format)
    kNotFound,  // what was asked for does not exist (a file, a row, a user)
    kBusy,      // someone else holds it (a lock, a folder in use)
    kDenied,    // no right or no permission
    kConflict,  // someone changed it first (revision, a repeated token)
    kIo,        // the disk or the operating system failed
  };

  Status() = default;  // ok
  static Status Ok() { return Status(); }
  static Status Invalid(std::string msg) { return Status(Code::kInvalid, std::move(msg)); }
  static Status NotFound(std::string msg) { return Status(Code::kNotFound, std::move(msg)); }
  static Status Busy(std::string msg) { return Status(Code::kBusy, std::move(msg)); }
  static Status Denied(std::string msg) { return Status(Code::kDenied, std::move(msg)); }
  static Status Conflict(std::string msg) { return Status(Code::kConflict, std::move(msg)); }
  static Status Io(std::string msg) { return Status(Code::kIo, std::move(msg)); }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  bool isNotFound() const { return code_ == Code::kNotFound; }
  bool isBusy() const { return code_ == Code::kBusy; }
  // The Spanish text for the user; empty when ok().
  const std::string& message() const { return msg_; }

  // The same failure with a prefix before its text ("No se pudo guardar: " + …).
  Status withPrefix(std::string_view prefix) const {
    if (ok()) return *this;
    return Status(code_, std::string(prefix) + msg_);
  }

  friend bool operator==(const Status&, const Status&) = default;

 private:
  Status(Code code, std::string msg) : code_(code), msg_(std::move(msg)) {}
  Code code_ = Code::kOk;
  std::string msg_;
};

// A value or the failed Status that explains why there is none.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  // status must not be ok().
  Result(Status status) : status_(std::move(status)) {}  // NOLINT: implicit on purpose
  static Result Fail(std::string msg) { return Result(Status::Invalid(std::move(msg))); }

  bool ok() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  const Status& status() const { return status_; }
  // The Spanish text of the failure; empty when ok().
  const std::string& error() const { return status_.message(); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace tarvelo
