#include "editors/mechanisms/convolution_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include "editors/mechanisms/tests/momentum_dialog_fixture.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::TypeInto;

class ConvolutionDialogTest : public MomentumDialogTest {
 protected:
  static bool Enabled(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isEnabled(); }
  static bool Visible(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isVisible(); }
};

TEST_F(ConvolutionDialogTest, OutOfRangeCellsShowAnErrorAndDisableTheVariants) {
  struct Case {
    int cell;
    const char* text;
  };
  const Case cases[] = {{kConvolutionCoefFirst + 2, "0"}, {kConvolutionCoefFirst + 2, "100.5"},
                        {kConvolutionShiftFirst + 2, "-10.5"}};
  for (const Case& c : cases) {
    TConvolutionDlg dialog(nullptr);
    dialog.show();
    EXPECT_FALSE(Visible(dialog, kConvolutionError));
    TypeInto(dialog, c.cell, c.text);
    EXPECT_FALSE(dialog.IsValid()) << c.text;
    EXPECT_TRUE(Visible(dialog, kConvolutionError)) << c.text;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Enabled(dialog, kConvolutionMethodFirst + i)) << c.text;
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(gOptions->ConvolutionCoef[2], 1.0);
  EXPECT_EQ(gOptions->ConvolutionShift[2], -1.0);
}

TEST_F(ConvolutionDialogTest, AWidthBelowTenStoresTen) {
  TConvolutionDlg dialog(nullptr);
  dialog.show();
  TypeInto(dialog, kConvolutionSigma, "5");
  EXPECT_EQ(gFragmentationSettings.convolutionSigma, 10);
  EXPECT_TRUE(dialog.IsValid());
}

TEST_F(ConvolutionDialogTest, ShowsEveryVariantAndOnlyTheChosenOneIsWritable) {
  TConvolutionDlg dialog(nullptr);
  dialog.show();
  for (int i = 0; i < 3; ++i) EXPECT_GT(std::stod(dialog.Text(kConvolutionMeanRatioFirst + i)), 0.5) << i;
  EXPECT_EQ(dialog.Text(kConvolutionWidthModel), "Goldhaber");
  EXPECT_TRUE(dialog.Control<QLineEdit>(kConvolutionCoefFirst)->isReadOnly());
  EXPECT_FALSE(dialog.Control<QLineEdit>(kConvolutionCoefFirst + 2)->isReadOnly());
  ClickControl(dialog, kConvolutionMethodFirst);
  EXPECT_EQ(gOptions->ConvolutionMethod, 0);
  EXPECT_FALSE(dialog.Control<QLineEdit>(kConvolutionCoefFirst)->isReadOnly());
  testing_support::SaveRenderings(dialog, "/tmp/zefa-renders", "momentum_convolution");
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
  testing_support::SaveRenderings(*graph, "/tmp/zefa-renders", "convolution_plot");
  graph->close();
}

}  // namespace
}  // namespace zefa::ui
