/*
 * Works the prefragment excitation dialog through its controls and checks three things: displayed
 * numbers against hand-calculated model values, global settings against what was typed, and the
 * mass and charge plot windows against the same formulas. A fixture sets the beam, and each test
 * builds its own dialog on it. The expected numbers rest on the settings in force at the start:
 * method index 2 (C), hole depth 40 and surface coefficient 0.95. Some inputs reach the globals
 * while typing and others only on OK, so the tests check the globals both before and after
 * closing.
 */
#include "editors/mechanisms/prefragment_excitation_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cmath>
#include <memory>

#include "deexcitation/tests/evaporation_fixture.h"
#include "editors/mechanisms/tests/known_nuclei.h"
#include "deexcitation/fireball.h"
#include "platform/ui/cell_numbers.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::KnownNuclei;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// 48Ca at 140 MeV/u on beryllium; the prefragment 38Ar has ten abraded nucleons.
class PrefragmentExcitationTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(20, 28, 140, 4, 1000);
  }
  void TearDown() override {
    // Runs before the base tear-down, so late events of a closed window still find the beam and
    // fireball globals set.
    QApplication::processEvents();
    EvaporationTest::TearDown();
  }
  static double Shown(const Dialog& dialog, int id) { return CellDouble(dialog.Text(id)); }

  // Z 18 and N 20 give mass 38, ten below the beam's 20 + 28 = 48.
  Celement argon_{18, 20};
  KnownNuclei known_;
};

TEST_F(PrefragmentExcitationTest, ModelDisplaysFollowTheCoefficients) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  EXPECT_NEAR(Shown(dialog, kMeanC), 133.0, 0.005);                      // 13.3 x 10
  EXPECT_NEAR(Shown(dialog, kSigmaC), 30.36, 0.005);                     // 9.6 x sqrt 10
  EXPECT_NEAR(Shown(dialog, kSigmaA), 9.6 * std::sqrt(10.0), 0.005);
  // Both numbers are read back from displayed text, so the quotient carries rounding and gets a
  // wider tolerance than the direct checks.
  EXPECT_NEAR(Shown(dialog, kMeanPerNucleonD), Shown(dialog, kMeanD) / 10, 0.01);
  EXPECT_NEAR(Shown(dialog, kExcitationInCode), 133.0, 0.005);           // method C, no thermalization

  // With d = 10 the new term adds 1 x 10^2 = 100, which takes the mean from 133 to 233. The width
  // has its own coefficients.
  TypeInto(dialog, kEnergyCoefficientFirst + 2, "1");  // CB2: + d^2
  EXPECT_NEAR(Shown(dialog, kMeanC), 233.0, 0.005);
  EXPECT_EQ(gPrefragmentSettings.energyByAbradedMass[2], 0);  // private until OK
}

// The prefragment here is the beam nucleus itself, so the mass difference is 48 - 48 = 0. Equal
// total and per-nucleon values show a divisor of 1 in place of 0, and the width of model A becomes
// 9.6 x sqrt 1 = 9.6.
TEST_F(PrefragmentExcitationTest, TheProjectileAsPrefragmentCountsOneAbradedNucleonForModelD) {
  Celement calcium(20, 28);
  TApfExDlg dialog(nullptr, calcium, 10, nullptr);
  dialog.show();
  EXPECT_NEAR(Shown(dialog, kMeanPerNucleonD), Shown(dialog, kMeanD), 0.01);
  EXPECT_NEAR(Shown(dialog, kSigmaPerNucleonD), Shown(dialog, kSigmaD), 0.01);
  EXPECT_NEAR(Shown(dialog, kSigmaA), 9.6, 0.005);
}

// Outside its range the abrasion factor is refused (it became 1 without a word).
TEST_F(PrefragmentExcitationTest, AbrasionFactorOutsideItsRangeIsRefused) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  TypeInto(dialog, kAbrasionFactor, "2.5");
  EXPECT_EQ(gExcitationModelOptions.abrasionFactor, 2.5);
  for (const char* outside : {"150", "100", "0.01"}) {
    // The whole string arrives in one change. Typed key by key, 150 would pass through 1 and 15,
    // which could be accepted on the way and overwrite the 2.5.
    FindControl<QLineEdit>(dialog, kAbrasionFactor)->setText(outside);  // pasted
    EXPECT_EQ(gExcitationModelOptions.abrasionFactor, 2.5) << outside;
  }
}

TEST_F(PrefragmentExcitationTest, CancelRestoresTheLiveSettingsTheDisplaysUsed) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  ClickControl(dialog, kMethodFirst);  // A
  const double before = Shown(dialog, kMeanA);
  // This coefficient goes to the global at once, unlike the energy coefficients, so Cancel has to
  // put the earlier 0.95 back.
  TypeInto(dialog, kSurfaceGamma, "1.9");
  EXPECT_EQ(gFireballSettings.surfaceCoefficient, 1.9);
  EXPECT_NE(Shown(dialog, kMeanA), before);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gFireballSettings.surfaceCoefficient, 0.95);
  // Methods count from A = 0, so 2 is still C although A was clicked.
  EXPECT_EQ(gExcitationModelOptions.method, 2);
}

TEST_F(PrefragmentExcitationTest, MethodAndPrivateValuesAreStoredOnlyByAnAcceptedOk) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  ClickControl(dialog, kMethodFirst + 1);  // B
  // The chosen method decides which inputs are open: B unlocks the hole depth and leaves the mean
  // temperature locked.
  EXPECT_FALSE(FindControl<QLineEdit>(dialog, kHoleDepth)->isReadOnly());
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kMeanTemperature)->isReadOnly());
  TypeInto(dialog, kHoleDepth, "35");
  TypeInto(dialog, kProtonEdit, "0");  // no nucleus: OK is refused
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gExcitationModelOptions.method, 2);
  EXPECT_EQ(gExcitationModelOptions.holeDepth, 40);

  // Z 18 and A 38 name a nucleus again. The same dialog still holds B and 35, so the second OK
  // stores both.
  TypeInto(dialog, kProtonEdit, "18");
  TypeInto(dialog, kMassEdit, "38");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gExcitationModelOptions.method, 1);
  EXPECT_EQ(gExcitationModelOptions.holeDepth, 35);
}

TEST_F(PrefragmentExcitationTest, Renders) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  testing_support::SaveRenderings(dialog, "prefragment_excitation");
  EXPECT_FALSE(testing_support::Render(dialog, 2.0).isNull());
}

// The plot window a click opened.
TGraph* OpenedGraph() {
  // Takes the first visible graph among the top-level widgets, or null when there is none. Each
  // plot test closes its graph at the end so that the next search can't find it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<TGraph*>(w); graph && graph->isVisible()) return graph;
  return nullptr;
}

// Value of the curve at the whole number x (a curve of one point per whole number from 1).
double At(const TMyPlot& plot, int curve, int x) { return plot.Curves()[curve].curve->GetValue(x - 1); }

TEST_F(PrefragmentExcitationTest, MassPlotDrawsTheModelsOverThePrefragmentMass) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  ClickControl(dialog, kExcitationMassPlot);
  // Ownership is taken here, so the window is deleted even when an assertion leaves the test
  // early.
  std::unique_ptr<TGraph> graph(OpenedGraph());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Excitation energy for " + gProjectile->GetText(10) + " + Be -> " + argon_.GetText(10));
  // Asserted and not just expected, because the reads below index plots up to 6.
  ASSERT_EQ(graph->PlotCount(), 7);
  const TMyPlot& distributions = graph->Plot(0);
  ASSERT_EQ(distributions.Curves().size(), 4u);
  EXPECT_EQ(distributions.Curves()[3].name, "3 - Exponential excitation-energy distribution");
  for (const PlotCurve& c : distributions.Curves()) EXPECT_NEAR(c.curve->MaxValue(), 1, 1e-9) << c.name;
  // Model C: mean 13.3 d and width 9.6 sqrt(d) of d = 48 - A abraded nucleons.
  for (int A : {20, 38, 47}) {
    // Curve 2 is model C, counting from A = 0. For A = 38, d is 10 and the mean 133; for A = 47, d
    // is 1 and the mean 13.3.
    EXPECT_NEAR(At(graph->Plot(1), 2, A), 13.3 * (48 - A), 1e-9) << A;
    EXPECT_NEAR(At(graph->Plot(3), 2, A), 9.6 * std::sqrt(48.0 - A), 1e-9) << A;
  }
  ASSERT_EQ(graph->Plot(4).Curves().size(), 5u);
  EXPECT_EQ(graph->Plot(4).Curves()[4].name, "Limiting temperature");
  // Nuclei of more nucleons are made at larger impact parameters, up to the touching spheres.
  const TMyPlot& impact = graph->Plot(5);
  EXPECT_LT(At(impact, 0, 10), At(impact, 0, 40));
  EXPECT_LE(At(impact, 0, 47), gFireball->RadiusSum() + 1e-9);
  const TMyPlot& spin = graph->Plot(6);
  // Equal ratios at masses 40 and 10 prove proportionality without fixing the value of k.
  EXPECT_NEAR(At(spin, 0, 40) / At(impact, 0, 40), At(spin, 0, 10) / At(impact, 0, 10), 1e-9) << "L = k b";
  graph->resize(1300, 720);
  testing_support::SaveRenderings(*graph, "prefragment_excitation_mass_plot");
  graph->close();
}

TEST_F(PrefragmentExcitationTest, ChargePlotDrawsTheModelsOverThePrefragmentCharge) {
  TApfExDlg dialog(nullptr, argon_, 10, nullptr);
  dialog.show();
  ClickControl(dialog, kExcitationChargePlot);
  std::unique_ptr<TGraph> graph(OpenedGraph());
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 6);
  const TMyPlot& cross = graph->Plot(0);
  ASSERT_EQ(cross.Curves().size(), 3u);
  EXPECT_TRUE(cross.YLog());
  EXPECT_EQ(cross.Curves()[0].curve->GetN(), 19) << "Z = 1 .. 20";
  // Per mass at the most probable Z, model C: E*/A = 13.3 d / A and its width 9.6 sqrt(d) / A.
  EXPECT_NEAR(At(graph->Plot(4), 2, 38), 133.0 / 38, 1e-9);
  // For mass 38 this is 30.36 / 38, about 0.80 per nucleon, beside a mean of 133 / 38 = 3.5.
  EXPECT_NEAR(At(graph->Plot(5), 2, 38), 9.6 * std::sqrt(10.0) / 38, 1e-9);
  // The EPAX mean mass of each element lies between Z and the projectile's mass.
  for (int Z : {5, 12, 18}) {
    const double mass = At(graph->Plot(1), 2, Z);
    EXPECT_GT(mass, Z) << Z;
    EXPECT_LT(mass, 48) << Z;
  }
  graph->resize(1300, 720);
  testing_support::SaveRenderings(*graph, "prefragment_excitation_charge_plot");
  graph->close();
}

}  // namespace
}  // namespace zefa::ui
