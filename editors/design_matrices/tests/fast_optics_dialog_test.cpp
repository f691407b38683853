/*
 * Checks the table that shows the line's optical blocks one per row and lets the user edit them in
 * place. Some tests call the free functions that pick the rows and format the cells, others open
 * the dialog and type into its edit fields. Edits reach the block at once, without waiting for OK.
 * Closing by either button sends the reset command to the main window, even when the table has no
 * rows.
 */
#include "editors/design_matrices/fast_optics_dialog.h"

#include <gtest/gtest.h>

#include "platform/ui/command_ids.h"
#include "beamline/drift_block.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "editors/design_matrices/fast_optics_cells.h"
#include "editors/design_matrices/spectrometer_dialog.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::TypeInto;

class FastOpticsTableTest : public BlockDialogTest {
 protected:
  static BLOCK_D* Dipole(double angle, double brho, double radius) {
    BLOCK_D* dipole = AddDipole();
    dipole->SetAngle(angle);
    dipole->SetField(brho);
    dipole->SetRadius(radius);
    return dipole;
  }
  // Makes a multipole of length 0.5 whose kind follows from the field that is not zero: the table
  // calls (-2, 0) QUAD and (0, 1.5) SEXT. The first arguments 5 and 6 differ so that column 7
  // shows which of the two settings it was taken from.
  static BLOCK_Drift* Multipole(double quadField, double sextField) {
    BLOCK_Drift* drift = AddDrift(0.5);
    drift->SetDriftType(kMagneticMultipole);
    drift->SetEffectiveLength(0.5);
    drift->SetQuadrupole(5, quadField);
    drift->SetSextupole(6, sextField);
    return drift;
  }
};

const std::string kNineDots = "\u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7";
const std::string kEightDots = "\u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7";

TEST_F(FastOpticsTableTest, RowsAreTheEnabledOpticalBlocksBeforeTheFirstEnabledCup) {
  BLOCK_Drift* first = AddDrift(1);
  AddDrift(2)->SetEnabled(false);
  Add(kMaterialBlock);
  BLOCK_D* dipole = AddDipole();
  Add(kFaradayCupBlock)->SetEnabled(false);
  BLOCK_Drift* last = AddDrift(3);
  Add(kFaradayCupBlock);
  AddDrift(4);
  // Drift 2 is disabled and the material block is not optical, so neither has a row. The disabled
  // cup does not end the table, but the enabled one does, which keeps drift 4 out.
  EXPECT_EQ(FastTableBlocks(), (std::vector<BLOCK*>{first, dipole, last}));
}

TEST_F(FastOpticsTableTest, NoRowsWhenTheCupComesFirst) {
  Add(kFaradayCupBlock);
  AddDrift(1);
  TSetupQuadDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.RowCount(), 0);
  dialog.Command(kIdCancel);  // the Escape key
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetAndRefreshAll});
}

TEST_F(FastOpticsTableTest, CellsOfTheBlockKinds) {
  // Column 4 of this dipole comes from 3 / 3 = 1, shown ten times larger and with the sign of the
  // angle: -10.0000.
  BLOCK_D* bend = Dipole(-30, 3, 3);
  // Radius 0 leaves nothing to divide by, so the field cell shows dots.
  BLOCK_D* flat = Dipole(30, 3, 0);
  // A drift of length 0 is listed as slits; its length still appears as 0.0000, while the field
  // and aperture cells are dotted.
  BLOCK_Drift* slits = AddDrift(0);
  BLOCK_Drift* sextupole = Multipole(0, 1.5);
  BLOCK_Drift* quadrupole = Multipole(-2, 0);
  struct Case {
    BLOCK* block;
    int column;
    std::string text;
  };
  const Case cases[] = {
      {bend, 4, " -10.0000"},  {bend, 5, "* 3.0000"},   {bend, 6, "*  -30.0"},    {bend, 7, "* 3.0000"},
      {flat, 4, kNineDots},    {slits, 4, kNineDots},   {slits, 5, kNineDots},    {slits, 6, "SLITS"},
      {slits, 7, kEightDots},  {slits, 9, kEightDots},  {slits, 3, "0.0000"},     {sextupole, 4, "  +1.5000"},
      {sextupole, 6, "SEXT"},  {sextupole, 7, "  6.0000"}, {quadrupole, 4, "  -2.0000"}, {quadrupole, 6, "QUAD"},
      {quadrupole, 7, "  5.0000"}, {quadrupole, 13, "e"}, {bend, 13, "S"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FastTableCell(*c.block, c.column), c.text) << c.block->GetLabel() << " column " << c.column;
  EXPECT_EQ(flat->Radius(), 0);  // showing the row keeps the radius
}

TEST_F(FastOpticsTableTest, CutsColumnShowsWhichItemsAct) {
  BLOCK_Drift* drift = AddDrift(1);
  for (int plane : {0, 1}) {
    drift->Plane(plane).acceptanceInUse = false;
    drift->Plane(plane).slits.SetBoundsEnabled(false);
    drift->Plane(plane).slits.SetEnabled(plane == 0);
  }
  // The cell holds three groups of two characters, one character per plane, with three spaces
  // between groups. The slits are the last group, and H stands for plane 0, the one switched on.
  EXPECT_EQ(FastTableCell(*drift, 11), "--   --   H-");
}

TEST_F(FastOpticsTableTest, SlitEditsRepairTheRangeAndShapes) {
  BLOCK_Drift* drift = AddDrift(1);
  for (int plane : {0, 1}) {
    drift->Plane(plane).slits.SetEnabled(true);
    // Asymmetric slits let one edge be typed without moving the other as its mirror image.
    drift->Plane(plane).slits.SetSymmetric(false, kKeepAsGiven);
  }
  drift->Aperture().SetSlitShape(kShapeEllipse);
  TSetupQuadDlg dialog(nullptr);
  dialog.show();
  ASSERT_EQ(dialog.RowCount(), 1);
  TypeInto(dialog, kFastSlitFirst, "30");  // X lower above the upper edge 20
  EXPECT_EQ(drift->X().slits.Lower(), 30);
  // The lower edge keeps the typed 30 and the upper edge, now below it, is moved to 30 + 1 = 31.
  EXPECT_EQ(drift->X().slits.Upper(), 31);
  EXPECT_EQ(CellText(dialog, kFastSlitFirst + 1), "31");
  ClickControl(dialog, kFastUseSlitsX);  // X slits off, Y on, ellipse
  EXPECT_FALSE(drift->X().slits.IsEnabled());
  EXPECT_FALSE(drift->X().slits.IsShown());
  // An ellipse needs both planes, so with X off the shape falls back to plain slits.
  EXPECT_EQ(drift->Aperture().SlitShape(), kShapeSlits);
  // The slit group starts at character 10, after two groups of two characters and two gaps of
  // three.
  EXPECT_EQ(dialog.CellText(0, 11).substr(10), "-V");
}

TEST_F(FastOpticsTableTest, QuitAndCancelAlwaysTellTheParent) {
  AddDrift(1);
  for (int button : {kIdOk, kIdCancel}) {
    // The recorder lives for the whole test, so the command from the first pass has to be dropped
    // before the second.
    mainWindow_.commands.clear();
    TSetupQuadDlg dialog(nullptr);
    dialog.show();
    EXPECT_TRUE(gBlockListEditorOpen);
    if (button == kIdOk)
      ClickControl(dialog, button);
    else
      dialog.Command(button);  // the Escape key
    EXPECT_FALSE(gBlockListEditorOpen);
    EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetAndRefreshAll});
  }
}

TEST_F(FastOpticsTableTest, NameAndLengthEditsGoStraightIntoTheBlock) {
  BLOCK_Drift* drift = AddDrift(1);
  TSetupQuadDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kFastAutomaticName);  // off: the name is the user's
  TypeInto(dialog, kFastBlockName, "Q-entry");
  EXPECT_EQ(drift->GetLabel(), "Q-entry");
  TypeInto(dialog, kFastLengthCell, "2.5");
  // OK has not been clicked yet: the block already has the new name and length, and the row shows
  // them.
  EXPECT_DOUBLE_EQ(drift->GetLength(), 2.5);
  EXPECT_EQ(dialog.CellText(0, 1), "Q-entry");
  EXPECT_EQ(dialog.CellText(0, 3), "2.5000");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(gBlockPanelsRescroll);
  // The flag is global and stays set after the dialog closes, so it is lowered here for the tests
  // that follow.
  gBlockPanelsRescroll = false;
}

// Renderings for a look: build/test/renderings/fast_optics_table*.png.
TEST_F(FastOpticsTableTest, TableRenders) {
  AddDrift(1.5);
  Multipole(-2, 0);
  Dipole(-30, 3, 3);
  Multipole(0, 1.5);
  AddDrift(0);
  TSetupQuadDlg dialog(nullptr);
  dialog.show();
  dialog.SelectRow(1);
  testing_support::SaveRenderings(dialog, "fast_optics_table");
  // The saved picture is not compared with anything; the row count is what this test asserts, one
  // row for each block added, the zero-length drift included.
  EXPECT_EQ(dialog.RowCount(), 5);
  dialog.reject();
}

}  // namespace
}  // namespace zefa::ui
