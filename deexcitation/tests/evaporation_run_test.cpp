/*
 * Tests the evaporation cascade as a whole: a run does its work in the constructor, so each test
 * sets the beam, the channel switches and the file path first and then reads the results. Runs
 * start from one nucleus, from a fusion compound or from the lines of an initial file. Most checks
 * are balances: the cross section entering a nucleus or a run must reappear as residue, decay or
 * loss. The nuclei of a run are reached through a cursor that Find, First and Next move, while the
 * switches and settings are globals shared by all runs.
 */
#include "deexcitation/evaporation_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "deexcitation/half_life_methods.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "foundation/chart_tables.h"
#include "reactions/fusion_compound.h"

namespace zefa {
namespace {

class EvaporationRunTest : public testing::EvaporationTest {
 protected:
  // One nucleus at a given excitation (mode 1, Gaussian, initial cross section 1 mb).
  static std::unique_ptr<ManagementAbrationAblation> OneNucleus(int Z, int N, double exL, double exH,
                                                                int lowestKey = 0) {
    return std::make_unique<ManagementAbrationAblation>(false, Celement(Z, N), 0, kRunOneNucleus, false, 1,
                                                        EvaporationFiles{}, exL, exH, 1.0, kShapeGaussian, nullptr,
                                                        lowestKey);
  }
  static AbraAbla& At(ManagementAbrationAblation& run, int Z, int N) {
    // Find moves the cursor, and the reference returned here is to the nucleus and not to the
    // cursor, so later lookups do not redirect it. It must not be used once the run is destroyed.
    EXPECT_TRUE(run.Find(Z, N, false)) << Z << " " << N;
    return *run.Cursor();
  }
  // The fusion run of 40Ca at E MeV/u on 1 mg/cm2 of calcium.
  std::unique_ptr<ManagementAbrationAblation> FusionRun(double E) {
    // The beam has to be set first, because the compound is built from the global projectile and
    // target material.
    UseBeam(20, 20, E, 20, 1.0);
    // Held by the fixture so that the compound stays alive while the test uses the returned run.
    compound_ = std::make_unique<C_fusion_compound>(*gProjectile, gTargetBlock->Material());
    return std::make_unique<ManagementAbrationAblation>(false, *compound_, 0, kRunOneNucleus, false, 1,
                                                        EvaporationFiles{}, 0, 0, kFusionCompoundCS, 0, nullptr, 0);
  }
  std::unique_ptr<C_fusion_compound> compound_;
};

TEST_F(EvaporationRunTest, FusionRunKeepsTheBalance) {
  // With fission and break-up off, the particle channels alone remove nucleons, which the nucleon
  // count further down relies on.
  gEvaporationChannels[kChannelFission] = gEvaporationChannels[kChannelBreakup] = 0;
  std::unique_ptr<ManagementAbrationAblation> run = FusionRun(3.5);
  // Is takes the mass number before Z, whereas At takes Z and N: 40Ca on 40Ca gives A = 80, Z =
  // 40, N = 40.
  ASSERT_TRUE(run->Nucleus().Is(80, 40));
  const AbraAbla& compound = At(*run, 40, 40);
  // 40 nucleons at 3.5 MeV/u carry 140 MeV, of which equal masses leave 70 MeV in the centre of
  // mass; the mass difference to 80Zr takes about 14 MeV of it.
  EXPECT_NEAR(compound.Ex_H, 56, 3);  // at the target's entrance
  EXPECT_GT(run->totalInit, 0);

  const ChannelValues& T = run->totalToDaughter;
  // The particle channels are absent from this sum because what they take goes on to daughters and
  // is counted again as residue there.
  EXPECT_NEAR(run->totalRest + T[kChannelFission] + T[kChannelBreakup] + run->totalLost, run->totalInit,
              1e-3 * run->totalInit);
  double nucleonsInResidues = 0;
  // A residue of mass A lacks 80 - A nucleons, and these must equal what the emitted particles
  // carried. One alpha emission, for example, leads to A = 76 and adds 4 times its cross section
  // to both sides.
  for (AbraAbla* a = run->First(); a != nullptr; a = run->Next()) nucleonsInResidues += (80 - a->GetA()) * a->csRest;
  const int nucleons[8] = {1, 2, 1, 2, 4, 2, 3, 3};  // of the particle channels
  double nucleonsCarried = 0;
  // The index k must follow the channel numbering, or the wrong nucleon number is weighted without
  // notice.
  for (int k = 0; k < 8; ++k) nucleonsCarried += nucleons[k] * T[k];
  EXPECT_NEAR(nucleonsInResidues, nucleonsCarried, 1e-3 * nucleonsCarried);
  // 80Zr has as few neutrons as protons, so it sheds charge more readily than neutrons.
  EXPECT_GT(T[kChannel1p] + T[kChannelAlpha], T[kChannel1n]);
}

TEST_F(EvaporationRunTest, FusionWithAllChannelsKeepsTheBalance) {
  std::unique_ptr<ManagementAbrationAblation> run = FusionRun(3.5);
  const ChannelValues& T = run->totalToDaughter;
  EXPECT_NEAR(run->totalRest + T[kChannelFission] + T[kChannelBreakup] + run->totalLost, run->totalInit,
              1e-3 * run->totalInit);
  EXPECT_TRUE(Recorder().Messages().empty());
}

TEST_F(EvaporationRunTest, ZeroFusionCrossSectionUsesOneMillibarnAndWarns) {
  // At 1 MeV/u only 20 MeV are available in the centre of mass, far below the Coulomb barrier of
  // two calcium nuclei.
  std::unique_ptr<ManagementAbrationAblation> run = FusionRun(1.0);
  EXPECT_DOUBLE_EQ(run->FirstInitialCrossSection(), 1.0);
  ASSERT_EQ(Recorder().Messages().size(), 1u);
  EXPECT_EQ(Recorder().Messages()[0].text,
            "Initial Fusion CS is equal to 0.\nThe code is using CS = 1 mb.\nCheck the primary beam energy!");
  EXPECT_EQ(Recorder().Messages()[0].caption, "Attention!");
}

// The cases of one cascade step.
TEST_F(EvaporationRunTest, CascadeCases) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"every channel off keeps the whole sum", [] { gEvaporationChannels.fill(0); },
       [] {
         auto run = OneNucleus(20, 28, 17, 23);
         const AbraAbla& a = At(*run, 20, 28);
         EXPECT_GT(a.csSum, 0.99);
         // Exact equality is meant: with no open channel nothing may be subtracted from the sum,
         // and no daughter may be added to the run.
         EXPECT_DOUBLE_EQ(a.csRest, a.csSum);
         EXPECT_EQ(run->Size(), 1);
       }},
      {"a population below the threshold stays", [] {},
       [] {
         auto run = OneNucleus(20, 28, 1, 3);
         const AbraAbla& a = At(*run, 20, 28);
         EXPECT_DOUBLE_EQ(a.csRest, a.csSum);
         for (int k = 0; k < kDecayChannelCount; ++k) EXPECT_EQ(a.toDaughter[k], 0.0) << k;
         // Daughters may exist in the run here, unlike with every channel off, but they must have
         // received exactly nothing.
         for (AbraAbla* d = run->First(); d != nullptr; d = run->Next()) {
           if (d != &a) {
             EXPECT_EQ(d->csSum, 0.0) << d->GetText();
           }
         }
       }},
      {"with Gamma on the residue is the gamma population", [] {},
       [] {
         // The last argument is the nucleus's own key, Z * 1000 + N, so 20028 for Z = 20 and N =
         // 28. The run is a temporary that dies at the end of this statement, so the value is
         // copied out and no reference is kept. It must also run before the gamma switch is set.
         const double without = At(*OneNucleus(20, 28, 12, 16, 20028), 20, 28).csRest;
         gEvaporationChannels[kChannelGamma] = 1;
         auto run = OneNucleus(20, 28, 12, 16, 20028);
         const AbraAbla& a = At(*run, 20, 28);
         // Gamma decay competes with particle emission: it leaves more in the nucleus than the run
         // without it, yet less than the whole population.
         EXPECT_GT(a.csRest, without);
         EXPECT_LT(a.csRest, a.csSum);
       }},
      {"an unbound short-lived nucleus keeps no residue", [] {},
       [] {
         // 92Sn: a proton emitter of about 1 ps; 96Sn, unbound but living long, stays.
         ASSERT_LT(SCelement(50, 42, 0).LowestSeparationEnergy(), 0);
         ASSERT_LT(GetHalfLife(Celement(50, 42), 2), 1e-9);
         EXPECT_EQ(At(*OneNucleus(50, 42, 0.2, 1.0, 50042), 50, 42).csRest, 0.0);
         ASSERT_LT(SCelement(50, 46, 0).LowestSeparationEnergy(), 0);
         EXPECT_GT(At(*OneNucleus(50, 46, 0.2, 1.0, 50046), 50, 46).csRest, 0.0);
         // With the rule switched off the same nucleus keeps a residue, which shows that the zero
         // above came from the rule and not from an empty population.
         gEvaporationSettings.AvoidUnboundCS = 0;
         EXPECT_GT(At(*OneNucleus(50, 42, 0.2, 1.0, 50042), 50, 42).csRest, 0.0);
       }},
      {"break-up is taken once and the step balances", [] {},
       [] {
         auto run = OneNucleus(20, 28, 280, 320, 20028);
         const AbraAbla& a = At(*run, 20, 28);
         const double bu = a.toDaughter[kChannelBreakup];
         EXPECT_GT(bu, 0);
         EXPECT_LT(bu, a.csSum);
         double particles = 0;
         for (int k = 0; k <= kChannelFission; ++k) particles += a.toDaughter[k];
         // The loop ends at fission, so break-up enters once through bu. If the step also took it
         // from another share, the sum would miss csSum by that amount.
         EXPECT_NEAR(a.csRest + bu + particles + a.csLost, a.csSum, 1e-9);
         // The run must leave the global switch as it found it.
         EXPECT_EQ(gEvaporationChannels[kChannelBreakup], 1);
       }},
      {"a nucleus without known neighbours is processed", [] {
         AllocateChartTables();
         gEvaporationSettings.TakeAccountUnstable = 0;
         gEvaporationSettings.Mode_manual = 1;
       },
       [] {
         auto run = OneNucleus(20, 28, 17, 23);
         // No daughter is added, so the population has to be found again in the residue and the
         // lost part.
         EXPECT_EQ(run->Size(), 1);
         EXPECT_EQ(run->GetCount(), 2);
         const AbraAbla& a = At(*run, 20, 28);
         EXPECT_GT(a.csSum, 0.99);
         EXPECT_NEAR(a.csRest + a.csLost, a.csSum, 1e-9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built before setUp and destroyed at the end of each pass, so the switches and settings one
    // case changes do not reach the next.
    const EvaporationSettingsOverride restore;
    c.setUp();
    c.check();
  }
  // The chart tables are global and not part of the evaporation settings, so they are emptied by
  // hand for the tests that follow.
  gNuclideStateTable.clear();
}

TEST_F(EvaporationRunTest, TwoParentsFillDifferentSlotsOfTheirDaughter) {
  // 48Ca reaches 47Ca by emitting a neutron and 48Sc by emitting a proton, so the two
  // contributions must land in separate slots and both count in csParent.
  const std::string path = folder_.Write("initial.txt", "! two parents of 47Ca\n20 28 1 0 R 0 25 35\n21 27 1 0 R 0 25 35\n");
  gPaths[kEvaporationSettingsFilePath] = path;
  ManagementAbrationAblation run(false, Celement(), 0, kRunInitialFile, false, 1, EvaporationFiles{}, 0, 0, 0, 0,
                                 nullptr, 0);
  const AbraAbla& daughter = At(run, 20, 27);
  EXPECT_GT(daughter.fromParent[kChannel1n], 0);
  EXPECT_GT(daughter.fromParent[kChannel1p], 0);
  EXPECT_EQ(daughter.N_P, 2);
  EXPECT_NEAR(daughter.csParent, At(run, 20, 28).toDaughter[kChannel1n] + At(run, 21, 27).toDaughter[kChannel1p],
              1e-9);
}

TEST_F(EvaporationRunTest, InitialFileLinesAndTheRunNucleus) {
  gPaths[kEvaporationSettingsFilePath] = folder_.Write("initial.txt",
                                                       "! comment 30 30 1 0 R 0 5 6\n"
                                                       "20 28 1.5 0.1 R 0 0 2\n"
                                                       "19 29 0.5 0.1 r 1 0 2\n"
                                                       "0 10 1 0 R 0 0 2\n"
                                                       "22 -1 1 0 R 0 0 2\n"
                                                       "22 20 -1 0 R 0 0 2\n"
                                                       "22 20 1 0 0 0 2\n"
                                                       "22 20 1 0 R 0 0\n");
  ManagementAbrationAblation run(false, Celement(), 0, kRunInitialFile, false, 1, EvaporationFiles{}, 0, 0, 0, 0,
                                 nullptr, 0);
  // Z = 22 comes from the last accepted line and N = 29 from 19 29, so A = 51 although no line
  // names that nucleus.
  EXPECT_TRUE(run.Nucleus().Is(51, 22));  // (largest Z, largest N)
  EXPECT_NEAR(At(run, 20, 28).csInit, 1.5, 1e-9);
  EXPECT_NEAR(At(run, 19, 29).csInit, 0.5, 1e-9);
  EXPECT_NEAR(At(run, 22, 20).csInit, 1.0, 1e-9);  // the shape as a plain number
  EXPECT_FALSE(run.Find(30, 30, false));
  // The skipped lines are reported with the first of them.
  ASSERT_EQ(Recorder().Messages().size(), 1u);
  const std::string& text = Recorder().Messages()[0].text;
  EXPECT_NE(text.find("4 line(s)"), std::string::npos) << text;
  EXPECT_NE(text.find("line 4: the Z is missing"), std::string::npos) << text;
}

TEST_F(EvaporationRunTest, MissingInitialFileIsReportedOnce) {
  gPaths[kEvaporationSettingsFilePath] = folder_ / "missing.txt";
  ManagementAbrationAblation run(false, Celement(), 0, kRunInitialFile, false, 1, EvaporationFiles{}, 0, 0, 0, 0,
                                 nullptr, 0);
  EXPECT_EQ(run.Size(), 0);
  EXPECT_TRUE(run.Nucleus().IsEmpty());
  EXPECT_EQ(Recorder().Messages().size(), 1u);
}

TEST_F(EvaporationRunTest, WatchedNucleusKeepsItsPopulations) {
  const Celement calcium(20, 28);
  ManagementAbrationAblation run(false, calcium, 0, kRunOneNucleus, false, 1, EvaporationFiles{}, 17, 23, 1.0,
                                 kShapeGaussian, &calcium, 0);
  WatchedNucleus& w = *run.Watched();
  // Asserted first, because the checks below read results that the cascade step of the watched
  // nucleus fills in.
  ASSERT_TRUE(w.stepDone);
  const AbraAbla& a = At(run, 20, 28);
  EXPECT_GT(w.separation, 0);
  ASSERT_NE(w.sum, nullptr);
  EXPECT_NEAR(w.init->Integral(), 1.0, 1e-6);
  const double neutrons = a.toDaughter[kChannel1n];
  ASSERT_NE(w.daughterAfter[kChannel1n], nullptr);
  ASSERT_NE(w.particleSpectrum[kChannel1n], nullptr);
  // Each neutron emission makes one daughter and one neutron, so the daughter population and the
  // neutron spectrum must both integrate to the cross section of the channel.
  EXPECT_NEAR(w.daughterAfter[kChannel1n]->Integral(), neutrons, 1e-6 * neutrons);
  distribution2& spectrum = *w.particleSpectrum[kChannel1n];
  EXPECT_NEAR(spectrum.Integral(), neutrons, 1e-6 * neutrons);
  // Evaporated neutrons carry about twice the daughter's temperature.
  EXPECT_GT(spectrum.Mean(), 1.0);
  // Roughly, 20 MeV less a separation energy of 10 MeV leaves 10 MeV; with a level density
  // parameter of A/8 the temperature is about 1.3 MeV and the mean about 2.6 MeV.
  EXPECT_LT(spectrum.Mean(), 4.0);
  EXPECT_EQ(w.daughterBefore[kChannelBreakup], nullptr);  // break-up has no daughter
}

// 131Sn at 50-150 MeV hands 129Sn, through two neutron steps, populations
// whose cold remainder sits in the first hundredths of an MeV. With the
// break-up channel on, the summed population is split and put onto a grid of
// its own; when nothing is hot enough to break up, the population left to
// decay must carry all that entered and the residue must be the one the run
// gives without the channel.
TEST_F(EvaporationRunTest, BreakupSplitKeepsTheColdRemainder) {
  const Celement tin(50, 81), watched(50, 79);
  const auto residue = [&](int16_t breakup) {
    gEvaporationChannels[kChannelBreakup] = breakup;
    ManagementAbrationAblation run(false, tin, 0, kRunOneNucleus, false, 50, EvaporationFiles{}, 50, 150, 100.0,
                                   kShapeGaussian, &watched, 0);
    const WatchedNucleus& w = *run.Watched();
    if (breakup != 0) {
      // The comparison of residues below means something only if the channel was on but took
      // nothing.
      EXPECT_EQ(At(run, 50, 79).toDaughter[kChannelBreakup], 0.0);
      EXPECT_NEAR(w.sum->Integral(), w.sumInit->Integral(), 1e-6 * w.sumInit->Integral());
    }
    return run.GetCrossSection(129, 50);
  };
  const double without = residue(0);
  // The run without the channel is the reference, and 10 % is allowed because the other run decays
  // from a different grid.
  EXPECT_NEAR(residue(1) / without, 1.0, 0.1) << without;
}

TEST_F(EvaporationRunTest, LookupsAndCursor) {
  auto run = OneNucleus(20, 28, 17, 23);
  // A nuclide the run never reached gives 0; the arguments are A and then Z.
  EXPECT_EQ(run->GetCrossSection(200, 80), 0.0);
  const double largest = run->FindMaxResidue();
  // The search leaves the cursor on the nucleus with the largest residue, and callers can read it
  // from there.
  EXPECT_EQ(run->Cursor()->csRest, largest);
  EXPECT_GE(run->meanEvaporated, 1.0);
  EXPECT_LE(run->meanEvaporatedNeutrons, run->meanEvaporated);
  int count = 0;
  for (AbraAbla* a = run->First(); a != nullptr; a = run->Next()) ++count;
  EXPECT_EQ(count, run->Size());
  // Stepping on after the end must keep returning null.
  EXPECT_EQ(run->Next(), nullptr);
  EXPECT_EQ(gAbortCalculation, 0);
}

}  // namespace
}  // namespace zefa
