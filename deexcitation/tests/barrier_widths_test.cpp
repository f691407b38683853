#include "deexcitation/barrier_widths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

#include "deexcitation/decay_half_lives.h"
#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "settings/program_options.h"
#include "tools/nucleardata/decay_calculator_views.h"

namespace zefa {
namespace {

// 212Po -> 208Pb + alpha.
constexpr BarrierChannel kPoloniumAlpha{208, 82, 4, 2, 3, 1.2, 8.954};

TEST(BarrierWidths, AlphaDecayOf212PoByBothCodes) {
  ASSERT_EQ(BarrierWidthsCF(kPoloniumAlpha), 0);
  ASSERT_EQ(gDecayWidths.size(), 4u);
  EXPECT_NEAR(gDecayWidths[0] / 5.18619e-14, 1.0, 1e-4);
  EXPECT_NEAR(gDecayWidths[3] / 2.02026e-14, 1.0, 1e-4);
  ASSERT_EQ(BarrierWidthsSeries(kPoloniumAlpha), 1);
  EXPECT_NEAR(gDecayWidths[0] / 3.92686e-14, 1.0, 1e-4);
}

TEST(BarrierWidths, RefusedChannelsLeaveTheWidthsAlone) {
  ASSERT_EQ(BarrierWidthsCF(kPoloniumAlpha), 0);
  const std::vector<double> before = gDecayWidths;
  const struct {
    BarrierChannel channel;
    int first, second;
  } cases[] = {
      {{208, 82, 4, 2, 3, 0.0, 8.954}, -1, -2},   // r0 = 0
      {{200, 80, 12, 6, 3, 1.02, 0.0}, -2, -2},   // a cluster with Q = 0
      {{200, 80, 12, 6, 3, 1.02, -1.0}, -2, -2},  // and Q < 0
      {{208, 0, 4, 2, 3, 1.2, 8.954}, 0, -1},     // Z1 = 0: the first code computes
      {{0, 82, 4, 2, 3, 1.2, 8.954}, 1, -3},      // A1 = 0
  };
  for (const auto& c : cases) {
    ASSERT_EQ(BarrierWidthsCF(kPoloniumAlpha), 0);
    EXPECT_EQ(BarrierWidthsSeries(c.channel), c.second) << c.channel.r0 << " " << c.channel.Q;
    EXPECT_EQ(gDecayWidths, before);
    const int first = BarrierWidthsCF(c.channel);
    if (c.first < 0) {
      EXPECT_EQ(first, c.first) << c.channel.r0 << " " << c.channel.Q;
      EXPECT_EQ(gDecayWidths, before);
    }
  }
}

TEST(BarrierWidths, EveryDecayEnergyIsTakenAsItStands) {
  // A proton or alpha at 0.05 MeV tunnels less than at 0.1 or 0.2 MeV (its
  // alpha width lies below the doubles), and so does a cluster at 20 MeV against 25.
  const struct {
    BarrierChannel low, high;
  } cases[] = {{{150, 70, 4, 2, 2, 1.2, 0.05}, {150, 70, 4, 2, 2, 1.2, 0.2}},
               {{150, 70, 1, 1, 2, 1.2, 0.05}, {150, 70, 1, 1, 2, 1.2, 0.1}},
               {{200, 80, 12, 6, 2, 1.02, 20}, {200, 80, 12, 6, 2, 1.02, 25}}};
  for (const auto& c : cases)
    for (auto code : {BarrierWidthsCF, BarrierWidthsSeries}) {
      ASSERT_GE(code(c.high), 0);
      const std::vector<double> high = gDecayWidths;
      ASSERT_GE(code(c.low), 0);
      for (int l = 0; l <= 2; ++l) EXPECT_LT(gDecayWidths[l], high[l]) << c.low.Z2 << " l=" << l;
    }
}

// Penetrabilities rho / (F_l^2 + G_l^2) at eta = 0.15748 Z1 Z2 sqrt(mu / Q),
// rho = 0.21874 R sqrt(mu Q), from mpmath 1.3 (coulombf, coulombg) at 50 digits.
TEST(BarrierWidths, SecondCodeTakesThePenetrabilityOfHighPrecisionCoulombFunctions) {
  const struct {
    BarrierChannel channel;
    int l;
    double P;
  } cases[] = {
      {{140, 58, 4, 2, 2, 1.17, 1.2}, 0, 2.8248524429e-62},     // 144Nd alpha at 1.2 MeV: eta 32.9
      {{140, 58, 4, 2, 2, 1.17, 1.2}, 2, 1.36433839035e-62},
      {{208, 82, 48, 20, 2, 1.02, 150}, 0, 1.20138195068e-39},  // 48Ca on 208Pb: eta 131.7, rho 163
      {{208, 82, 48, 20, 2, 1.02, 150}, 2, 1.15944316043e-39},
      {{204, 78, 48, 20, 0, 1.02, 137.879}, 0, 1.75919436468e-43},  // 252Cf -> 48Ca
      {{196, 78, 14, 6, 0, 1.02, 13.6716}, 0, 2.25709511581e-95},   // 210Po -> 14C
      {{21, 12, 1, 1, 2, 1.17, 0.0082}, 0, 6.17048335505e-53},      // 22Al proton, 8.2 keV
      {{21, 12, 1, 1, 2, 1.17, 0.0082}, 2, 3.0468597964e-55},
  };
  for (const auto& c : cases) {
    const BarrierChannel& ch = c.channel;
    ASSERT_EQ(BarrierWidthsSeries(ch), 1) << ch.Z2;
    const double mu = ch.A1 * ch.A2 / (ch.A1 + ch.A2), R = ch.r0 * (std::cbrt(ch.A1) + std::cbrt(ch.A2));
    const double width = 2 * c.P * 38809 / (mu * 938 * R * R);
    EXPECT_NEAR(gDecayWidths[c.l] / width, 1.0, 1e-6) << ch.Z1 << "+" << ch.Z2 << " Q=" << ch.Q << " l=" << c.l;
  }
}

TEST(WidthHalfLife, IsHbarLn2OverTheWidth) {
  const double hbar = 6.582119569e-22;  // MeV s, CODATA 2018
  for (double width : {1e-20, 3.5e-14, 2.0}) {
    EXPECT_NEAR(WidthHalfLife(width) * width / (hbar * std::log(2.0)), 1, 1e-12) << width;
  }
  EXPECT_EQ(WidthHalfLife(0), HUGE_VAL);
}

class ProtonEmission : public ::testing::Test {
 protected:
  void TearDown() override { *gOptions = ProgramOptions(); }

  // Decay data: Sp, S2p, Sp + barrier, S2p + barrier.
  static DecayData Data(double Sp, double SpB, double S2p, double S2pB) {
    DecayData d;
    d.fill(kAbsentValue);
    d[kDataSp] = Sp;
    d[kDataSpBarrier] = SpB;
    d[kDataS2p] = S2p;
    d[kDataS2pBarrier] = S2pB;
    return d;
  }

  const Celement lutetium_{71, 80, 71, true};  // 151Lu
};

TEST_F(ProtonEmission, DecidesByTheBarriersAndTheOptions) {
  const struct {
    int use;
    DecayData data;
    double expected;  // -1: a computed half-life
  } cases[] = {
      {0, Data(2, 5, 3, 8), kStableHalfLife},                  // bound against both
      {0, Data(-5, -1, -1, 5), kAbsentValue},                  // 1p above its barrier, 2p tunnels
      {0, Data(kAbsentValue, kAbsentValue, -1, 5), kAbsentValue},
      {2, Data(-1.2, 3, 3, 8), kStableHalfLife},               // only 2p counts
      {1, Data(-1.2, 3, 3, 8), -1},
  };
  for (const auto& c : cases) {
    gOptions->ProtonDecayUse = c.use;
    const double T = ProtonEmissionHalfLife(lutetium_, c.data);
    if (c.expected > 0 || c.expected == kAbsentValue) {
      EXPECT_EQ(T, c.expected) << c.use;
    } else {
      EXPECT_TRUE(T > 0 && T < kStableHalfLife) << T;
    }
  }
}

TEST_F(ProtonEmission, TakesTheOrbitalOfTheSettingOrTheShellModel) {
  gOptions->ProtonDecayL2p = 7;  // l = 6
  const double T = ProtonEmissionHalfLife(lutetium_, Data(3, 8, -5, 4));
  ASSERT_EQ(gDecayWidths.size(), 7u);
  EXPECT_DOUBLE_EQ(T, WidthHalfLife(gDecayWidths[6]));

  // 151Lu's 71st proton sits in h11/2: l = 5, and the widths run to l = 8.
  const double shell = ProtonEmissionHalfLife(lutetium_, Data(-1.241, 3, 3, 8));
  EXPECT_EQ(gDecayWidths.size(), 9u);
  EXPECT_DOUBLE_EQ(shell, WidthHalfLife(gDecayWidths[5]));
  gOptions->ProtonDecayL1p = 6;
  EXPECT_EQ(ProtonEmissionHalfLife(lutetium_, Data(-1.241, 3, 3, 8)), shell);
}

TEST_F(ProtonEmission, CapsTheHalfLifeAndRefusesWhatTheCodeRefuses) {
  gOptions->ProtonDecayL2p = 7;  // a proton pair with l = 6, deep under the barrier at 0.1 MeV
  EXPECT_EQ(ProtonEmissionHalfLife(Celement(82, 103, 82, true), Data(3, 8, -0.1, 5)), kStableHalfLife);
  EXPECT_LT(gDecayWidths[6], 1e-50);
  // 22Al, 8.2 keV unbound to a proton from 1d5/2, lives 1e32 s and more against it.
  gOptions->ProtonDecayL1p = 3;
  for (int code : {0, 1}) {
    gOptions->ProtonDecayCode = code;
    EXPECT_EQ(ProtonEmissionHalfLife(Celement(13, 9, 13, true), Data(-0.0082, 3, 5, 10)), kStableHalfLife) << code;
    EXPECT_GT(WidthHalfLife(gDecayWidths[2]), 1e32) << code;
  }
  ASSERT_GT(ProtonEmissionHalfLife(lutetium_, Data(-1.241, 3, 3, 8)), 0);
  gOptions->ProtonDecayRadius = 0;
  for (int code : {0, 1}) {
    gOptions->ProtonDecayCode = code;
    EXPECT_EQ(ProtonEmissionHalfLife(lutetium_, Data(-1.241, 3, 3, 8)), kAbsentValue) << code;
  }
}

// Every value a setting, a document or a caller may hand the models: each call
// ends, refusing what lies beyond its reach with the status that says why.
TEST(BarrierWidths, ChannelsFarBeyondANucleusEndWithTheirReason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  constexpr BarrierChannel kProton{150, 70, 1, 1, 8, 1.17, 1.2};
  const struct {
    const char* what;
    BarrierChannel channel;
    int first, second;  // statuses; 99: accepted or refused, whichever
  } cases[] = {
      {"orbital 2^31-1", {150, 70, 1, 1, INT_MAX, 1.17, 1.2}, kWidthsOrbitalTooHigh, kWidthsOrbitalTooHigh},
      {"orbital 9", {150, 70, 1, 1, 9, 1.17, 1.2}, kWidthsOrbitalTooHigh, kWidthsOrbitalTooHigh},
      {"orbital -1", {150, 70, 1, 1, -1, 1.17, 1.2}, -2, -2},
      {"radius 0", {150, 70, 1, 1, 8, 0, 1.2}, -1, -2},
      {"radius -1", {150, 70, 1, 1, 8, -1, 1.2}, -1, -2},
      {"radius nan", {150, 70, 1, 1, 8, nan, 1.2}, -1, -2},
      {"radius 1e300", {150, 70, 1, 1, 8, 1e300, 1.2}, 99, kWidthsBeyondBound},
      {"radius 2^31-1", {150, 70, 1, 1, 8, 2147483647.0, 1.2}, 99, kWidthsBeyondBound},
      {"radius inf", {150, 70, 1, 1, 8, inf, 1.2}, 99, kWidthsBeyondBound},
      {"radius 1e-300", {150, 70, 1, 1, 8, 1e-300, 1.2}, -1, 99},
      {"energy 1e300", {150, 70, 1, 1, 8, 1.17, 1e300}, 99, 99},
      {"energy 1e-300", {150, 70, 1, 1, 8, 1.17, 1e-300}, 99, 99},
      {"energy nan", {150, 70, 1, 1, 8, 1.17, nan}, -2, -2},
      {"cluster A 0", {150, 70, 0, 6, 0, 1.02, 20}, -2, -3},
      {"cluster Z 2^31-1", {150, 70, 12, 2147483647.0, 0, 1.02, 20}, 99, 99},
      {"cluster A -1", {150, 70, -1, 6, 0, 1.02, 20}, -2, -3},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(BarrierWidthsCF(kProton), 0);
    const std::vector<double> before = gDecayWidths;
    const int statuses[] = {BarrierWidthsCF(c.channel), BarrierWidthsSeries(c.channel)};
    const int expected[] = {c.first, c.second};
    for (int code = 0; code < 2; ++code) {
      if (expected[code] != 99) {
        EXPECT_EQ(statuses[code], expected[code]) << c.what << " code " << code;
      }
      if (!BarrierWidthsAccepted(code, statuses[code])) continue;
      EXPECT_LE(gDecayWidths.size(), std::size_t(kMostWidthOrbital + 1)) << c.what;
      for (double width : gDecayWidths) EXPECT_FALSE(std::isnan(width)) << c.what << " code " << code;
    }
  }
}

TEST_F(ProtonEmission, SettingsNoControlGivesEndWithTheHalfLifeAbsentOrAValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const DecayData oneProton = Data(-1.241, 3, 3, 8), twoProtons = Data(3, 8, -1.5, 4);
  for (int code : {0, 1}) {
    gOptions->ProtonDecayCode = code;
    for (int orbital : {INT_MAX, 10, INT_MIN, -1}) {
      *gOptions = ProgramOptions();
      gOptions->ProtonDecayCode = code;
      gOptions->ProtonDecayL1p = gOptions->ProtonDecayL2p = orbital;
      EXPECT_EQ(ProtonEmissionHalfLife(lutetium_, oneProton), kAbsentValue) << orbital;
      EXPECT_EQ(ProtonEmissionHalfLife(lutetium_, twoProtons), kAbsentValue) << orbital;
    }
    *gOptions = ProgramOptions();
    gOptions->ProtonDecayCode = code;
    for (double radius : {1e300, 2147483647.0, 0.0, -1.0, nan}) {
      gOptions->ProtonDecayRadius = radius;
      for (const DecayData& data : {oneProton, twoProtons}) {
        const double T = ProtonEmissionHalfLife(lutetium_, data);
        EXPECT_TRUE(T == kAbsentValue || (T > 0 && T <= kStableHalfLife)) << radius << " " << T;
      }
    }
    // The cluster calculator: 12C from 114Ba.
    for (double radius : {1e300, 2147483647.0, 0.0, -1.0, nan}) {
      gOptions->ClusterEmissionCode = code;
      const double logT = ClusterLogHalfLife(Celement(6, 6), Celement(50, 52), 19.0, radius);
      EXPECT_FALSE(std::isnan(logT)) << radius;
    }
  }
}

// F_l(eta, x) from its power series (Abramowitz-Stegun 14.1.3-14.1.7).
double RegularCoulombBySeries(int l, double eta, double x) {
  double C = std::sqrt(2 * std::numbers::pi * eta / std::expm1(2 * std::numbers::pi * eta));
  for (int s = 1; s <= l; ++s) C *= std::sqrt(s * s + eta * eta) / (s * (2 * s + 1.0));
  double before = 0, term = 1, sum = 1;
  for (int k = l + 2; k < 5000; ++k) {
    const double next = (2 * eta * x * term - x * x * before) / ((k + l) * (k - l - 1.0));
    sum += next;
    before = term;
    term = next;
    if (k > 2 * eta * x && std::fabs(term) < 1e-17 * std::fabs(sum)) break;
  }
  return C * std::pow(x, l + 1) * sum;
}

// rho / G_l^2 under the barrier, G_l = F_l(rho) times the integral of 1/F_l^2
// from rho outward (the Wronskian F'G - FG' = 1), by Simpson's rule until F
// has grown a millionfold; F_l^2 and the rest of the integral are below 1e-10
// of it.
double PenetrabilityByWronskian(int l, double eta, double rho) {
  const double F0 = RegularCoulombBySeries(l, eta, rho);
  const double kappa = std::sqrt(2 * eta / rho - 1 + l * (l + 1.0) / (rho * rho));
  const double h = 0.02 / kappa;
  const auto inverseSquare = [&](double x) { return std::pow(F0 / RegularCoulombBySeries(l, eta, x), 2); };
  double integral = 0, x = rho;
  for (double left = 1; left > 1e-12; x += 2 * h) {
    const double middle = inverseSquare(x + h), right = inverseSquare(x + 2 * h);
    integral += h / 3 * (left + 4 * middle + right);
    left = right;
  }
  const double G = integral / F0;
  return rho / (G * G);
}

TEST(BarrierWidths, FirstCodeTakesThePenetrabilityOfExactCoulombFunctions) {
  const struct {
    BarrierChannel channel;
    int l;
  } cases[] = {
      {{140, 58, 4, 2, 0, 1.2, 1.901}, 0},      // 144Nd alpha: P near 4e-44
      {{206, 80, 28, 12, 0, 1.02, 74.11}, 0},   // 234U -> 28Mg
      {{208, 82, 4, 2, 3, 1.2, 8.954}, 3},      // 212Po alpha, l = 3
      {{146, 68, 1, 1, 5, 1.17, 1.059}, 5},     // 147Tm proton, h11/2
  };
  for (const auto& c : cases) {
    const BarrierChannel& ch = c.channel;
    ASSERT_EQ(BarrierWidthsCF(ch), 0) << ch.Z1;
    const double mu = ch.A1 * ch.A2 / (ch.A1 + ch.A2), R = ch.r0 * (std::cbrt(ch.A1) + std::cbrt(ch.A2));
    const double muc2 = mu * 938.905;
    const double eta = ch.Z1 * ch.Z2 * 1.439976 / (197.3286 * std::sqrt(2 * ch.Q / muc2));
    const double rho = std::sqrt(2 * muc2 * ch.Q) / 197.3286 * R;
    const double P = gDecayWidths[c.l] / (2 * 58213.5 / (mu * 938 * R * R));
    EXPECT_NEAR(P / PenetrabilityByWronskian(c.l, eta, rho), 1.0, 1e-6) << ch.Z1 << " P=" << P;
  }
}

TEST(BarrierWidths, WidthsBelowTheDoublesAreZero) {
  // 12C on 200Hg at 0.15 MeV, an alpha on 150Er at 0.05 MeV (penetrability
  // near exp(-2 pi 195)).
  for (const BarrierChannel& channel : {BarrierChannel{200, 80, 12, 6, 2, 1.02, 0.15}, {150, 68, 4, 2, 2, 1.2, 0.05}})
    for (auto code : {BarrierWidthsCF, BarrierWidthsSeries}) {
      ASSERT_GE(code(channel), 0);
      EXPECT_EQ(gDecayWidths, std::vector<double>(3, 0.0)) << channel.Z2;
    }
}

}  // namespace
}  // namespace zefa
