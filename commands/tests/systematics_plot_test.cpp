// Mass systematics on the started program with a 48Ca beam on its beryllium
// target: Q values by hand from the evaluated masses, the rules of dBEsn, the
// notes, and the checks and window of the plot.

#include "commands/systematics_plot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <memory>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/systematics_window.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/plot_content.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

class SystematicsPlotTest : public ProgramTest {
 protected:
  // The beam is changed only after Start() has loaded the default experiment. The target is
  // asserted to be 9Be (Z=4, N=5) because the Q values worked out by hand hold for that target
  // alone.
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    gProjectile->Set(20, 28, 20);
    ASSERT_EQ(TargetNucleus()->GetZ(), 4);
    ASSERT_EQ(TargetNucleus()->GetN(), 5);
  }
  // Only the error is wanted: GetMassExcess writes it through the pointer, and the mass excess it
  // returns is dropped.
  static double MassError(int Z, int N) {
    double error = 0;
    gMassModel->GetMassExcess(Celement(Z, N, Z), &error);
    return error;
  }
  static double Binding(int Z, int N) { return NuclearProperty(Celement(Z, N, Z), kBindingEnergyProperty); }
};

// By hand (keV): Q-gg = -44224.868 + 11348.451 + 42344.665 - 12607.487; Q-g = -44224.868 + 42344.665.
TEST_F(SystematicsPlotTest, QValuesOfCalcium47FromTheMasses) {
  // 48Ca + 9Be -> 47Ca leaves Z = 20+4-20 = 4 and N = 28+5-27 = 6, that is 10Be. The four masses
  // sum to -3139.2 keV, or -3.139 MeV; Q-g leaves out the target and the residue and gives -1880.2
  // keV.
  const Celement calcium47(20, 27, 20);
  double error = 0;
  EXPECT_NEAR(SystematicsQuantity(kSystematicsQgg, calcium47, &error, false, false), -3.139, 0.01);
  // The errors of the four masses are added in quadrature, as independent ones, with the residue
  // 10Be (4, 6) among them.
  const double rss = std::sqrt(std::pow(MassError(20, 28), 2) + std::pow(MassError(4, 5), 2) +
                               std::pow(MassError(20, 27), 2) + std::pow(MassError(4, 6), 2));
  EXPECT_NEAR(error, rss, 1e-9);
  EXPECT_NEAR(SystematicsQuantity(kSystematicsQg, calcium47, &error, false, false), -1.880, 0.002);
  // Residues with Z below 0 or N above 500.
  EXPECT_EQ(SystematicsQuantity(kSystematicsQgg, Celement(26, 28, 26), nullptr, false, false), kAbsentValue);
}

TEST_F(SystematicsPlotTest, BindingDeficitBelowTheMostBoundIsotope) {
  const int Z = 20;
  int Nmax = 0;
  // The strict comparison keeps the lowest N if two isotopes were equally bound. Nmax is the
  // reference for all the deficits below.
  for (int N = 0; N < 500; ++N)
    if (Binding(Z, N) != kAbsentValue && Binding(Z, N) > Binding(Z, Nmax)) Nmax = N;
  // Beyond the most bound isotope the quantity is undefined, even by one neutron.
  EXPECT_EQ(SystematicsQuantity(kSystematicsDBEsn, Celement(Z, Nmax + 1, Z), nullptr, false, false), kAbsentValue);
  int damped = 0;
  for (int N = 10; N <= Nmax; ++N) {
    const Celement nucleus(Z, N, Z);
    const double Sn = NuclearProperty(nucleus, kSn), S2n = NuclearProperty(nucleus, kS2n);
    const double value = SystematicsQuantity(kSystematicsDBEsn, nucleus, nullptr, false, false);
    // An isotope with an unknown or negative Sn or S2n is not particle bound and must have no
    // value, rather than a deficit of 0.
    if (Sn == kAbsentValue || S2n == kAbsentValue || Sn < 0 || S2n < 0) {
      EXPECT_EQ(value, kAbsentValue) << N;
      continue;
    }
    const double m = std::min(Sn, S2n);
    // The deficit is taken at N-1, the nucleus left after one neutron is lost, not at N itself.
    const double raw = Binding(Z, Nmax) - Binding(Z, N - 1);
    // Below a separation energy of 1 the deficit is damped by m to the power 0.03: m = 0.5 gives a
    // factor of about 0.979. At m = 1 the factor is 1, so the two branches join without a step.
    EXPECT_NEAR(value, m < 1 ? raw * std::pow(m, 0.03) : raw, 1e-9) << N;
    damped += m < 1;
  }
  // Guards the loop itself: without a single weakly bound isotope the damped branch would never
  // have been tested.
  EXPECT_GT(damped, 0);
  EXPECT_EQ(SystematicsQuantity(kSystematicsDBEsn18, Celement(Z, 29, Z), nullptr, false, false), kAbsentValue);
}

TEST_F(SystematicsPlotTest, CompositeTargetWarnsAndFissionIsRefused) {
  EXPECT_TRUE(SystematicsAllowed(kSystematicsQgg));
  EXPECT_TRUE(Channel().Messages().empty());
  // A used second component with Z=6 beside the beryllium makes the target composite. The warning
  // does not stop the plot, as both calls still return true, and the two calls together leave one
  // message; Q-g needs no target mass.
  gTargetBlock->Material().SetComponentUsed(1, true, true);
  gTargetBlock->Material().SetComponentZ(1, 6, true);
  EXPECT_TRUE(SystematicsAllowed(kSystematicsQgg));
  EXPECT_TRUE(SystematicsAllowed(kSystematicsQg));
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "The target is composite!\nFirst ingradient will be used ");
  EXPECT_EQ(Channel().Messages()[0].caption, "Warning!");
  // Cleared so that the count below covers the refusal alone. The target is still composite, yet
  // the fission refusal must be the only message.
  Channel().Clear();
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kAbrasionFissionLow));
  EXPECT_FALSE(SystematicsAllowed(kSystematicsDBE));
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "No fission reactions!");
}

TEST_F(SystematicsPlotTest, CurvesChartAndNotes) {
  SystematicsRequest request;
  request.fixedKind = kAxisZ;
  request.axisKind = kAxisN;
  request.first = request.last = 20;
  // Only the neutron correction is switched on, so the note checked below has to tell the two
  // kinds of nucleon apart.
  request.neutronPairing = true;
  std::unique_ptr<TGraph> curves(ShowSystematicsPlot(nullptr, kSystematicsQgg, request));
  ASSERT_EQ(curves->Plot(0).Curves().size(), 1u);
  EXPECT_EQ(curves->Plot(0).Curves()[0].name, "Z=20");
  EXPECT_NE(curves->Plot(0).Curves()[0].yErrors, nullptr);
  EXPECT_EQ(curves->Title(), "Q~gg~ systematics (P+T -> F1+F2)");
  EXPECT_EQ(curves->GetNote(0), "Database: AME2020 (database) + LDM" + std::to_string(gMassModel->GetMassFormula()));
  EXPECT_STREQ(curves->GetNote(2), "Odd-even corrections :  neutrons - Yes; protons - No");
  EXPECT_NE(std::string(curves->GetNote(1)).find(" -> Z=20"), std::string::npos) << curves->GetNote(1);

  // The same request is reused: Z from 18 to 24 with parity 2 keeps the even elements 18, 20, 22
  // and 24, now as cells of one chart. The pairing flag is still set, but for this quantity note 2
  // carries the formula instead.
  request.first = 18, request.last = 24, request.parity = 2, request.chart = true;
  std::unique_ptr<TGraph> chart(ShowSystematicsPlot(nullptr, kSystematicsDBEsn, request));
  EXPECT_GT(chart->Plot(0).Cells().size(), 20u);
  EXPECT_STREQ(chart->GetNote(1), " Z=18-24 even");
  EXPECT_STREQ(chart->GetNote(2), "dBEsn(Z,N) = max(BE(Z,*)) - BE(Z,N-1)   (only particle bound)");
  chart->resize(1000, 800);
  testing_support::SaveRenderings(*chart, "systematics_chart");
  curves->resize(1000, 800);
  testing_support::SaveRenderings(*curves, "systematics_curves");
}

}  // namespace
}  // namespace zefa
