/*
 * Checks the beam analyzer's window on a line with one dipole: what it reads from the line on
 * opening, how its linked inputs follow one another, and when its table of ray shifts is valid.
 * The fixture sets the global beam and projectile before the window is made and puts the old ones
 * back afterwards. Calculate fills the table and enables the plot, and a later change of an input
 * clears both. An input that cannot be used leaves the table empty.
 */
#include "tools/dialogs/rigidity_analyzer_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "beamline/beam.h"
#include "beamline/dipole_block.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

// 12C6+ at 100 MeV/u through empty target and stripper onto a 45 degree, 3 m
// dipole at 3.2 Tm; beam spreads dX = 1.5 mm and dP/P = 0.5 %.
class RigidityAnalyzerDialogTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    for (BLOCK_Compound* matter : {static_cast<BLOCK_Compound*>(gTargetBlock),
                                   static_cast<BLOCK_Compound*>(gStripperBlock)})
      matter->Material().SetThickness(0, kMicron);
    auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock));
    dipole->SetRadius(3);
    // The negative angle checks that the window shows the size of the bend only: its angle field
    // is expected to read 45.
    dipole->SetAngle(-45);
    dipole->SetField(3.2);
    savedProjectile_ = gProjectile;
    gProjectile = &beam_;
    // The beam is copied by value, as its elements are overwritten next. For the projectile,
    // keeping the pointer is enough.
    savedBeam_.Assign(gBeam);
    gBeam[0] = 1.5;
    gBeam[5] = 0.5;
  }
  void TearDown() override {
    gBeam.Assign(savedBeam_);
    gProjectile = savedProjectile_;
    LineTest::TearDown();
  }
  // The cells have consecutive ids, three to a row: row 1, column 1 is the first cell + 4, the
  // middle of the table.
  std::string Cell(const TBeamAnalyzer& dialog, int k, int column) const {
    return dialog.Text(kAnalyzerFirstCell + 3 * k + column);
  }
  Cproj beam_{6, 6, 6, 100, 1, 0};
  Cproj* savedProjectile_ = nullptr;
  BEAM savedBeam_;
  testing_support::ScriptedUser user_;
};

TEST_F(RigidityAnalyzerDialogTest, OpensOnTheFirstDipoleAndShowsTheRaysAfterCalculate) {
  TBeamAnalyzer dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kAnalyzerFirstInputEdit), "3.2");
  EXPECT_EQ(dialog.Text(kAnalyzerRadiusEdit), "3");
  EXPECT_EQ(dialog.Text(kAnalyzerAngleEdit), "45");
  EXPECT_EQ(dialog.Input().positionSpread, 1.5);
  // The field follows from the rigidity as B = Brho / R, here 3.2 / 3 = 1.067 T.
  EXPECT_NEAR(dialog.Input().dipole.field, 3.2 / 3, 1e-12);
  EXPECT_EQ(dialog.Text(kAnalyzerBrhoDispersion), "---");
  EXPECT_FALSE(FindById(dialog, kAnalyzerPlotButton)->isEnabled());
  EXPECT_FALSE(FindById(dialog, kAnalyzerRadiusWarning)->isVisible());

  ClickControl(dialog, kAnalyzerCalculateButton);
  ASSERT_TRUE(dialog.Computed());
  EXPECT_TRUE(FindById(dialog, kAnalyzerPlotButton)->isEnabled());
  const RigidityAnalysis& r = dialog.Analysis();
  for (int k = 0; k < 3; ++k) {
    EXPECT_NE(Cell(dialog, k, 2), " ");
    // The columns run against the order of the rays: in row 1, column 2 shows ray 3 and column 0
    // shows ray 5. Swapping the two would mirror the table.
    EXPECT_EQ(Cell(dialog, k, 2), TidyNumber("%7.3g", r.rays[3 * k].shift)) << "R - dX stands under + d X";
    EXPECT_EQ(Cell(dialog, k, 0), TidyNumber("%7.3g", r.rays[3 * k + 2].shift));
  }
  EXPECT_EQ(dialog.Text(kAnalyzerBrhoDispersion), Format("%.2f", r.brhoDispersion));
  testing_support::SaveRenderings(dialog, "rigidity_analyzer");

  // The test owns the plot. Declared after the dialog, it is destroyed before it.
  std::unique_ptr<QWidget> plot(dialog.CmPlot());
  auto* graph = dynamic_cast<TGraph*>(plot.get());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Brho Analyzer");
  EXPECT_EQ(std::string(graph->GetNote(1)), "Dipole =>  Radius = 3.00 m      dR = 0.100 m      Angle = 45.00 deg");

  // Results belong to the inputs they were computed from, so editing one blanks the cells and
  // disables the plot until the next Calculate.
  TypeInto(dialog, kAnalyzerAngleEdit, "30");
  EXPECT_FALSE(dialog.Computed());
  EXPECT_EQ(Cell(dialog, 1, 1), " ");
  EXPECT_FALSE(FindById(dialog, kAnalyzerPlotButton)->isEnabled());
}

TEST_F(RigidityAnalyzerDialogTest, InputsRadiusAndFieldsFollowTheRules) {
  TBeamAnalyzer dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kAnalyzerFirstInputRadio + kDipoleField);
  // The chosen input drives the others: 1.5 T at a radius of 3 m gives 4.5 Tm.
  TypeInto(dialog, kAnalyzerFirstInputEdit + kDipoleField, "1.5");
  const DipoleSettings& s = dialog.Input().dipole;
  EXPECT_EQ(dialog.Text(kAnalyzerFirstInputEdit), "4.5");
  EXPECT_NEAR(s.field, s.brho / 3, 1e-12);
  // The electric field is Erho / R too, with a factor of 0.001 between the units of the two.
  EXPECT_NEAR(s.electricField, s.erho / 3 * 0.001, 1e-9);

  ClickControl(dialog, kAnalyzerFirstInputRadio + kDipoleElectricField);
  EXPECT_EQ(dialog.Text(18843), "ELECTROSTATIC");
  // Half of the smallest radius allowed, 0.001 m. The stored input keeps 3 while the edit shows
  // what was typed.
  TypeInto(dialog, kAnalyzerRadiusEdit, "0.0005");
  EXPECT_TRUE(FindById(dialog, kAnalyzerRadiusWarning)->isVisible());
  EXPECT_EQ(dialog.Input().radius, 3) << "the last valid radius is kept";
  // The electric field is left out of the loop because it is the chosen input, which the user
  // types and the window does not derive.
  for (int input : {kDipoleBrho, kDipoleField, kDipoleErho})
    EXPECT_EQ(dialog.Text(kAnalyzerFirstInputEdit + input), "-") << "no stale value beside an impossible radius";
  dialog.CmCalculate();
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Radius must be a number from 0.001 to 1e+20 m; \"0.0005\" was typed.");
  EXPECT_FALSE(dialog.Computed());
  // Typed while the radius is invalid, so the rigidity stays at the earlier 4.5. The 0 takes
  // effect only once the radius is 3 again.
  TypeInto(dialog, kAnalyzerFirstInputEdit + kDipoleElectricField, "0");
  EXPECT_NEAR(dialog.Input().dipole.brho, 4.5, 1e-9) << "not recomputed while the radius is invalid";
  TypeInto(dialog, kAnalyzerRadiusEdit, "3");
  EXPECT_FALSE(FindById(dialog, kAnalyzerRadiusWarning)->isVisible());
  EXPECT_EQ(dialog.Input().dipole.electricField, 0);
  dialog.CmCalculate();
  EXPECT_FALSE(dialog.Computed()) << "a field not above 0 leaves the table";
  EXPECT_EQ(Cell(dialog, 1, 1), " ");
}

}  // namespace
}  // namespace zefa::ui
