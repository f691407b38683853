/*
 * Checks the momentum-convolution dialog from its cells to its plots. Typed values and the chosen
 * variant reach the global settings at once, so the tests read those settings without pressing OK
 * and use Cancel to see them restored. The plot tests click a button and then look for the new
 * graph among the application's top-level windows. The analysis tests replace the nuclide chart
 * with a handful of known nuclei, which makes the expected points and cells countable by hand, and
 * the derived widths are compared with their defining formulas.
 */
#include "editors/mechanisms/convolution_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLayout>
#include <QLineEdit>
#include <QPoint>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "editors/mechanisms/convolution_analysis.h"
#include "foundation/constants.h"
#include "plot/plot_type_choice.h"
#include "plot/window/characteristic_plot_type_dialogs.h"
#include "reactions/parallel_momentum.h"

#include "editors/mechanisms/tests/momentum_dialog_fixture.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::MomentumDialogTest;
using testing_support::ClickControl;
using testing_support::TypeInto;

class ConvolutionDialogTest : public MomentumDialogTest {
 protected:
  static bool Enabled(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isEnabled(); }
  static bool Visible(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isVisible(); }
  // Where the control lies in the laid-out dialog: left, top, width, height.
  static std::array<int, 4> Place(QWidget& dialog, int id) {
    // Showing or hiding a control only marks the layout for renewal. Activating it here makes the
    // coordinates current, without which a shift caused by the error line could go unnoticed.
    dialog.layout()->activate();
    const QWidget* control = testing_support::FindById(dialog, id);
    const QPoint corner = control->mapTo(&dialog, QPoint());
    return {corner.x(), corner.y(), control->width(), control->height()};
  }
};

TEST_F(ConvolutionDialogTest, OutOfRangeCellsShowAnErrorAndDisableTheVariants) {
  struct Case {
    int cell;
    const char* text;
  };
  // Index 2 is the variant in force at the start, so these are the cells that accept typing.
  const Case cases[] = {{kConvolutionCoefFirst + 2, "0"}, {kConvolutionCoefFirst + 2, "100.5"},
                        {kConvolutionShiftFirst + 2, "-10.5"}};
  for (const Case& c : cases) {
    TConvolutionDlg dialog(nullptr);
    dialog.show();
    EXPECT_FALSE(Visible(dialog, kConvolutionError));
    // The places are taken while the error is still hidden, as the reference for the comparison
    // after typing.
    const std::array<int, 4> sigma = Place(dialog, kConvolutionSigma), surface = Place(dialog, kConvolutionSurface);
    TypeInto(dialog, c.cell, c.text);
    EXPECT_FALSE(dialog.IsValid()) << c.text;
    EXPECT_TRUE(Visible(dialog, kConvolutionError)) << c.text;
    // The error shows below the width and g without moving them.
    EXPECT_EQ(Place(dialog, kConvolutionSigma), sigma) << c.text;
    EXPECT_EQ(Place(dialog, kConvolutionSurface), surface) << c.text;
    // While a cell is wrong the choice of variant is locked, so the user cannot move on to another
    // one and leave the bad value behind.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Enabled(dialog, kConvolutionMethodFirst + i)) << c.text;
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(gOptions->ConvolutionCoef[2], 1.0);
  EXPECT_EQ(gOptions->ConvolutionShift[2], -1.0);
}

// A width below ten is refused (it became ten without a word); ten is taken.
TEST_F(ConvolutionDialogTest, AWidthBelowTenIsRefused) {
  TConvolutionDlg dialog(nullptr);
  dialog.show();
  const double before = gFragmentationSettings.convolutionSigma;
  TypeInto(dialog, kConvolutionSigma, "5");
  EXPECT_EQ(gFragmentationSettings.convolutionSigma, before);
  EXPECT_FALSE(dialog.IsValid());
  TypeInto(dialog, kConvolutionSigma, "10");
  EXPECT_EQ(gFragmentationSettings.convolutionSigma, 10);
  EXPECT_TRUE(dialog.IsValid());
}

TEST_F(ConvolutionDialogTest, ShowsEveryVariantAndOnlyTheChosenOneIsWritable) {
  TConvolutionDlg dialog(nullptr);
  dialog.show();
  // std::stod throws on text that is no number, so this also requires each of the three ratio
  // fields to be filled.
  for (int i = 0; i < 3; ++i) EXPECT_GT(std::stod(dialog.Text(kConvolutionMeanRatioFirst + i)), 0.5) << i;
  EXPECT_EQ(dialog.Text(kConvolutionWidthModel), "Goldhaber");
  EXPECT_TRUE(dialog.Control<QLineEdit>(kConvolutionCoefFirst)->isReadOnly());
  EXPECT_FALSE(dialog.Control<QLineEdit>(kConvolutionCoefFirst + 2)->isReadOnly());
  // The click stores method 0 at once, before any OK; the Cancel at the end has to bring back
  // method 2.
  ClickControl(dialog, kConvolutionMethodFirst);
  EXPECT_EQ(gOptions->ConvolutionMethod, 0);
  EXPECT_FALSE(dialog.Control<QLineEdit>(kConvolutionCoefFirst)->isReadOnly());
  testing_support::SaveRenderings(dialog, "momentum_convolution");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gOptions->ConvolutionMethod, 2);
}

TEST_F(ConvolutionDialogTest, Plot1DDrawsTheThreeVariantsAndTheGaussian) {
  TConvolutionDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kConvolutionPlot1D);
  TGraph* graph = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<TGraph*>(w)) graph = g;
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Momentum distributions");
  ASSERT_EQ(graph->PlotCount(), 1);
  graph->resize(900, 600);
  testing_support::SaveRenderings(*graph, "convolution_plot");
  graph->close();
}

TEST(ConvolutionCharacteristic, TakesTheFiguresOfTheDistribution) {
  MomentumDistributionResult m;
  m.meanVelocityRatio = 0.98, m.peakVelocityRatio = 0.99, m.fwhm = 235, m.sigma = 100;
  m.leftSigma = 60, m.rightSigma = 40, m.separationEnergy = 12, m.tailSlope = 30;
  const double gamma = 1.25;
  // Entry 4 is sigma divided by gamma, 100 / 1.25 = 80. Entry 7 agrees with the asymmetry in
  // percent, 100 * (60 - 40) / (60 + 40) = 20. Index 10 lies past the last characteristic and
  // gives -777, the mark for no value.
  const double expected[] = {0.98, 0.99, 235, 100, 80, 60, 40, 20, 12, 30, -777};
  for (int p = 0; p <= 10; ++p) EXPECT_DOUBLE_EQ(ConvolutionCharacteristic(p, m, gamma), expected[p]) << p;
  // With both half-widths zero the asymmetry has nothing to be measured against, so -777 is
  // expected in place of a number.
  m.leftSigma = m.rightSigma = 0;
  EXPECT_EQ(ConvolutionCharacteristic(7, m, gamma), -777);
}

// A chart that knows 40S, 41S, 42S and 44S (43S missing) and 40P, 41P; lines
// Z = 16 against A remembered.
class ConvolutionAnalysisTest : public ConvolutionDialogTest {
 protected:
  void SetUp() override {
    ConvolutionDialogTest::SetUp();
    // The whole table is blanked first, so that only the six nuclei set below count as known.
    std::fill(gNuclideStateTable.begin(), gNuclideStateTable.end(), '0');
    for (int A : {40, 41, 42, 44}) SetNuclideState(Celement(16, A - 16), kStateBetaMinus);
    for (int A : {40, 41}) SetNuclideState(Celement(15, A - 15), kStateBetaMinus);
    // TearDown restores these by position, so a setting added or moved here must be added or moved
    // there as well.
    saved_ = {gLocalLineKind, gLocalLineAxis, gLocalLineValue, gLocalLineValue2, gLocalLineParity,
              gTwoDimensionalPlot, gConvolutionPlotCharacteristic};
    gLocalLineKind = kPlotIsotopes, gLocalLineAxis = kAxisA, gLocalLineValue = gLocalLineValue2 = 16;
    gLocalLineParity = 0;
  }
  void TearDown() override {
    gLocalLineKind = saved_[0], gLocalLineAxis = saved_[1], gLocalLineValue = saved_[2];
    gLocalLineValue2 = saved_[3], gLocalLineParity = saved_[4], gTwoDimensionalPlot = saved_[5];
    gConvolutionPlotCharacteristic = saved_[6];
    ConvolutionDialogTest::TearDown();
  }
  // Clicks "Plot - Conv.Analysis" with the request dialog accepted as it opens.
  static std::unique_ptr<TGraph> ClickAnalysis(TConvolutionDlg& dialog) {
    // The handler has to be in place before the click: the request dialog is modal, and the click
    // does not return until it has been closed.
    testing_support::WhenModalShows<TPlotCS_VelocityConvolution_Dlg>([](TPlotCS_VelocityConvolution_Dlg& request) {
      testing_support::SaveRenderings(request, "convolution_analysis_request");
      request.accept();
    });
    ClickControl(dialog, kConvolutionAnalysis);
    // Hidden graphs are skipped because closed ones may still exist. The caller becomes the owner
    // of the graph found, and gets null when no window shows.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(w); graph && graph->isVisible()) return std::unique_ptr<TGraph>(graph);
    return nullptr;
  }

 private:
  std::vector<int> saved_;
};

TEST_F(ConvolutionAnalysisTest, DrawsTheCharacteristicAlongTheChainAsCurvesAndAsAChart) {
  TConvolutionDlg dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(Enabled(dialog, kConvolutionAnalysis));
  // Characteristic 3 is the plain sigma, which the plot title calls "sigma*g"; number 4 is the
  // same width divided by gamma.
  gConvolutionPlotCharacteristic = 3;
  gTwoDimensionalPlot = 0;
  std::unique_ptr<TGraph> curves = ClickAnalysis(dialog);
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->Title(), "Convolution Model: #2 [E*_abrasion];  Parameter: \"sigma*g\"");
  ASSERT_EQ(curves->Plot(0).Curves().size(), 1u);
  const PlotCurve& sulphur = curves->Plot(0).Curves()[0];
  EXPECT_EQ(sulphur.name, "Z=16");
  // GetN is one less than the number of points: indices 0 to 4 stand for A = 40 to 44. The unknown
  // 43S keeps its place at index 3, so the later points do not shift.
  ASSERT_EQ(sulphur.curve->GetN(), 4);  // A = 40..44
  EXPECT_EQ(sulphur.curve->GetXAt(0), 40);
  EXPECT_EQ(sulphur.curve->GetValue(3), -777);  // 43S is not known
  for (int i : {0, 1, 2, 4}) EXPECT_GT(sulphur.curve->GetValue(i), 50) << i;
  EXPECT_EQ(std::string(curves->GetNote(0)), gProjectile->GetText(10) + " + Be -> Z=16");
  EXPECT_EQ(std::string(curves->GetNote(2)),
            "Convolution Model: #2 [E*_abrasion];     Flag of Exceeding : Yes;     A~ beam ~/2 symmetry : Yes");
  curves->resize(900, 600);
  testing_support::SaveRenderings(*curves, "convolution_analysis_curves");
  // The curves must be hidden before the next click. ClickAnalysis returns a visible graph, and
  // finding this one again would give it two owners.
  curves->close();

  // Only the lower end moves; the upper one is still 16. The chart thus covers two chains, with
  // four sulphur and two phosphorus nuclei making the six cells.
  gLocalLineValue = 15;
  gTwoDimensionalPlot = 1;
  std::unique_ptr<TGraph> chart = ClickAnalysis(dialog);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Plot(0).Cells().size(), 6u);  // every known nucleus of Z = 15, 16
  chart->resize(900, 600);
  testing_support::SaveRenderings(*chart, "convolution_analysis_chart");
  chart->close();
  ClickControl(dialog, kIdCancel);
}

TEST_F(ConvolutionAnalysisTest, WidthsFollowTheirDefinitions) {
  ConvolutionAnalysisRequest request;
  request.chains = AxisRange{16, 16, 0, 0};
  std::vector<std::vector<ChainCurve>> widths;
  // The three runs give FWHM, sigma and sigma divided by gamma for the same chain, so equal
  // indices below mean the same nucleus.
  for (int parameter : {2, 3, 4}) {
    request.parameter = parameter;
    widths.push_back(ComputeConvolutionAnalysis(request));
  }
  // Gamma is one plus the kinetic energy per mass unit over the rest energy of that unit; an
  // energy of a quarter of the rest energy gives 1.25.
  const double gamma = 1 + gProjectile->GetEnergy() / kAtomicMassUnitMeV;
  // For a Gaussian the FWHM is about 2.3548 sigma.
  const double fwhmPerSigma = 2 * std::sqrt(2 * std::numbers::ln2);
  for (std::size_t i = 0; i < widths[0][0].points.size(); ++i) {
    const double fwhm = widths[0][0].points[i].value, sigma = widths[1][0].points[i].value;
    // The missing 43S holds -777 in each run, and the ratio of two such marks would be 1.
    if (fwhm == -777) continue;
    EXPECT_NEAR(fwhm / sigma, fwhmPerSigma, 1e-4) << i;
    EXPECT_NEAR(sigma / widths[2][0].points[i].value, gamma, 1e-12) << i;
  }
}

TEST_F(ConvolutionDialogTest, OkRenewsTheChargeStateDisplay) {
  int renewed = 0;
  gRenewChargeStateDisplay = [&renewed] { ++renewed; };
  TConvolutionDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kIdOk);
  // The callback refers to a local counter, so it is removed before the counter goes out of scope.
  gRenewChargeStateDisplay = nullptr;
  EXPECT_EQ(renewed, 1);
}

}  // namespace
}  // namespace zefa::ui
