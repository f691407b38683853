/*
 * Computes complex and real transforms from tables the caller prepares for the same n. The complex
 * transform runs its butterflies on naturally ordered data and reorders the result last; the real
 * one reorders first, builds a Hartley transform in place and combines mirrored values into
 * Fourier coefficients.
 */
#include "numerics/fft.h"

#include <numbers>
#include <utility>

namespace zefa {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

void BitReversePermute(double* x, int n, int bits) {
  for (int j = 0; j < n; ++j) {
    const int r = BitReverse(j, bits);
    // Swapping only when r > j handles each pair once; a second swap would undo the first.
    if (r > j) std::swap(x[j], x[r]);
  }
}

}  // namespace

// Steps by n until a is in range, so n must be positive; a = -3 with n = 8 gives 5.
int WrapIndex(int a, int n) {
  while (a < 0) a += n;
  while (a >= n) a -= n;
  return a;
}

int BitReverse(int a, int bits) {
  int result = 0;
  for (int i = 0; i < bits; ++i) {
    // Bits leave a from the low end and enter result from the same end: 3 in three bits, 011,
    // becomes 110, which is 6.
    result = (result << 1) | (a & 1);
    a >>= 1;
  }
  return result;
}

int IntLog2(int a) {
  int index = -1;
  for (unsigned u = static_cast<unsigned>(a); u != 0; u >>= 1) ++index;
  return index;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

void MakeTwiddleTables(Complex* plus, Complex* minus, int n) {
  for (int k = 0; k < n; ++k) {
    const double angle = k * kFullTurn / n;
    plus[k] = Complex(std::cos(angle), std::sin(angle));
    minus[k] = ComplexConjugate(plus[k]);
  }
}

NumericalStatus FFTComplex(Complex* data, const Complex* table, int n) {
  if (!IsPowerOfTwo(n)) return NumericalStatus::kNotPowerOfTwo;
  const int bits = IntLog2(n);
  for (int stage = 0; stage < bits; ++stage) {
    const int half = n >> (stage + 1);
    for (int block = 0; block < n; block += 2 * half) {
      for (int c = block; c < block + half; ++c) {
        // The shift equals c / half, so a whole block shares one factor. For n = 8, stage 1 and c
        // = 4 it gives 2, which reverses to 2, and the plus table yields -i.
        const Complex w = ComplexConjugate(table[BitReverse(c >> (bits - 1 - stage), bits)]);
        const Complex q = ComplexMultiply(w, data[c + half]);
        data[c + half] = ComplexSubtract(data[c], q);
        data[c] = ComplexAdd(data[c], q);
      }
    }
  }
  for (int j = 0; j < n; ++j) {
    const int r = BitReverse(j, bits);
    if (r < j) std::swap(data[j], data[r]);
  }
  return NumericalStatus::kOk;
}

void MakeRealFFTTables(double* cos, double* sin, int* pow, int n) {
  for (int j = 0; j <= n / 4; ++j) {
    const double angle = j * kFullTurn / n;
    cos[j] = std::cos(angle);
    sin[j] = std::sin(angle);
  }
  for (int i = 0; i <= IntLog2(n); ++i) pow[i] = 1 << i;
}

NumericalStatus FFTReal(double* x, Complex* out, const double* cos, const double* sin,
                        const int* pow, int n) {
  if (!IsPowerOfTwo(n)) return NumericalStatus::kNotPowerOfTwo;
  const int bits = IntLog2(n);
  BitReversePermute(x, n, bits);
  if (n >= 2) {
    for (int h = 0; h < n; h += 2) {
      const double a = x[h], b = x[h + 1];
      x[h] = a + b;
      x[h + 1] = a - b;
    }
  }
  // The first two passes need only factors of 0 and 1 or -1, so they run without the tables.
  if (n >= 4) {
    for (int h = 0; h < n; h += 4) {
      const double a = x[h], b = x[h + 1], c = x[h + 2], d = x[h + 3];
      x[h] = a + c;
      x[h + 1] = b + d;
      x[h + 2] = a - c;
      x[h + 3] = b - d;
    }
  }
  // Hartley butterflies joining two transforms of s points into one of 2s.
  for (int stage = 2; stage < bits; ++stage) {
    const int s = pow[stage];
    const int angleStep = n / (2 * s);
    for (int b = 0; b < n; b += 2 * s) {
      const double first = x[b], middle = x[b + s];
      x[b] = first + middle;
      x[b + s] = first - middle;
      // Mirrored elements are updated together, which keeps f within the n / 4 table limit. At k =
      // s / 2 each pair meets in one element, and cos = 0, sin = 1 make both writes agree up to
      // rounding.
      for (int k = 1; k <= s / 2; ++k) {
        const int f = k * angleStep;
        const double u = x[b + s + k], v = x[b + 2 * s - k];
        const double l = u * cos[f] + v * sin[f];
        const double t = u * sin[f] - v * cos[f];
        const double e1 = x[b + k], e2 = x[b + s - k];
        x[b + k] = e1 + l;
        x[b + s + k] = e1 - l;
        x[b + s - k] = e2 + t;
        x[b + 2 * s - k] = e2 - t;
      }
    }
  }
  const double twiceN = 2.0 * n;
  out[0] = Complex(x[0] / n, 0.0);
  for (int k = 1; k <= n / 2; ++k) {
    out[k] = Complex((x[n - k] + x[k]) / twiceN, (x[n - k] - x[k]) / twiceN);
  }
  // Real input makes the upper half the conjugate mirror of the lower.
  for (int k = n / 2 + 1; k < n; ++k) out[k] = ComplexConjugate(out[n - k]);
  // Scaling x has to wait until out is filled, since those formulas already divide by n.
  for (int i = 0; i < n; ++i) x[i] /= n;
  return NumericalStatus::kOk;
}

}  // namespace zefa
