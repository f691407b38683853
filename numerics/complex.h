#pragma once
// A small complex-number type for the transforms: re and im, in this order,
// stored contiguously in arrays.

#include <cmath>

namespace zefa {

struct Complex {
  double re = 0.0;
  double im = 0.0;

  constexpr Complex() = default;
  constexpr Complex(double real, double imaginary) : re(real), im(imaginary) {}
};

inline constexpr Complex ComplexAdd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline constexpr Complex ComplexSubtract(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
inline constexpr Complex ComplexMultiply(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline constexpr Complex ComplexDivide(Complex a, Complex b) {
  const double d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
inline constexpr Complex ComplexConjugate(Complex a) { return {a.re, -a.im}; }
inline double ComplexModulus(Complex a) { return std::sqrt(a.re * a.re + a.im * a.im); }

}  // namespace zefa
