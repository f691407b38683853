// The matrix-envelope dialog: the stored options preselect their buttons, Plot
// stores the choices (writing the program settings file only with "Make it
// default"), Quit stores nothing, the scratch button has the main window keep
// the quadrupole fields.

#include "commands/matrix_envelope_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <filesystem>

#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::FindControl;

// Opens the matrix-envelope dialog over a started program and compares the global options, the
// settings file and a beam-line block before and after its buttons are pressed. SetUp starts the
// program and then removes the settings file, so a file found later was written by the dialog.
// SetOptions gives the global options a known state, which has to happen before a dialog is
// constructed because the dialog reads them to check its buttons.
class MatrixEnvelopeDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    std::filesystem::remove(SettingsFile());
  }
  static std::string SettingsFile() { return gWorkDir + "/zefapp.ini"; }
  static void SetOptions(int xy, int matrix, int dimension, int diagonal) {
    gOptions->EnvelopeXY = xy, gOptions->EnvelopeMatrix = matrix;
    gOptions->EnvelopeDimension = dimension, gOptions->EnvelopeDiagonal = diagonal;
  }
};

TEST_F(MatrixEnvelopeDialogTest, PreselectsAndStoresOnPlotOnly) {
  // The case that writes the settings file has to come last: the file is not removed between
  // cases, so an earlier write would break the check that it is absent.
  struct Case {
    int button;
    bool makeDefault;
    int xy;  // after choosing "Y, Y'"
    bool written;
  } cases[] = {{kIdCancel, false, 2, false}, {kEnvelopePlotButton, false, 1, false}, {kEnvelopePlotButton, true, 1, true}};
  for (const Case& c : cases) {
    // Repeated for each case, since a plotted case leaves EnvelopeXY at 1 instead of 2.
    SetOptions(2, 0, 1, 2);
    TMatrixEnvelopeDlg dialog(&Window());
    dialog.show();
    for (int id : {15503, 15509, 15517, 15528}) EXPECT_TRUE(FindControl<QAbstractButton>(dialog, id)->isChecked()) << id;
    // Moves the choice from button 15503, checked for the stored 2, to 15502, which stands for 1.
    // After Quit the option must still be 2.
    FindControl<QAbstractButton>(dialog, 15502)->click();
    if (c.makeDefault) FindControl<QAbstractButton>(dialog, kEnvelopeMakeDefault)->click();
    ClickControl(dialog, c.button);
    EXPECT_EQ(dialog.result(), c.button == kIdCancel ? kIdCancel : kIdOk);
    EXPECT_EQ(gOptions->EnvelopeXY, c.xy);
    // The dimension was not touched in the dialog, so storing must give back the same 1.
    EXPECT_EQ(gOptions->EnvelopeDimension, 1);
    EXPECT_EQ(std::filesystem::exists(SettingsFile()), c.written) << c.makeDefault;
  }
  // Reads the file left behind by the last case.
  EXPECT_NE(testing::ReadBytes(SettingsFile()).find("[MatrixEnvelope]"), std::string::npos);
}

TEST_F(MatrixEnvelopeDialogTest, ScratchButtonHasTheMainWindowKeepTheQuadFieldsAndStaysOpen) {
  auto* multipole = static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, nullptr, gStripperBlock));
  multipole->SetDriftType(kMagneticMultipole);
  // The two values differ on purpose: the scratch field must end up as the second, 4.5, and not
  // the first, 5.0.
  multipole->SetQuadrupole(5.0, 4.5);
  TMatrixEnvelopeDlg dialog(&Window());
  dialog.show();
  ClickControl(dialog, kEnvelopeScratchButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(multipole->ScratchQuadField(), 4.5);
  delete multipole;
  testing_support::SaveRenderings(dialog, "matrix_envelope");
  // The dialog must not be narrower than its layout needs to show the controls.
  EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
}

}  // namespace
}  // namespace zefa::ui
