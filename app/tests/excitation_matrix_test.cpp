// The E* vs. sigma matrix and the fit it evaluates at each point, with a
// model whose cross sections follow the two parameters in a known way.

#include "app/excitation_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/cross_section_fit.h"
#include "foundation/chart_tables.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "plot/plot_content.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Sn-120: 10 E mb, Sn-122: 2 E mb, Zr-90: sigma mb; nothing above E = 25.
class LinearModel : public ExcitationFitModel {
 public:
  // Above E = 25 every cross section is 0, which the fit takes as no model value. The grids that
  // include E = 30 use this to get invalid points.
  double CrossSection(int A, int Z) override {
    if (energy > 25) return 0;
    if (Z == 50) return A == 120 ? 10 * energy : A == 122 ? 2 * energy : 0;
    return Z == 40 && A == 90 ? width : 0;
  }
  int LowestZ() const override { return 1; }
  double MeanEnergy() const override { return energy; }
  double Width() const override { return width; }
  void SetExcitation(double e, double s) override { energy = e, width = s; }
  double Parameter(int index) const override { return index == 1 ? energy : index == 4 ? width : 0; }
  // Index 1 sets the energy and any other index the width, while Parameter gives 0 for indexes
  // other than 1 and 4.
  void SetParameter(int index, double value) override { index == 1 ? energy = value : width = value; }
  // The flag starts as true and can only fall to false, so one recalculation with visible plots is
  // enough to be noticed at the end.
  void Recompute() override { hiddenWhileRunning = hiddenWhileRunning && gHiddenPlots; }
  std::string ReactionText() const override { return "132Sn (200 MeV/u) + Be"; }
  std::string MethodText() const override { return "linear test model"; }

  // These starting values lie on none of the grid points used below, so finding them again after a
  // run shows that the model was restored.
  double energy = 13.3;
  double width = 9.6;
  bool hiddenWhileRunning = true;
};

class ExcitationMatrixTest : public ::testing::Test {
 protected:
  // Each ScopedValue puts a test value into a global and gives the old one back when the fixture
  // ends. The folder gets its closing slash here because results_.Path() comes without one.
  ExcitationMatrixTest()
      : folder_(gFitResultsFolder, results_.Path() + "/"),
        netName_(gDataFitLogFile, "ZEFA_net.fit"),
        minName_(gDataFitMinLogFile, "ZEFA_min.fit"),
        settings_(gDataFitSettings, DataFitSettings()) {
    AllocateChartTables();
    // Marks the tin isotopes from A = 116 to 126 as known, which covers the measured ones on the Z
    // = 50 line.
    for (int N = 66; N <= 76; ++N) SetNuclideState(Celement(50, N), 1);
    data_.SetCrossSection(Celement(50, 70), 100, 0, 0, 0, 0);
    data_.SetCrossSection(Celement(50, 72), 50, 0, 0, 0, 0);
    // Zr-90 lies off the Z = 50 line, so it enters the total sums but not the local ones.
    data_.SetCrossSection(Celement(40, 50), 10, 0, 0, 0, 0);
    data_.SetCrossSection(Celement(50, 71), 70, 0, 1, 0, 0);  // another mechanism
  }

  // Runs with the grid and weights given; the correction flag off unless asked.
  std::vector<TGraph*> Run(const std::string& document, DataFitSettings grid) {
    ExcitationMatrixInput input;
    input.documentPath = document;
    // Stands in for the settings dialog: it assigns the grid and, through the comma operator,
    // returns true as if the user had accepted.
    input.editSettings = [grid](DataFitSettings& s) { return s = grid, true; };
    input.data = &data_;
    input.line = &line_;
    input.model = &model_;
    return RunExcitationSigmaMatrix(&owner_, input);
  }
  static DataFitSettings Grid(double e0, double e1, int nE, double s0, double s1, int nS, int divide = 0) {
    DataFitSettings s;
    s.energyMin = e0, s.energyMax = e1, s.energyPoints = nE;
    s.sigmaMin = s0, s.sigmaMax = s1, s.sigmaPoints = nS;
    // With all weights at 1 the combined value is the plain sum of the four measures, which the
    // expected tables can be checked against.
    s.weights = {1.0, 1.0, 1.0, 1.0};
    s.divide = divide;
    return s;
  }

  // This folder must be declared before folder_, because members are built in declaration order
  // and folder_ uses its path.
  testing::TempFolder results_;
  ScopedValue<std::string> folder_, netName_, minName_;
  ScopedValue<DataFitSettings> settings_;
  testing_support::ScriptedUser user_;
  QWidget owner_;
  CSfile data_;
  CrossSectionFitLine line_{kAxisZ, kAxisN, 50};
  LinearModel model_;
};

// E = 10, sigma = 5: local Sn-120 (100 vs 100) and Sn-122 (20 vs 50): chi2
// 900 / 50 = 18, mean |log10| log10(2.5) / 2; total adds Zr-90 (5 vs 10):
// chi2 20.5, mean |log10| (log10 2.5 + log10 2) / 3.
TEST_F(ExcitationMatrixTest, FitSumsOfOnePoint) {
  model_.SetExcitation(10, 5);
  data_.showChi2 = 1;
  chi2_box box;
  ComputeCrossSectionFit(box, data_, 0, line_, model_);
  // count covers the nuclides on the line and almostCount all that were compared. Sn-121 is in
  // neither, as it belongs to mechanism 1 and the fit is made for 0.
  EXPECT_EQ(box.count, 2);
  EXPECT_EQ(box.almostCount, 3);
  EXPECT_DOUBLE_EQ(box.chi2, 18.0);
  EXPECT_DOUBLE_EQ(box.almostChi2, 20.5);
  EXPECT_NEAR(box.lod, std::log10(2.5) / 2, 1e-15);
  EXPECT_NEAR(box.almostLod, (std::log10(2.5) + std::log10(2.0)) / 3, 1e-15);

  // No model value for any user cross section: the box is cleared, not kept.
  model_.SetExcitation(30, 5);
  // The same box is used again on purpose: its old sums must disappear when no nuclide can be
  // compared.
  ComputeCrossSectionFit(box, data_, 0, line_, model_);
  EXPECT_EQ(box.almostCount, 0);
  EXPECT_EQ(box.chi2, 0.0);
}

TEST_F(ExcitationMatrixTest, OnePointGridUsesTheWholeRangeAndRawSums) {
  // The step is the range divided by the number of points less one: 20 / 2 = 10 for three points.
  // One point takes the whole range, 20, and an empty range gives 1 instead of 0.
  EXPECT_EQ(GridStep(10, 30, 1), 20.0);
  EXPECT_EQ(GridStep(10, 30, 3), 10.0);
  EXPECT_EQ(GridStep(10, 10, 1), 1.0);
  const auto maps = Run("/somewhere/run.zpp", Grid(10, 30, 1, 5, 20, 1));
  // The chi2 columns hold ln(1 + chi2): 18 gives ln 19 = 2.9444 and 20.5 gives ln 21.5 = 3.0681.
  // The last column adds the four measures: 2.9444 + 0.1990 + 3.0681 + 0.2330 = 6.4445. The file
  // name comes from the document, run.zpp giving run_net.fit.
  EXPECT_EQ(results_.Read("run_net.fit"),
            "N\tEnergy\tSigma\tNlocal\tNtotal\tChi2_Local\tLogDif_this\tCh2_Total\tLogDif_total\tCombine\n"
            "1\t10.00\t5.00\t2\t3\t2.9444e+00\t1.9897e-01\t3.0681e+00\t2.3299e-01\t6.4445e+00\n");
  // With a single point the minimum and maximum are the same, so both differences are zero.
  EXPECT_EQ(results_.Read("run_min.fit"),
            "model\tminimum  \tEnergy\tSigma\tmaximum\tAbs.Delta\tRel.Delta\n"
            "Chi2 L\t2.944e+00\t10.00\t5.00\t2.944e+00\t0.000e+00\t0.000e+00\n"
            "LD   L\t1.990e-01\t10.00\t5.00\t1.990e-01\t0.000e+00\t0.000e+00\n"
            "Chi2 T\t3.068e+00\t10.00\t5.00\t3.068e+00\t0.000e+00\t0.000e+00\n"
            "LD   T\t2.330e-01\t10.00\t5.00\t2.330e-01\t0.000e+00\t0.000e+00\n"
            "comb T\t6.444e+00\t10.00\t5.00\t6.444e+00\t0.000e+00\t0.000e+00\n");
  EXPECT_EQ(maps.size(), 5u);
  // The run hands its windows over to the caller, so each test deletes them.
  for (TGraph* map : maps) delete map;
}

// 2 x 2 grid, E 10 and 30, sigma 5 and 15, sums divided by the counts: the
// points at E = 30 have no model value and neither a line nor a cell; the
// running number counts them.
TEST_F(ExcitationMatrixTest, GridFilesMapsAndInvalidPoints) {
  const auto maps = Run("", Grid(10, 30, 2, 5, 15, 2, 1));
  // sigma 15: Zr-90 model 15 vs 10: total chi2 18 + 2.5 = 20.5 as before, log10 1.5.
  EXPECT_EQ(results_.Read("ZEFA_net.fit"),
            "N\tEnergy\tSigma\tNlocal\tNtotal\tChi2_Local\tLogDif_this\tCh2_Total\tLogDif_total\tCombine\n"
            "1\t10.00\t5.00\t2\t3\t2.3026e+00\t1.9897e-01\t2.0584e+00\t2.3299e-01\t4.7929e+00\n"
            "3\t10.00\t15.00\t2\t3\t2.3026e+00\t1.9897e-01\t2.0584e+00\t1.9134e-01\t4.7513e+00\n");
  // When two points tie, as for both local measures, the first one is named. The relative
  // difference is taken from the minimum: 0.04165 / 0.1913 = 0.2177.
  EXPECT_EQ(results_.Read("ZEFA_min.fit"),
            "model\tminimum  \tEnergy\tSigma\tmaximum\tAbs.Delta\tRel.Delta\n"
            "Chi2 L\t2.303e+00\t10.00\t5.00\t2.303e+00\t0.000e+00\t0.000e+00\n"
            "LD   L\t1.990e-01\t10.00\t5.00\t1.990e-01\t0.000e+00\t0.000e+00\n"
            "Chi2 T\t2.058e+00\t10.00\t5.00\t2.058e+00\t0.000e+00\t0.000e+00\n"
            "LD   T\t1.913e-01\t10.00\t15.00\t2.330e-01\t4.165e-02\t2.177e-01\n"
            "comb T\t4.751e+00\t10.00\t15.00\t4.793e+00\t4.165e-02\t8.765e-03\n");
  EXPECT_TRUE(model_.hiddenWhileRunning);
  // Plots are hidden only during the run; the flag, the model's parameters and the chi2 setting
  // must all be back at their old values afterwards.
  EXPECT_FALSE(gHiddenPlots);
  EXPECT_EQ(model_.MeanEnergy(), 13.3);
  EXPECT_EQ(model_.Width(), 9.6);
  EXPECT_EQ(data_.showChi2, 0);
  ASSERT_EQ(maps.size(), 5u);
  const char* titles[] = {"Fit plot: Chi2 Local", "Fit plot: LogDif local", "Fit plot: Chi2 Total",
                          "Fit plot: LogDif Total", "Fit plot: Combined"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(maps[k]->Title(), titles[k]);
    EXPECT_TRUE(maps[k]->isVisible());
    // One cell for each valid point; the two at E = 30 leave gaps in the map instead of cells with
    // a zero.
    EXPECT_EQ(maps[k]->Plot(0).Cells().size(), 2u);
  }
  EXPECT_STREQ(maps[1]->GetNote(1), "Local \"Z=50\"     Weights: 1.00  1.00  1.00  1.00       Correction: Yes");
  maps[4]->resize(800, 600);
  testing_support::SaveRenderings(*maps[4], "excitation_matrix");
  for (TGraph* map : maps) delete map;
}

// The only cross section left belongs to mechanism 1, while the fit compares mechanism 0. The net
// file then holds its heading alone, and the five maps are still made, but without cells.
TEST_F(ExcitationMatrixTest, WithoutUserCrossSectionsOfTheMechanismEveryPointIsInvalid) {
  data_.Clear();
  data_.SetCrossSection(Celement(50, 70), 100, 0, 1, 0, 0);
  const auto maps = Run("", Grid(10, 20, 2, 5, 5, 1));
  EXPECT_EQ(results_.Read("ZEFA_net.fit"),
            "N\tEnergy\tSigma\tNlocal\tNtotal\tChi2_Local\tLogDif_this\tCh2_Total\tLogDif_total\tCombine\n");
  ASSERT_EQ(maps.size(), 5u);
  EXPECT_TRUE(maps[0]->Plot(0).Cells().empty());
  for (TGraph* map : maps) delete map;
}

TEST_F(ExcitationMatrixTest, CancelAndUncreatableFilesStopBeforeTheGrid) {
  ExcitationMatrixInput input;
  // The editing step answers false, as a cancelled dialog would. The run must end there, before
  // any file is created, so the folder stays empty.
  input.editSettings = [](DataFitSettings&) { return false; };
  EXPECT_TRUE(RunExcitationSigmaMatrix(&owner_, input).empty());
  EXPECT_EQ(results_.Listing(), "");

  // The folder does not exist and is not created by the run, so opening the result files fails.
  // folder_ still gives the original global back when the fixture ends.
  gFitResultsFolder = results_ / "missing/";
  EXPECT_TRUE(Run("", Grid(10, 30, 1, 5, 20, 1)).empty());
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Error of file creation!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "AA matrix fit");
  // The model still has its starting energy, since the error comes before the first grid point is
  // set.
  EXPECT_EQ(model_.MeanEnergy(), 13.3);
}

}  // namespace
}  // namespace zefa
