#pragma once
// DeepCopy: an owning pointer whose copies copy the object it points to
// (null stays null), so that a record holding one copies deeply by default.

#include <memory>
#include <utility>

namespace zefa {

template <typename T>
class DeepCopy {
 public:
  DeepCopy() = default;
  DeepCopy(std::unique_ptr<T> object) : object_(std::move(object)) {}
  DeepCopy(const DeepCopy& other) : object_(Clone(other)) {}
  DeepCopy(DeepCopy&&) noexcept = default;
  DeepCopy& operator=(const DeepCopy& other) {
    if (this != &other) object_ = Clone(other);
    return *this;
  }
  DeepCopy& operator=(DeepCopy&&) noexcept = default;

  T* get() const { return object_.get(); }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_.get(); }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  static std::unique_ptr<T> Clone(const DeepCopy& other) {
    return other.object_ ? std::make_unique<T>(*other.object_) : nullptr;
  }

  std::unique_ptr<T> object_;
};

}  // namespace zefa
