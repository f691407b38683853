/*
 * Checks the complex and real fast Fourier transforms against small worked cases and a direct
 * evaluation of the defining sum. Both transforms read tables prepared beforehand for one fixed
 * length, which the Transforms helper builds and owns. The plus table gives the negative exponent
 * and the minus table the positive one. Lengths that are not powers of two must be refused.
 */
#include "numerics/fft.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>
#include <vector>

namespace zefa {
namespace {

// Tables and scratch for one transform length.
struct Transforms {
  // The real transform needs only a quarter wave of cosines and sines plus a small integer table:
  // for n = 64 that is 17, 17 and 7 entries.
  explicit Transforms(int n)
      : n(n), plus(n), minus(n), cos(n / 4 + 1), sin(n / 4 + 1), pow(IntLog2(n) + 1) {
    MakeTwiddleTables(plus.data(), minus.data(), n);
    MakeRealFFTTables(cos.data(), sin.data(), pow.data(), n);
  }
  // The samples are taken by value, so the caller's sequence stays intact for later comparison.
  std::vector<Complex> Real(std::vector<double> x) {
    std::vector<Complex> out(n);
    EXPECT_EQ(FFTReal(x.data(), out.data(), cos.data(), sin.data(), pow.data(), n),
              NumericalStatus::kOk);
    return out;
  }
  int n;
  std::vector<Complex> plus, minus;
  std::vector<double> cos, sin;
  std::vector<int> pow;
};

// Evaluates the sum term by term without any scaling; sign selects the direction of the exponent.
std::vector<Complex> NaiveDft(const std::vector<Complex>& data, double sign) {
  const size_t n = data.size();
  std::vector<Complex> out(n);
  for (size_t k = 0; k < n; ++k) {
    for (size_t m = 0; m < n; ++m) {
      // Whole turns are removed before the angle is formed, which keeps the sine and cosine
      // accurate. For n = 64 and k = m = 63 the product 3969 becomes 1.
      const double angle = sign * 2.0 * std::numbers::pi * static_cast<double>((k * m) % n) / n;
      out[k] = ComplexAdd(out[k], ComplexMultiply(data[m], Complex(std::cos(angle), std::sin(angle))));
    }
  }
  return out;
}

TEST(FFT, BitHelpers) {
  EXPECT_EQ(IntLog2(1), 0);
  EXPECT_EQ(IntLog2(1024), 10);
  EXPECT_EQ(IntLog2(0), -1);
  // Three bits are mirrored: 001 becomes 100, and 110 becomes 011.
  EXPECT_EQ(BitReverse(1, 3), 4);
  EXPECT_EQ(BitReverse(6, 3), 3);
  // A plain remainder would give -1 here, which is no valid index.
  EXPECT_EQ(WrapIndex(-1, 8), 7);
  EXPECT_EQ(WrapIndex(17, 8), 1);
  EXPECT_EQ(NextPowerOfTwo(65), 128);
  EXPECT_EQ(NextPowerOfTwo(64), 64);
  EXPECT_FALSE(IsPowerOfTwo(48));
}

TEST(FFT, ComplexArithmetic) {
  const Complex a(1, 2), b(3, -1);
  const Complex q = ComplexDivide(ComplexMultiply(a, b), b);
  EXPECT_NEAR(q.re, 1.0, 1e-15);
  EXPECT_NEAR(q.im, 2.0, 1e-15);
  EXPECT_EQ(ComplexModulus(Complex(3, 4)), 5.0);
}

TEST(FFT, RealTransformOfSmallSequences) {
  Transforms t(4);
  struct Case {
    std::vector<double> x;
    std::vector<Complex> expected;
  };
  // The real transform divides by n, hence 0.25 for an impulse of 1. The impulse at index 1 also
  // fixes the sign of the exponent: its second output is -0.25i, not +0.25i.
  const Case cases[] = {
      {{1, 0, 0, 0}, {{0.25, 0}, {0.25, 0}, {0.25, 0}, {0.25, 0}}},
      {{1, 1, 1, 1}, {{1, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {{0, 1, 0, 0}, {{0.25, 0}, {0, -0.25}, {-0.25, 0}, {0, 0.25}}},
  };
  for (const Case& c : cases) {
    const std::vector<Complex> out = t.Real(c.x);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(out[k].re, c.expected[k].re, 1e-15) << k;
      EXPECT_NEAR(out[k].im, c.expected[k].im, 1e-15) << k;
    }
  }
}

TEST(FFT, BothTransformsAgreeWithTheDefinitionAndInvert) {
  constexpr int n = 64;
  Transforms t(n);
  std::mt19937 engine(11);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> real(n);
  std::vector<Complex> data(n);
  for (int i = 0; i < n; ++i) {
    real[i] = uniform(engine);
    data[i] = Complex(uniform(engine), uniform(engine));
  }

  // FFTComplex overwrites its input, so each direction works on its own copy and data remains for
  // the direct sum.
  std::vector<Complex> forward = data;
  ASSERT_EQ(FFTComplex(forward.data(), t.plus.data(), n), NumericalStatus::kOk);
  const std::vector<Complex> expected = NaiveDft(data, -1.0);
  std::vector<Complex> backward = data;
  ASSERT_EQ(FFTComplex(backward.data(), t.minus.data(), n), NumericalStatus::kOk);
  const std::vector<Complex> expectedBack = NaiveDft(data, +1.0);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(forward[k].re, expected[k].re, 1e-12);
    EXPECT_NEAR(forward[k].im, expected[k].im, 1e-12);
    EXPECT_NEAR(backward[k].re, expectedBack[k].re, 1e-12);
    EXPECT_NEAR(backward[k].im, expectedBack[k].im, 1e-12);
  }

  std::vector<Complex> realAsComplex(n);
  for (int i = 0; i < n; ++i) realAsComplex[i] = Complex(real[i], 0);
  const std::vector<Complex> expectedReal = NaiveDft(realAsComplex, -1.0);
  std::vector<Complex> spectrum = t.Real(real);
  for (int k = 0; k < n; ++k) {
    // The direct sum is unscaled, so it is divided by n to match FFTReal.
    EXPECT_NEAR(spectrum[k].re, expectedReal[k].re / n, 1e-12);
    EXPECT_NEAR(spectrum[k].im, expectedReal[k].im / n, 1e-12);
  }

  // FFTReal has already divided by n and FFTComplex does not scale, so this pass returns the
  // samples themselves with no further factor.
  ASSERT_EQ(FFTComplex(spectrum.data(), t.minus.data(), n), NumericalStatus::kOk);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(spectrum[i].re, real[i], 1e-12);
    EXPECT_NEAR(spectrum[i].im, 0.0, 1e-12);
  }
}

TEST(FFT, ImpulseGivesAllOnes) {
  Transforms t(8);
  std::vector<Complex> data(8);
  data[0] = Complex(1, 0);
  // Only the term with index 0 contributes, and its factor is 1 at every frequency, so an unscaled
  // transform yields ones throughout.
  FFTComplex(data.data(), t.plus.data(), 8);
  for (const Complex& c : data) {
    EXPECT_NEAR(c.re, 1.0, 1e-15);
    EXPECT_NEAR(c.im, 0.0, 1e-15);
  }
}

TEST(FFT, RefusesLengthsThatAreNotPowersOfTwo) {
  std::vector<Complex> data(6, Complex(1, 0));
  const std::vector<Complex> table(6);
  EXPECT_EQ(FFTComplex(data.data(), table.data(), 6), NumericalStatus::kNotPowerOfTwo);
  // A refused call must leave the data as it was.
  EXPECT_EQ(data[3].re, 1.0);
  std::vector<double> x(6, 1.0), trig(2);
  std::vector<int> pow(3);
  std::vector<Complex> out(6);
  EXPECT_EQ(FFTReal(x.data(), out.data(), trig.data(), trig.data(), pow.data(), 6),
            NumericalStatus::kNotPowerOfTwo);
}

}  // namespace
}  // namespace zefa
