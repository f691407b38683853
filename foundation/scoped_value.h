#pragma once
// ScopedValue: gives a variable a value for the life of the guard and puts the
// old value back on every way out of the scope.

namespace zefa {

template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& target, const T& value) : target_(target), saved_(target) { target_ = value; }
  ~ScopedValue() { target_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& target_;
  T saved_;
};

}  // namespace zefa
