/*
 * Runs the Monte Carlo transport of projectile and fragment through target and catcher and checks
 * it against hand values. StartRay and Drift are tried one at a time; TransportEvent follows a
 * whole event and returns a code, 1 for a drawn point or the reason of the loss, and
 * ComputeEfficiencies then works on the sums the run has gathered. The runs share the global
 * options and the global random generator, so the fixture saves the options and seeds the
 * generator before each test.
 */
#include "tools/setup/isol_catcher_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/tests/default_experiment_suite.h"
#include "foundation/random.h"
#include "matter/residual_energy.h"
#include "settings/program_options.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::DefaultExperimentSuite;
using testing::TempFolder;

// The runs ask the production models, which work on the program's objects.
class IsolCatcherRunTest : public DefaultExperimentSuite {
 protected:
  void SetUp() override {
    // The options are a global shared with other tests, so TearDown writes this copy back.
    savedOptions_ = *gOptions;
    // The loss cases ask that a code turns up within 100 events; a fixed seed makes that outcome
    // the same on each run.
    Seed(4711);
  }
  void TearDown() override { *gOptions = savedOptions_; }

  static void Seed(int seed) {
    SeedRandom(seed);
  }
  // The set-up with an excitation function from the file text (energy, mb rows).
  o_isol_catcher WithExcitation(const char* text) {
    o_isol_catcher settings;
    settings.crossSectionSource = 1;
    settings.SetExcitationFileName(folder_.Write("f.zexf", text));
    EXPECT_EQ(settings.LoadExcitationFunction(), 1);
    return settings;
  }
  o_isol_catcher Flat10mb() { return WithExcitation("0.1 10\n100 10\n"); }
  static void NoEmittance(o_isol_catcher& settings) {
    for (int i = 0; i < 6; ++i) settings.emittance[i] = 0;
  }
  // Codes of `events` events.
  static std::map<int, int> Codes(MonteCarloIsolPlot& run, int events) {
    std::map<int, int> codes;
    for (int i = 0; i < events; ++i) {
      double x = 0, y = 0;
      // operator[] starts an unseen code at 0, so the map holds just the codes that occurred.
      ++codes[run.TransportEvent(x, y)];
    }
    return codes;
  }

  TempFolder folder_;
  ProgramOptions savedOptions_;
};

TEST_F(IsolCatcherRunTest, ZeroEmittanceStartsOnTheAxisAtTheNominalEnergy) {
  o_isol_catcher settings = Flat10mb();
  NoEmittance(settings);
  MonteCarloIsolPlot run(settings);
  for (int i = 0; i < 3; ++i) {
    run.StartRay();
    EXPECT_DOUBLE_EQ(run.energy, 35);
    EXPECT_EQ(run.Position().GetX(), 0);
    EXPECT_EQ(run.Position().GetY(), 0);
    EXPECT_EQ(run.velocity.GetX(), 0);
    EXPECT_EQ(run.velocity.GetY(), 0);
  }
}

TEST_F(IsolCatcherRunTest, DriftNeedsAnAxialVelocity) {
  o_isol_catcher settings = Flat10mb();
  NoEmittance(settings);
  MonteCarloIsolPlot run(settings);
  run.StartRay();
  // The axial velocity is tiny but not zero, so this checks a threshold and not merely a guard
  // against division by zero.
  run.velocity.Set(0.01, 0, 1e-11);
  EXPECT_EQ(run.Drift(10), -1);
  run.velocity.Set(0.01, 0, 0.1);  // m/ns
  // 0.1 m/ns is 100 mm/ns, so 20 mm take 0.2 ns; in that time 0.01 m/ns sideways moves the ray by
  // 2 mm.
  ASSERT_EQ(run.Drift(20), 1);
  EXPECT_NEAR(run.time, 0.2, 1e-12);  // ns
  EXPECT_NEAR(run.Position().GetX(), 2, 1e-12);
  EXPECT_NEAR(run.Position().GetZ(), 20, 1e-12);
}

TEST_F(IsolCatcherRunTest, NoEventGivesZeroEfficienciesAndRate) {
  MonteCarloIsolPlot run(Flat10mb());
  // With no event the sums are 0; a plain ratio would be 0/0, and the resulting NaN would fail the
  // comparisons with 0.
  run.ComputeEfficiencies();
  EXPECT_EQ(run.Efficiency(), 0);
  EXPECT_EQ(run.Survived(), 0);
  EXPECT_EQ(run.EventRate(), 0);
}

TEST_F(IsolCatcherRunTest, GeometryAndRangesFollowTheSettings) {
  o_isol_catcher settings = Flat10mb();
  settings.layerUsed[4] = 1;
  settings.layers[4] = Compound(6, 0.5, kMillimetre);
  settings.plot = 1;
  MonteCarloIsolPlot run(settings);
  // The 0.5 mm layer lies between target and catcher and pushes the catcher back from 52 to 52.5
  // mm; a 10 mm catcher then ends at 62.5.
  EXPECT_DOUBLE_EQ(run.CatcherStart(), 20 + 30 + 2 + 0.5);
  EXPECT_DOUBLE_EQ(run.TotalLength(), 62.5);
  EXPECT_DOUBLE_EQ(run.XMin(), -0.01);
  EXPECT_DOUBLE_EQ(run.XMax(), 64.5);
  // The diagonal from the axis at z = 0 to the catcher's end at radius 30, plus 1: about 70.3 mm.
  EXPECT_NEAR(run.YMax(), std::hypot(62.5, 30) + 1, 1e-12);
  EXPECT_EQ(IsolPlotPair(4), (std::array<int, 2>{3, 4}));
}

TEST_F(IsolCatcherRunTest, EventRateIsIntensityTimesCrossSectionTimesTargetAtoms) {
  o_isol_catcher settings = Flat10mb();
  NoEmittance(settings);
  MonteCarloIsolPlot run(settings);
  const std::optional<distribution2> table = run.ReactionEnergyTable(35);
  ASSERT_TRUE(table.has_value());
  // One millibarn is 1e-27 cm2, so atoms per millibarn times 1e27 are atoms per cm2.
  const double atoms = settings.target.AtomsPerMillibarn() * 1e27;  // per cm2
  EXPECT_NEAR(atoms, 2.47e22, 0.02e22);
  // 6.2e9 projectiles per second times 10 mb (1e-26 cm2) times 2.47e22 atoms per cm2 give about
  // 1.53e6, within the 2 % allowed.
  EXPECT_NEAR(run.EventRate(), 1.54e6, 0.02 * 1.54e6);

  // Depths R(E) - R(E_r) of the drawn energies fill each tenth of the target alike
  // (the reaction losses of a 2 mm target are small).
  distribution2 inverse = *table;
  const double thickness = settings.target.GetThickness(kMgPerCm2Effective);
  const double entrance = SignedRange(settings.projectile, 35, settings.target);
  std::array<int, 10> tenths{};
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    // The table is read as an inverse cumulative curve: a uniform random number goes in, a
    // reaction energy comes out. The range lost since the entrance is the depth of the reaction.
    const double depth = entrance - SignedRange(settings.projectile, inverse.Interpolate(Random(), 3, false),
                                                settings.target);
    // The clamp keeps a depth that rounding puts just outside the target in the first or last bin,
    // where it would otherwise index past the array.
    ++tenths[std::clamp(static_cast<int>(10 * depth / thickness), 0, 9)];
  }
  for (int count : tenths) {
    // About 10000 draws are expected in each bin with a spread near 95, so the limits of 9500 and
    // 10500 lie some five standard deviations away.
    EXPECT_GT(count, 0.095 * kDraws);
    EXPECT_LT(count, 0.105 * kDraws);
  }
}

TEST_F(IsolCatcherRunTest, ProjectileStoppingInAThickTargetHasNoEfficiency) {
  o_isol_catcher settings;
  settings.place = 2;
  settings.target = Compound(4, 20, kMillimetre);  // far beyond the range of 35 MeV/u 7Li
  MonteCarloIsolPlot run(settings);
  const std::map<int, int> codes = Codes(run, 20);
  // at() throws if code 1 never came up, so a run that loses all its events can't pass by default.
  EXPECT_EQ(codes.at(1), 20);
  run.ComputeEfficiencies();
  EXPECT_EQ(run.Efficiency(), 0);
  EXPECT_EQ(run.Stopped() + run.Reacted(), 20);
  // Without a cross section to weigh them, the events each add the full beam intensity to the sum.
  EXPECT_DOUBLE_EQ(run.SummedRate(), 20 * settings.projectile.GetIntensity(kPps));
}

// One loss code with the name it gets in the test listing.
struct IsolCodeCase {
  const char* name;
  int code;
};

class IsolEventCodes : public IsolCatcherRunTest, public ::testing::WithParamInterface<IsolCodeCase> {
 protected:
  // A small set-up that loses its events with the code.
  o_isol_catcher SetUpFor(int code) {
    // Production only below 0.5 MeV/u: reactions at the end of the projectile's range.
    o_isol_catcher settings = WithExcitation("0.1 1000\n0.5 1000\n0.6 0\n100 0\n");
    settings.target = Compound(4, 20, kMillimetre);
    switch (code) {
      case kIsolOutside:
        // A target radius in millionths of a millimetre is far smaller than the beam spot, so
        // nearly every ray misses.
        settings.targetRadius = 1e-6;
        break;
      case kIsolLostBeforeTarget:
        settings.layerUsed[0] = 1;
        settings.layers[0] = Compound(6, 3000, kMgPerCm2Effective);
        break;
      case kIsolLostBeforeDepth:
        settings.place = 0;
        break;
      case kIsolNoReactionEnergy:
        settings.SetExcitationFileName(std::nullopt);
        break;
      case kIsolFragmentWithoutEnergy:
        settings.fragment = Celement(1, 0, 1);  // a proton's momentum spread exceeds its momentum
        break;
      case kIsolOutsideCatcher:
        settings.place = 2;
        // The target is thin enough to let the particles out, and the tiny entrance radius makes
        // them miss the catcher.
        settings.target = Compound(4, 0.01, kMillimetre);
        settings.catcherRadius1 = 1e-6;
        break;
    }
    return settings;
  }
};

TEST_P(IsolEventCodes, SmallSetUpReachesTheCode) {
  MonteCarloIsolPlot run(SetUpFor(GetParam().code));
  // Only the presence of the code counts: operator[] gives 0 for a code that never occurred, and
  // the check then fails.
  EXPECT_GT(Codes(run, 100)[GetParam().code], 0);
}

INSTANTIATE_TEST_SUITE_P(Losses, IsolEventCodes,
                         ::testing::Values(IsolCodeCase{"OutsideTarget", kIsolOutside},
                                           IsolCodeCase{"LostBeforeTarget", kIsolLostBeforeTarget},
                                           IsolCodeCase{"LostBeforeDepth", kIsolLostBeforeDepth},
                                           IsolCodeCase{"NoReactionEnergy", kIsolNoReactionEnergy},
                                           IsolCodeCase{"FragmentWithoutEnergy", kIsolFragmentWithoutEnergy},
                                           IsolCodeCase{"OutsideCatcher", kIsolOutsideCatcher}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IsolCatcherRunTest, FixedSeedRepeatsThePoints) {
  o_isol_catcher settings = Flat10mb();
  settings.place = 0;  // the reaction places in a thin target keep the case quick
  settings.target = Compound(4, 0.1, kMillimetre);
  auto points = [&] {
    // Seeding inside the lambda and building a new run each time keep both passes free of state
    // left by the other.
    Seed(99);
    MonteCarloIsolPlot run(settings);
    std::vector<std::array<double, 3>> out;
    for (int i = 0; i < 300; ++i) {
      double x = 0, y = 0;
      const int code = run.TransportEvent(x, y);
      out.push_back({static_cast<double>(code), x, y});
    }
    return out;
  };
  const auto first = points();
  EXPECT_EQ(first, points());
  int drawn = 0;
  // Adds 1 for each event with code 1. More than half must be drawn points, or the comparison
  // would say little beyond repeated losses.
  for (const auto& point : first) drawn += point[0] == 1;
  EXPECT_GT(drawn, 150);
}

}  // namespace
}  // namespace zefa
