/*
 * Draws random two-body events, turns them into pairs of plotted quantities and checks them
 * against the kinematics tables, the acceptances and simple statistics. A MonteCarloFissionPlot
 * takes the kinematics, the settings and an optional centre-of-mass angular distribution;
 * NextEvent then returns the coordinates of the fragment and, on request, of its partner, with a
 * status that counts accepted products or names the reason for a loss. The random generator is
 * shared, so the tests seed it after constructing the plot when they need a repeatable sequence.
 */
#include "reactions/monte_carlo_fission_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matter/residual_energy.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/random.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// 12C on a 10 mg/cm2 gold target at 30 MeV/u, the carbon left with `excitation`.
ReactionCinematiqueDistribution CarbonOnGold(double excitation = 0) {
  const Compound gold(79, 10, kMgPerCm2);
  const Celement carbon(6, 6, 6);
  return ReactionCinematiqueDistribution(30, carbon, 0, gold, 0, carbon, excitation, gold.GetComponent(0), 0, false);
}

void ReseedFissionRuns(std::int32_t seed) {
  SeedRandom(seed);
}

FissionKinematicsMCSettings Settings(int kind) {
  FissionKinematicsMCSettings s;
  s.plotKind = kind;
  return s;
}

TEST(MonteCarloFissionPlot, PlotKindsAndTitles) {
  EXPECT_STREQ(MonteCarloQuantityTitle(0), "Vx [Lab-cm/ns]");
  EXPECT_STREQ(MonteCarloQuantityTitle(15), "Brho [T*m]");
  // The pair is the x quantity followed by the y quantity; for kind 4 these are energy and polar
  // angle.
  EXPECT_EQ(MonteCarloPlotKindQuantities(4), (std::array<int, 2>{7, 6}));
  EXPECT_EQ(MonteCarloPlotKindQuantities(15), (std::array<int, 2>{14, 13}));
}

TEST(MonteCarloFissionPlot, PartnerIsEmittedOppositeInAzimuthAtTheSameCmAngle) {
  FissionKinematicsMCSettings s = Settings(15);
  s.samplePartner = 1;
  s.applyAcceptances = 0;
  MonteCarloFissionPlot plot(CarbonOnGold(), s, 30, nullptr, false);
  ReseedFissionRuns(99);
  int both = 0;
  for (int i = 0; i < 2000; ++i) {
    double x1, y1, x2, y2;
    // 2 means that both products were accepted. The count after the loop makes sure that no event
    // was skipped here.
    if (plot.NextEvent(x1, y1, x2, y2) != 2) continue;
    ++both;
    EXPECT_EQ(x2, x1);
    // The remainder brings the opposite azimuth back into one turn: 200 degrees becomes 20.
    EXPECT_NEAR(std::fmod(y1 + 180.0, 360.0), y2, 1e-9);
  }
  EXPECT_EQ(both, 2000);
  EXPECT_EQ(plot.AcceptedPartners(), plot.AcceptedFragments());
}

TEST(MonteCarloFissionPlot, DefaultSettingsPassAlmostEveryEvent) {
  MonteCarloFissionPlot plot(CarbonOnGold(), FissionKinematicsMCSettings(), 30, nullptr, false);
  ReseedFissionRuns(7);
  constexpr int kEvents = 20000;
  int passed = 0;
  for (int i = 0; i < kEvents; ++i) {
    double x1, y1, x2, y2;
    const int n = plot.NextEvent(x1, y1, x2, y2);
    passed += n == 1;
    // Without a partner its coordinates hold the absent value, whether or not the fragment passed.
    EXPECT_EQ(x2, kAbsentValue);
    EXPECT_EQ(y2, kAbsentValue);
  }
  EXPECT_GE(passed, 0.99 * kEvents);
  EXPECT_EQ(plot.PositiveEvents(), passed);
}

TEST(MonteCarloFissionPlot, KindFourGivesEnergyAndPolarAngle) {
  FissionKinematicsMCSettings s = Settings(4);
  s.applyAcceptances = 0;
  MonteCarloFissionPlot plot(CarbonOnGold(), s, 30, nullptr, false);
  ReactionCinematiqueDistribution reference = CarbonOnGold();
  ReseedFissionRuns(5);
  for (int i = 0; i < 200; ++i) {
    double energy, angle, x2, y2;
    ASSERT_EQ(plot.NextEvent(energy, angle, x2, y2), 1);
    // The plotted angle is in mrad, the table takes degrees.
    const double labDeg = angle / 1000.0 * kRadToDegPrecise;
    if (labDeg > 170) continue;  // the energy table is flat near 180 degrees
    EXPECT_NEAR(reference.EnergyAtLabAngle(labDeg, 0, 0) / energy, 1.0, 2e-3) << labDeg;
  }
}

TEST(MonteCarloFissionPlot, BothMustPassRefusesEventsWithOneProductLost) {
  // Forward carbon (within 5 degrees in the centre of mass) passes 100 mrad
  // acceptances; the gold recoil near 90 degrees never does.
  distribution forward(0, 5, 50);
  for (int i = 0; i <= 50; ++i) forward.SetValue(i, 1);
  FissionKinematicsMCSettings s = Settings(4);
  s.horizontalAcceptance = s.verticalAcceptance = 100;
  s.horizontalJitter = s.verticalJitter = 0;
  s.samplePartner = 1;
  s.bothMustPass = 1;
  MonteCarloFissionPlot strict(CarbonOnGold(), s, 30, &forward, false);
  // Changing s here must not reach the first plot, which has to keep the strict setting it was
  // built with.
  s.bothMustPass = 0;
  MonteCarloFissionPlot lenient(CarbonOnGold(), s, 30, &forward, false);
  for (int i = 0; i < 100; ++i) {
    double x1, y1, x2, y2;
    EXPECT_EQ(strict.NextEvent(x1, y1, x2, y2), kMcPartnerMissing);
    // The fragment's coordinates are still delivered although the event is refused for its
    // partner.
    EXPECT_NE(x1, kAbsentValue);
    EXPECT_EQ(x2, kAbsentValue);
    EXPECT_EQ(lenient.NextEvent(x1, y1, x2, y2), 1);
  }
  // An accepted fragment is counted even when the event fails, so this count and that of the
  // positive events differ.
  EXPECT_EQ(strict.AcceptedFragments(), 100);
  EXPECT_EQ(strict.AcceptedPartners(), 0);
  EXPECT_EQ(strict.PositiveEvents(), 0);
}

// Collects four numbers per call whatever the status, so two runs can be compared position by
// position.
std::vector<double> Events(MonteCarloFissionPlot& plot, int count, std::int32_t seed) {
  ReseedFissionRuns(seed);
  std::vector<double> values;
  for (int i = 0; i < count; ++i) {
    double x1, y1, x2, y2;
    plot.NextEvent(x1, y1, x2, y2);
    values.insert(values.end(), {x1, y1, x2, y2});
  }
  return values;
}

TEST(MonteCarloFissionPlot, FixedSeedRepeatsTheEvents) {
  FissionKinematicsMCSettings s = Settings(5);
  s.sampleReactionPoint = 1;
  s.samplePartner = 1;
  s.beamEnergySpread = 0.2;
  MonteCarloFissionPlot plot(CarbonOnGold(2), s, 30, nullptr, false);
  // Both runs use the same plot object, so this also shows that nothing left in it by earlier
  // events changes later ones.
  EXPECT_EQ(Events(plot, 500, 31), Events(plot, 500, 31));
  EXPECT_NE(Events(plot, 500, 31), Events(plot, 500, 32));
}

TEST(MonteCarloFissionPlot, IsotropicEmissionIsFlatInCosine) {
  FissionKinematicsMCSettings s = Settings(15);
  s.applyAcceptances = 0;
  MonteCarloFissionPlot plot(CarbonOnGold(), s, 30, nullptr, false);
  ReseedFissionRuns(2024);
  constexpr int kEvents = 100000, kBins = 20;
  std::vector<int> counts(kBins, 0);
  for (int i = 0; i < kEvents; ++i) {
    double x1, y1, x2, y2;
    ASSERT_EQ(plot.NextEvent(x1, y1, x2, y2), 1);
    // Equal solid angles mean equal steps in the cosine, so each of the 20 bins expects 5000
    // events. A cosine of 0 falls in bin 10; exactly 1 would give 20 and is put in bin 19.
    const double c = std::cos(x1 * kDegToRadPrecise);
    ++counts[std::min(kBins - 1, static_cast<int>((c + 1) / 2 * kBins))];
  }
  const double expected = static_cast<double>(kEvents) / kBins;
  double chi2 = 0;
  for (int n : counts) chi2 += (n - expected) * (n - expected) / expected;
  // Chi-square with 19 degrees of freedom has mean 19 and variance 38, so five standard deviations
  // allow up to about 49.8.
  EXPECT_LT(chi2, (kBins - 1) + 5 * std::sqrt(2.0 * (kBins - 1)));
}

TEST(MonteCarloFissionPlot, AxisRanges) {
  for (int depth : {0, 1}) {
    SCOPED_TRACE(depth);
    FissionKinematicsMCSettings s = Settings(0);
    s.sampleReactionPoint = depth;
    s.beamEnergySpread = 0.3;
    MonteCarloFissionPlot plot(CarbonOnGold(), s, 30, nullptr, false);
    EXPECT_EQ(plot.yMin, -plot.yMax);  // kind 0: y is "Vx [Lab-cm/ns]"
    EXPECT_GT(plot.yMax, 0);
    double lo, hi;
    plot.QuantityRange(7, lo, hi);
    ReactionCinematiqueDistribution k = CarbonOnGold();
    // Three standard deviations of the energy spread. The extra 0.1 counts only when the reaction
    // point is not sampled: about 0.95 without depth and 0.9 with it.
    const double margin = 3 * std::hypot(0.3, depth ? 0.0 : 0.1);
    EXPECT_GE(lo, 1e-5);
    EXPECT_LT(lo, hi);
    EXPECT_LE(hi, 1.05 * k.fragEnergies->MaxValue() + margin);
  }
}

TEST(MonteCarloFissionPlot, ExcitationDrawsLeaveTheStoredExcitationsAlone) {
  const double saved = gOptions->FisEXsigma;
  gOptions->FisEXsigma = 1.0;
  MonteCarloFissionPlot plot(CarbonOnGold(5), Settings(4), 30, nullptr, false);
  ReseedFissionRuns(3);
  std::vector<double> drawn;
  for (int i = 0; i < 20; ++i) {
    double x1, y1, x2, y2;
    plot.NextEvent(x1, y1, x2, y2);
    // The draws may change the ejectile but not the setting; otherwise the next draw would start
    // from the last one and the excitation would wander.
    EXPECT_EQ(plot.Settings().fragmentExcitation, 5.0);
    EXPECT_EQ(plot.Settings().partnerExcitation, 0.0);
    drawn.push_back(plot.Kinematics().ejectile.GetExcitation());
    // A product left with zero excitation stays at zero in spite of the spread.
    EXPECT_EQ(plot.Kinematics().residue.GetExcitation(), 0.0);
  }
  gOptions->FisEXsigma = saved;
  EXPECT_NE(drawn.front(), drawn.back());
}

TEST(MonteCarloFissionPlot, ReactionPointInTheTarget) {
  FissionKinematicsMCSettings s = Settings(4);
  s.sampleReactionPoint = 1;
  s.targetResolution = 0;
  // Carbon scattered backwards does not leave through the exit (-11).
  MonteCarloFissionPlot isotropic(CarbonOnGold(), s, 30, nullptr, false);
  ReseedFissionRuns(17);
  int backward = 0;
  for (int i = 0; i < 1000; ++i) {
    double energy, angle;
    backward += isotropic.SampleProduct(energy, angle, false) == kMcBackward;
  }
  EXPECT_GT(backward, 100);

  // Forward carbon leaves the target slower than it was made: beam and carbon
  // together cross about one target thickness, longer at the larger angles.
  distribution forward(0, 30, 30);
  for (int i = 0; i <= 30; ++i) forward.SetValue(i, 1);
  MonteCarloFissionPlot thick(CarbonOnGold(), s, 30, &forward, false);
  // The second plot differs only in the reaction point, so the difference of the mean energies is
  // the energy lost in the target.
  s.sampleReactionPoint = 0;
  MonteCarloFissionPlot thin(CarbonOnGold(), s, 30, &forward, false);
  auto meanEnergy = [](MonteCarloFissionPlot& plot) {
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
      double energy, angle;
      // The mean divides by the full count, so every draw has to succeed.
      EXPECT_EQ(plot.SampleProduct(energy, angle, false), 1);
      sum += energy;
    }
    return sum / 2000;
  };
  const double made = meanEnergy(thin), left = meanEnergy(thick);
  EXPECT_LT(left, made);
  // Energy lost by the beam carbon in one full target thickness. Slanted paths make the measured
  // loss larger, but even at 30 degrees the path grows only by 1 / cos 30, about 1.15, which stays
  // below the limit of 1.2.
  const double loss = 30 - ResidualEnergy(Celement(6, 6, 6), 30, Compound(79, 10, kMgPerCm2), 10);
  EXPECT_GT(made - left, loss);
  EXPECT_LT(made - left, 1.2 * loss);
}

TEST(MonteCarloFissionPlot, RigidityWindow) {
  // Window of 1 % around the rigidity of forward carbon: the slow backward carbon is lost.
  FissionKinematicsMCSettings s = Settings(15);
  ReactionCinematiqueDistribution k = CarbonOnGold();
  // Uses the energy at centre-of-mass angle 0 and the fully stripped charge 6, so the window sits
  // on the fastest carbon.
  s.rigidityCentre = BrhoFromEnergy(k.fragEnergies->GetValue(0), Celement(6, 6).GetNuclearMass(), 6);
  s.rigidityWindow = 1;
  s.targetResolution = 0;
  MonteCarloFissionPlot plot(k, s, 30, nullptr, false);
  ReseedFissionRuns(8);
  int passed = 0;
  for (int i = 0; i < 2000; ++i) {
    double theta, phi, x2, y2;
    if (plot.NextEvent(theta, phi, x2, y2) == 1) {
      ++passed;
      EXPECT_LT(theta, 90);
    }
  }
  // Some events must pass and some must be lost; a window that did nothing or stopped everything
  // would fail one of these checks.
  EXPECT_GT(passed, 0);
  EXPECT_LT(passed, 2000);
}

}  // namespace
}  // namespace zefa
