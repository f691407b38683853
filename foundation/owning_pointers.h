#pragma once
// Owning pointers with a copy rule, so that a record holding them copies
// correctly by default: DeepCopy copies the object it points to (null stays
// null); NotCopied leaves every copy empty (a copied-to pointer drops its object).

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

  void reset() { object_.reset(); }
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

template <typename T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied(NotCopied&&) noexcept = default;
  NotCopied& operator=(const NotCopied& other) {
    if (this != &other) object_.reset();
    return *this;
  }
  NotCopied& operator=(NotCopied&&) noexcept = default;
  NotCopied& operator=(std::unique_ptr<T> object) {
    object_ = std::move(object);
    return *this;
  }

  void reset() { object_.reset(); }
  T* get() const { return object_.get(); }
  T* operator->() const { return object_.get(); }

 private:
  std::unique_ptr<T> object_;
};

}  // namespace zefa
