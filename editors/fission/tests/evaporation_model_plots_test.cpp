/*
 * Runs the evaporation plots under chosen values of two process-wide objects, the settings and the
 * channel switches, and reads the result back from the graph window: curve names, curve values and
 * notes. A test writes the globals first, because the plot functions take just an owner and a
 * nucleus and the note function takes nothing. The fixture copies both globals before a test and
 * writes them back after it, so a test may change them freely.
 */
#include "editors/fission/evaporation_model_plots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "deexcitation/prefragment_excitation.h"
#include "foundation/nucleus.h"
#include "plot/plot_content.h"
#include "plot/window/graph_window.h"
#include "settings/evaporation_settings.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

class EvaporationModelPlots : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSettings_ = gEvaporationSettings;
    savedChannels_ = gEvaporationChannels;
  }
  // Pending events run before the globals are written back, so work still queued by a closed
  // window sees the settings of its own test.
  void TearDown() override {
    QApplication::processEvents();
    gEvaporationSettings = savedSettings_;
    gEvaporationChannels = savedChannels_;
  }
  static std::vector<std::string> Names(const TMyPlot& plot) {
    std::vector<std::string> names;
    for (const PlotCurve& curve : plot.Curves()) names.push_back(curve.name);
    return names;
  }

  QWidget owner_;
  const Celement nucleus_{50, 70};

 private:
  EvaporationSettings savedSettings_;
  ChannelSwitches savedChannels_{};
};

TEST_F(EvaporationModelPlots, LevelDensityPlotPutsTheSettingsBack) {
  gEvaporationSettings.StateDensityMode = 1;
  gEvaporationSettings.Mode_manual = 0;
  TGraph* graph = PlotLevelDensities(&owner_, nucleus_);
  // The three curves need different models, while the user has one in force. A plot that switched
  // models and left the last one set would fail here.
  EXPECT_EQ(gEvaporationSettings.StateDensityMode, 1);
  EXPECT_EQ(gEvaporationSettings.Mode_manual, 0);
  ASSERT_EQ(graph->PlotCount(), 3);
  EXPECT_EQ(Names(graph->Plot(1)), (std::vector<std::string>{"[A]- Equidistant model", "[B]- as [A] + fission option",
                                                             "[C]- as [A] + shell corrections"}));
  graph->close();
}

TEST_F(EvaporationModelPlots, WidthWindowHasACurvePerChannelInUse) {
  // Switches 0, 2 and 4 are on, which must give the curves 1n, 1p and a, in that order.
  gEvaporationChannels = {1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
  gEvaporationSettings.Mode_manual = 0;
  gEvaporationSettings.Tunnelling = 1;
  TGraph* graph = PlotDecayWidths(&owner_, nucleus_);
  ASSERT_EQ(graph->PlotCount(), 2);
  const std::vector<std::string> expected = {"1n", "1p", "a"};
  EXPECT_EQ(Names(graph->Plot(0)), expected);
  EXPECT_EQ(Names(graph->Plot(1)), expected);
  // Both plots draw their channels in colours of their own.
  EXPECT_TRUE(graph->Plot(0).Colours());
  EXPECT_TRUE(graph->Plot(1).Colours());
  testing_support::SaveRenderings(*graph, "decay_width_plots");
  const std::string note = graph->GetNote(1);
  // With Mode_manual at 0 the note says auto for both entries, even though Tunnelling is 1, and
  // gives no distance.
  EXPECT_NE(note.find("St.Density: auto"), std::string::npos) << note;
  EXPECT_NE(note.find("Tunnelling: auto"), std::string::npos) << note;
  EXPECT_EQ(note.find("dR"), std::string::npos) << note;
  graph->close();
}

TEST_F(EvaporationModelPlots, BranchingRatiosOfEveryChannelAddUpToOne) {
  gEvaporationChannels = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // break-up and gamma too
  gEvaporationSettings.Mode_manual = 0;
  TGraph* graph = PlotDecayWidths(&owner_, Celement(20, 28));  // light: it breaks up when hot
  const std::vector<PlotCurve>& curves = graph->Plot(0).Curves();
  ASSERT_EQ(curves.size(), 11u);
  const int points = curves[0].curve->GetN();
  double largestBreakup = 0;
  for (int i = 0; i <= points; ++i) {
    double sum = 0;
    for (const PlotCurve& c : curves) {
      const double p = c.curve->GetValue(i);
      EXPECT_GE(p, 0) << c.name << " at " << c.curve->GetX(i);
      EXPECT_LE(p, 1 + 1e-12) << c.name << " at " << c.curve->GetX(i);
      sum += p;
    }
    EXPECT_NEAR(sum, 1, 1e-9) << "at " << curves[0].curve->GetX(i);
    // With all eleven channels on, a curve has the index of its switch, so curve 9 is break-up.
    largestBreakup = std::max(largestBreakup, curves[9].curve->GetValue(i));
  }
  // As the ratios add up to one, a value above 0.5 means that break-up outweighs the other ten
  // channels together. Without this check the sums could hold with break-up at zero throughout.
  EXPECT_GT(largestBreakup, 0.5);
  graph->close();
}

TEST_F(EvaporationModelPlots, ManualNoteNamesTheModelAndTheDistance) {
  gEvaporationSettings.Mode_manual = 1;
  gEvaporationSettings.StateDensityMode = 2;
  gEvaporationSettings.Tunnelling = 1;
  gEvaporationSettings.R_Evaporation = 5.7;
  const std::string note = DecayWidthNote();
  EXPECT_NE(note.find("St.Density: C;"), std::string::npos) << note;
  EXPECT_NE(note.find("Tunnelling: On;  dR=5.7 fm"), std::string::npos) << note;
  // The distance belongs to tunnelling: R_Evaporation is still 5.7, but the note drops it once
  // tunnelling is off.
  gEvaporationSettings.Tunnelling = 0;
  EXPECT_EQ(DecayWidthNote().find("dR"), std::string::npos);
}

}  // namespace
}  // namespace zefa::ui
