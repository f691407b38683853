// Nucleon pick-up channels of 48Ca at 140 MeV/u on 9Be: kinematics and
// probabilities by hand, the tables, both cross-section modes and the CSEV file.

#include "tools/reactioncalc/pickup_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "testing/temp_folder.h"

namespace zefa {
namespace {

// 48Ca as Z and N, the energy in MeV/u, then 9Be as Z and N. The expected values below are worked
// out for this system.
constexpr PickupSystem kCa48OnBe9{20, 28, 140.0, 4, 5};

// The channel has to be in the table. For the repeated -1, -1 entry the first one is returned. The
// reference points into the table, which must stay alive and unchanged while it is used.
const PickupChannel& ChannelOf(const std::vector<PickupChannel>& table, int dN, int dZ) {
  const auto it = std::find_if(table.begin(), table.end(),
                               [&](const PickupChannel& c) { return c.dN == dN && c.dZ == dZ; });
  EXPECT_NE(it, table.end()) << dN << ", " << dZ;
  return *it;
}

TEST(PickupChannelsTest, PassageByHand) {
  EXPECT_NEAR(PickupNuclearRadius(48), 4.1120, 5e-5);
  EXPECT_NEAR(PickupNuclearRadius(9), 2.2871, 5e-5);
  const PickupPassage p = CalculatePickupPassage(kCa48OnBe9, 1e20);
  // From 140 MeV/u and a mass unit of about 931.5 MeV, gamma is about 1.1503, and sqrt(1 - 1 /
  // gamma^2) gives 0.4942.
  EXPECT_NEAR(p.beta, 0.49421, 5e-6);
  EXPECT_NEAR(p.time, 4.3190e-21, 5e-25);
  // The mean number of transfers is the rate times the passage time, 1e20 * 4.3190e-21 = 0.4319,
  // and the chance of no transfer is exp(-0.4319) = 0.6493.
  EXPECT_NEAR(p.meanTransfers, 0.4319, 5e-5);
  EXPECT_NEAR(p.noTransfer, 0.6493, 5e-5);
}

TEST(PickupChannelsTest, TablesHoldEveryChannelOnce) {
  EXPECT_EQ(MakePickupTable(kPickupProtons).size(), 105u);
  EXPECT_EQ(MakePickupTable(kPickupNeutrons).size(), 105u);
  const auto both = MakePickupTable(kPickupProtonsAndNeutrons);
  // Both single tables together, 2 * 105. Of these, 50 are placeholders, which leaves 160
  // different channels.
  ASSERT_EQ(both.size(), 210u);
  std::set<std::pair<int, int>> seen;
  int placeholders = 0;
  for (const PickupChannel& c : both) {
    // Placeholders repeat the pair -1, -1, so they are counted apart; in the set they would be
    // reported as duplicates.
    if (c.dN == -1 && c.dZ == -1) {
      ++placeholders;
      continue;
    }
    EXPECT_TRUE(seen.insert({c.dN, c.dZ}).second) << c.dN << ", " << c.dZ;
  }
  EXPECT_EQ(placeholders, 50);
  for (int dN = 1; dN <= 5; ++dN)
    for (int dZ = 1; dZ <= 5; ++dZ) EXPECT_TRUE(seen.count({dN, dZ})) << dN << ", " << dZ;
}

TEST(PickupChannelsTest, ProbabilitiesByHand) {
  auto table = MakePickupTable(kPickupProtonsAndNeutrons);
  CalculatePickupChannels(table, kCa48OnBe9, ProgramOptions{}, 100, nullptr);
  // The mean number of transfers and the chance of none, with more digits than in the passage test
  // because the products below are compared to 1e-5 of their value.
  const double x = 0.431899, p0 = 0.649275;
  struct Case {
    int dN, dZ;
    double abrasion, pickup, poisson;
  };
  // Each side is a draw without replacement. For two neutrons picked from 9Be: 5 over 2, divided
  // by 9 over 2, is 10 / 36; for two protons abraded from 48Ca: 20 over 2, divided by 48 over 2,
  // is 190 / 1128. The Poisson factor counts picked nucleons alone, so abrading a neutron leaves
  // it at x * P0.
  const Case cases[] = {
      {0, 1, 1, 4.0 / 9, x * p0},                 // one proton of 4 among 9 nucleons
      {0, 2, 1, 6.0 / 36, 0.060557},              // x^2 P0 / 2
      {1, 1, 1, 20.0 / 36, 0.060557},             // one of each
      {-1, 1, 28.0 / 48, 4.0 / 9, x * p0},        // a neutron of the beam abraded
      {2, -2, 190.0 / 1128, 10.0 / 36, 0.060557}, // two protons abraded, two neutrons picked
      {0, 5, 1, 0, x * x * x * x * x * p0 / 120},  // more protons than 9Be has
      {-1, -1, 0, 0, p0},                         // placeholder
  };
  for (const Case& c : cases) {
    const PickupChannel& e = ChannelOf(table, c.dN, c.dZ);
    EXPECT_NEAR(e.AbrasionProbability, c.abrasion, 1e-9) << c.dN << ", " << c.dZ;
    EXPECT_NEAR(e.PickupProbability, c.pickup, 1e-9) << c.dN << ", " << c.dZ;
    EXPECT_NEAR(e.PoissonProbability, c.poisson, 1e-5 * c.poisson) << c.dN << ", " << c.dZ;
    // The weight is the product of the three probabilities, so a zero in one of them removes the
    // channel. A placeholder keeps P0 as its Poisson factor but has weight 0.
    EXPECT_NEAR(e.Weight, c.abrasion * c.pickup * e.PoissonProbability, 1e-15);
    if (c.pickup == 0) {
      EXPECT_EQ(e.CrossSection, 0);
    }
  }
  // One picked proton: 7 MeV, width 7 x 0.64; the abraded neutron adds 11 MeV, width 11 x 0.64.
  const PickupChannel& one = ChannelOf(table, 0, 1);
  EXPECT_NEAR(one.ExcitationLow, 7 - 1.178 * 4.48, 1e-9);
  EXPECT_NEAR(one.ExcitationHigh, 7 + 1.178 * 4.48, 1e-9);
  // The mean energies add, 7 + 11 = 18, while the widths add in quadrature: sqrt(4.48^2 + 7.04^2)
  // = 8.34, which puts the upper end near 27.83 MeV.
  EXPECT_NEAR(ChannelOf(table, -1, 1).ExcitationHigh, 18 + 1.178 * std::hypot(4.48, 7.04), 1e-9);
}

TEST(PickupChannelsTest, ManualModeSharesTheManualCrossSectionByWeight) {
  for (int mode : {kPickupProtons, kPickupNeutrons, kPickupProtonsAndNeutrons}) {
    auto table = MakePickupTable(mode);
    // Starts with the opposite of the expected answer, so the test also shows that the call writes
    // the flag.
    bool unweighted = true;
    const InitialSetStatistics s = CalculatePickupChannels(table, kCa48OnBe9, ProgramOptions{}, 250, nullptr,
                                                           &unweighted);
    EXPECT_FALSE(unweighted);
    double sum = 0, weights = 0, meanZ = 0;
    int count = 0, smallestZ = 200;
    // The divisor must be complete before any share can be checked, hence a loop of its own.
    for (const PickupChannel& c : table) weights += c.Weight;
    for (const PickupChannel& c : table) {
      EXPECT_NEAR(c.CrossSection, 250 * c.Weight / weights, 1e-12);
      // The statistics cover channels with a positive cross section; placeholders and impossible
      // pick-ups count neither in the number nor in the smallest Z.
      if (c.CrossSection <= 0) continue;
      ++count;
      sum += c.CrossSection;
      meanZ += (20 + c.dZ) * c.CrossSection;
      smallestZ = std::min(smallestZ, 20 + c.dZ);
    }
    EXPECT_NEAR(sum, 250, 1e-9) << mode;
    EXPECT_EQ(s.count, count) << mode;
    EXPECT_NEAR(s.crossSectionSum, 250, 1e-9) << mode;
    EXPECT_NEAR(s.meanZ, meanZ / sum, 1e-9) << mode;
    EXPECT_EQ(s.smallestZ, smallestZ) << mode;
  }
}

TEST(PickupChannelsTest, NoTransferRateLeavesEveryCrossSectionAtZero) {
  ProgramOptions options;
  // With a rate of 0 the mean number of transfers is 0, so one or more transfers have probability
  // 0 and every weight vanishes. There is then nothing to divide the manual cross section by,
  // which the flag reports.
  options.ProtonPickupLambda = 0;
  auto table = MakePickupTable(kPickupProtons);
  bool unweighted = false;
  const InitialSetStatistics s = CalculatePickupChannels(table, kCa48OnBe9, options, 100, nullptr, &unweighted);
  EXPECT_TRUE(unweighted);
  EXPECT_EQ(s.count, 0);
  // With no channel counted, the smallest N and Z keep their starting value of 200.
  EXPECT_EQ(s.smallestN, 200);
  EXPECT_EQ(s.smallestZ, 200);
  for (const PickupChannel& c : table) EXPECT_EQ(c.CrossSection, 0);
}

TEST(PickupChannelsTest, GeometricalModeTakesTheSmallerSide) {
  ProgramOptions options;
  options.ProtonPickupCS = kPickupGeometrical;
  // The first function takes the mass left of the beam after abrasion, the second the mass left of
  // the target after pick-up. Their simple forms let the results be read as masses.
  const PickupGeometry geometry{[](int A) { return A / 10.0; }, [](int A) { return 1.0 * A; }};
  auto table = MakePickupTable(kPickupProtons);
  bool unweighted = true;
  CalculatePickupChannels(table, kCa48OnBe9, options, 100, &geometry, &unweighted);
  EXPECT_FALSE(unweighted);
  // One nucleon taken from 9Be leaves 8, so the pick-up side gives 8. The manual value of 100 does
  // not enter in this mode.
  EXPECT_NEAR(ChannelOf(table, 0, 1).CrossSection, 8, 1e-12);    // no abrasion: the pick-up side
  // Three neutrons abraded from 48Ca leave 45 and give 4.5; two protons picked from 9Be leave 7
  // and give 7. The smaller is taken.
  EXPECT_NEAR(ChannelOf(table, -3, 2).CrossSection, 4.5, 1e-12);  // abrasion side of A 45
  // 9Be has four protons, so picking five is impossible and gives 0 even though the geometry would
  // give a value.
  EXPECT_EQ(ChannelOf(table, 0, 5).CrossSection, 0);
}

TEST(PickupChannelsTest, CsevFileAndItsStatistics) {
  ProgramOptions options;
  options.ProtonPickupCS = kPickupGeometrical;
  options.ProtonPickupWidth = 1;  // lower window ends below 0
  const PickupGeometry geometry{[](int A) { return A / 10.0; }, [](int A) { return 1.0 * A; }};
  auto table = MakePickupTable(kPickupProtons);
  const InitialSetStatistics s = CalculatePickupChannels(table, kCa48OnBe9, options, 100, &geometry);
  const std::string text = PickupCsevText(table, kCa48OnBe9, "48Ca", "Be", options, 100);
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "! 48Ca(140.0 MeV/u) + Be -> pickup");
  std::getline(in, line);
  EXPECT_EQ(line, "! E_abrasion=11.0, E_pickup=7.0,  E_start=10.0, Width=1.000, lambda=1.0e+20, CS=1e+02");
  std::getline(in, line);
  EXPECT_EQ(line, "! Z\tN\tCS\tdCS\tShape\tExLow\tExHigh");
  std::getline(in, line);
  // Ten abraded neutrons leave A 38 and so 3.8 mb. The width is 35.48 MeV, and 117 -+ 1.178 *
  // 35.48 gives the two limits.
  EXPECT_EQ(line, "21\t18\t3.8\t0\tR0\t75.202\t158.798");  // 117 MeV, width sqrt(7^2 + 10 x 11^2)
  // For one picked proton the lower limit would be 7 - 1.178 * 7 = -1.246 and is written as 0; the
  // upper one is 15.246.
  EXPECT_NE(text.find("21\t28\t8\t0\tR0\t0.000\t15.246\n"), std::string::npos);

  testing::TempFolder folder;
  std::string current = "no file";
  EXPECT_FALSE(WritePickupCsevFile(folder / "missing/p.csev", text, folder.Path(), current));
  // A failed write must leave the name of the current file as it was.
  EXPECT_EQ(current, "no file");
  ASSERT_TRUE(WritePickupCsevFile(folder / "p.csev", text, folder.Path(), current));
  EXPECT_EQ(current, "p.csev");
  InitialSetStatistics read;
  ASSERT_TRUE(ReadCsevFile(folder / "p.csev", read));
  // The return value tells that the file could be read; a fault in its lines is reported apart, so
  // both are checked.
  EXPECT_TRUE(read.fault.empty()) << read.fault;
  EXPECT_EQ(read.count, s.count);
  EXPECT_NEAR(read.crossSectionSum, s.crossSectionSum, 1e-3 * s.crossSectionSum);
}

}  // namespace
}  // namespace zefa
