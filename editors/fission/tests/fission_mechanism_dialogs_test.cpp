/*
 * Drives the Coulomb fission and abrasion-fission dialogs, and the barrier potential plot, the way
 * a user would: create, press, type, close. The dialogs work directly on global options, so the
 * tests look at gOptions, the active-mechanism mask and the fissile region before and after
 * closing. What a dialog sends to the main window is recorded in mainWindow_, and what it tells
 * the user is recorded in the channel of user_. The fixture ties these recorders and the nuclei to
 * the globals and unties them afterwards, so one test's settings do not reach the next.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <string>

#include "platform/ui/command_ids.h"
#include "beamline/tests/line_fixture.h"
#include "deexcitation/af_fissile_region.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/fission/barrier_potential_plot.h"
#include "editors/fission/coulomb_fission_dialog.h"
#include "foundation/mechanisms.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "editors/fission/tests/press.h"
#include "testing/gui_harness.h"
#include "testing/page_renderings.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/test_paths.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class FissionMechanismTest : public LineTest {
 protected:
  // The options are copied after the base fixture has run, so TearDown returns them to the state
  // in which the test received them. The mechanism mask starts empty, so bits found later were set
  // during the test.
  void SetUp() override {
    LineTest::SetUp();
    saved_ = *gOptions;
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
    gSettingNucleus = &selected_;
    gMainWindowTarget = &mainWindow_;
    region_ = std::make_unique<AF_FissileRegion>();
    gAfFissileRegion = region_.get();
    gActiveMechanisms = 0;
  }
  // Events still queued are handled while the pointers are valid; after that each global that
  // refers to a member is cleared. The normalization is set back to 1 by hand because it is not
  // part of gOptions and one test leaves it at 0.
  void TearDown() override {
    QApplication::processEvents();
    gAfFissileRegion = nullptr;
    gMainWindowTarget = nullptr;
    gSettingNucleus = nullptr;
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    gActiveMechanisms = 0;
    gCoulombFissionNormalization = 1;
    *gOptions = saved_;
    LineTest::TearDown();
  }
  // Messages pile up for the whole test, so a loop that expects exactly one per case has to clear
  // the channel first.
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }
  static std::string LabelText(QWidget& dialog, int id) {
    return FindControl<QLabel>(dialog, id)->text().toStdString();
  }
  static bool Enabled(QWidget& dialog, int id) { return FindControl<QWidget>(dialog, id)->isEnabled(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  Cproj beam_{92, 146, 92, 1000, 1, 0};
  Creglage selected_{50, 82};
  std::unique_ptr<AF_FissileRegion> region_;

 private:
  ProgramOptions saved_;
};

TEST_F(FissionMechanismTest, CoulombNormalizationIsKeptByCancel) {
  TMechanismCoulombFissionDlg dialog(nullptr);
  dialog.Create();
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, kNormalizationChannelRadio)->isChecked());
  EXPECT_FALSE(Enabled(dialog, kFisThreePointsRadio));
  EXPECT_FALSE(Enabled(dialog, kFisManualExCell));
  testing_support::SaveRenderings(dialog, "coulomb_fission");
  Press(dialog, kNormalizationConstantRadio);
  ClickControl(dialog, kIdCancel);
  // Pressing the radio writes the global at once and Cancel does not take it back, so the value
  // stays 0. No refresh is sent on this path.
  EXPECT_EQ(gCoulombFissionNormalization, 0);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(FissionMechanismTest, CoulombThreePointsStillShowsWhenStored) {
  // Mode 1 is the three-point mode. Its radio cannot be picked by the user, yet it has to appear
  // checked when the options already hold that mode.
  gOptions->FisDeexcitFunctionPoints = 1;
  TMechanismCoulombFissionDlg dialog(nullptr);
  dialog.Create();
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, kFisThreePointsRadio)->isChecked());
  EXPECT_FALSE(Enabled(dialog, kFisThreePointsRadio));
  dialog.close();
}

// The same two numbers are typed in each case; the cases differ in the mode left checked and in
// the button that closes the dialog.
struct ManualCase {
  const char* name;
  int closeWith;     // kIdOk or kIdCancel
  int modeRadio;     // radio checked before closing
  bool stored;       // the typed Ex and CS are stored
  bool refreshed;    // 26203 and 26208 are sent
};

TEST_F(FissionMechanismTest, CoulombManualValuesOnlyWithManualAndOk) {
  const ManualCase cases[] = {
      {"cancel", kIdCancel, kFisManualRadio, false, false},
      {"ok in average mode", kIdOk, kFisAverageRadio, false, false},
      {"ok in manual mode", kIdOk, kFisManualRadio, true, true},
  };
  for (const ManualCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, since an earlier one may have stored its numbers.
    gOptions->FisDeexcitFunctionPoints = 0;
    gOptions->FisEXmanually = 20;
    gOptions->FisCSmanually = 1000;
    mainWindow_.commands.clear();
    TMechanismCoulombFissionDlg dialog(nullptr);
    dialog.Create();
    EXPECT_EQ(FindControl<QLineEdit>(dialog, kFisManualExCell)->text(), "20");
    // Manual mode comes first because it opens the cells for typing. The case's own mode is
    // pressed after the typing, so "ok in average mode" closes with new numbers in the cells that
    // must still be dropped.
    Press(dialog, kFisManualRadio);
    EXPECT_TRUE(Enabled(dialog, kFisManualCsCell));
    TypeInto(dialog, kFisManualExCell, "35.5");
    // The exponent form is read as 2500.
    TypeInto(dialog, kFisManualCsCell, "2.5e3");
    Press(dialog, c.modeRadio);
    ClickControl(dialog, c.closeWith);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(gOptions->FisEXmanually, c.stored ? 35.5 : 20);
    EXPECT_EQ(gOptions->FisCSmanually, c.stored ? 2500 : 1000);
    EXPECT_EQ(mainWindow_.commands.empty(), !c.refreshed);
  }
}

TEST_F(FissionMechanismTest, CoulombManualValueChangeAloneRefreshes) {
  // Manual mode is already stored, so opening and pressing OK changes nothing and sends nothing.
  // In the second dialog the typed 21 is then the sole reason for the refresh.
  gOptions->FisDeexcitFunctionPoints = 2;
  TMechanismCoulombFissionDlg dialog(nullptr);
  dialog.Create();
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(mainWindow_.commands.empty());
  TMechanismCoulombFissionDlg again(nullptr);
  again.Create();
  TypeInto(again, kFisManualExCell, "21");
  ClickControl(again, kIdOk);
  EXPECT_EQ(mainWindow_.commands,
            (std::vector<int>{kCmClearModelCaches, kCmRefreshSetupAndMenus, kCmClearCalculations}));
}

// One typed text per case, entered into otherwise default options.
struct LimitCase {
  int cell;
  const char* text;
  const char* message;  // null: accepted
};

TEST_F(FissionMechanismTest, AbrasionFissionBoundaryAndCoefficientLimits) {
  // Both ends of the first boundary are accepted, 15 and 150, although the message is written with
  // "<". The second boundary is compared with the first, which is 80 by default: 80 passes as
  // equal and 79.9 is refused. The coefficients may run from 0.1 to 1, ends included.
  const LimitCase cases[] = {
      {kAfBoundaryCell, "15", nullptr},
      {kAfBoundaryCell, "150", nullptr},
      {kAfBoundaryCell, "14.9", "15 < E_boundary_1 < 150!"},
      {kAfBoundaryCell, "150.1", "15 < E_boundary_1 < 150!"},
      {kAfBoundaryCell + 1, "80", nullptr},
      {kAfBoundaryCell + 1, "79.9", "E_bound LOW >\nE_bound HIGH !"},
      {kAfBoundaryCell + 1, "100000", nullptr},
      {kAfZbCoefCell, "0.1", nullptr},
      {kAfNbCoefCell, "1", nullptr},
      {kAfZbCoefCell, "0.09", "check coefficients to get Zstop and Nstop!"},
      {kAfNbCoefCell, "1.01", "check coefficients to get Zstop and Nstop!"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell) + " " + c.text);
    *gOptions = ProgramOptions{};
    user_.Channel().Clear();
    TAbrasionFissionDlg dialog(nullptr);
    dialog.Create();
    TypeInto(dialog, c.cell, c.text);
    ClickControl(dialog, kIdOk);
    if (c.message == nullptr) {
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_TRUE(Messages().empty());
    } else {
      // A refused value keeps the dialog open and gives one message, so the test has to close it
      // itself.
      EXPECT_TRUE(dialog.isVisible());
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].text, c.message);
      dialog.close();
    }
    // The flag must drop on both ways out, through OK and through close().
    EXPECT_FALSE(gAbrasionFissionDlgOpen);
  }
}

TEST_F(FissionMechanismTest, AbrasionFissionStopNumbersOfUranium) {
  TAbrasionFissionDlg dialog(nullptr);
  dialog.Create();
  EXPECT_TRUE(gAbrasionFissionDlgOpen);
  EXPECT_EQ(LabelText(dialog, kAfZstopText), "Z_stop =  69");
  EXPECT_EQ(LabelText(dialog, kAfNstopText), "N_stop = 117");
  // Z_stop is the coefficient times the projectile's charge: 0.5 x 92 = 46. The label follows the
  // typing without waiting for OK.
  TypeInto(dialog, kAfZbCoefCell, "0.5");
  EXPECT_EQ(LabelText(dialog, kAfZstopText), "Z_stop =  46");
  EXPECT_EQ(LabelText(dialog, kAfStatusText), "no calculations were found");
  // With no calculation present there is nothing to plot or to restore, so both buttons are off.
  EXPECT_FALSE(Enabled(dialog, kAfPlotButton));
  EXPECT_FALSE(Enabled(dialog, kAfRestoreButton));
  testing_support::SavePageRenderings(dialog, "abrasion_fission");
  dialog.close();
}

TEST_F(FissionMechanismTest, AbrasionFissionOpenedUnderAnotherMechanismAndCancelled) {
  gOptions->MainMechanism = kProjectileFragmentation;
  gOptions->AbrasionFissionRegions = 4;
  const double cs = region_->Nucleus(1).GetCrossSection();
  TAbrasionFissionDlg dialog(nullptr);
  dialog.Create();
  // Opening under a foreign mechanism selects the low region as primary at once and adds its bit
  // to the mask: 4 | 1 = 5.
  EXPECT_EQ(gOptions->MainMechanism, kAbrasionFissionLow);
  EXPECT_EQ(gOptions->AbrasionFissionRegions, 5);
  EXPECT_FALSE(Enabled(dialog, kAfUseBox));
  // Bit 1 is clear in mask 5, so the middle region's cell is hidden. isVisibleTo asks about the
  // cell relative to the dialog and does not need the dialog itself to be on screen.
  EXPECT_FALSE(FindControl<QLineEdit>(dialog, kAfCrossSectionCell + 1)->isVisibleTo(&dialog));
  TypeInto(dialog, kAfCrossSectionCell + 2, "12.5");
  TypeInto(dialog, kAfBoundaryCell, "40");
  // The typed cross section goes into the region's nucleus before the dialog is closed, so Cancel
  // has to undo it there as well as in the options.
  EXPECT_EQ(region_->Nucleus(2).GetCrossSection(), 12.5);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
  EXPECT_EQ(gOptions->AbrasionFissionRegions, 4);
  EXPECT_EQ(gOptions->AbrasionFissionEboundary[0], 80);
  EXPECT_EQ(region_->Nucleus(1).GetCrossSection(), cs);
  EXPECT_NE(region_->Nucleus(2).GetCrossSection(), 12.5);
  EXPECT_FALSE(gAbrasionFissionDlgOpen);
}

TEST_F(FissionMechanismTest, AbrasionFissionOkMakesTheMaskFollowTheBoxes) {
  gOptions->MainMechanism = kAbrasionFissionMiddle;
  // Mask 7 has the low, middle and high bits set. Clearing the low box leaves 7 - 1 = 6, and the
  // middle one stays because it is the primary region.
  gOptions->AbrasionFissionRegions = 7;
  gActiveMechanisms = 1u << kAbrasionFissionHigh;
  TAbrasionFissionDlg dialog(nullptr);
  dialog.Create();
  Press(dialog, kAfUseBox);  // low off
  Press(dialog, kAfUseBox + 1);  // the primary region's box cannot be cleared
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(gOptions->AbrasionFissionRegions, 6);
  // The mask held just the high bit before; OK adds the middle one, so it matches the boxes left
  // checked.
  EXPECT_EQ(gActiveMechanisms, (1u << kAbrasionFissionMiddle) | (1u << kAbrasionFissionHigh));
  EXPECT_EQ(mainWindow_.commands,
            (std::vector<int>{kCmClearModelCaches, kCmRefreshSetupAndMenus, kCmClearCalculations}));
  // OK has also kept a copy of the regions in slot 0, with the middle region (index 1) as primary.
  // The restore dialog shows that copy.
  ASSERT_NE(region_->Saved(0), nullptr);
  EXPECT_EQ(region_->SavedRegionIndex(), 1);
  TAbrasionFissionRestoreDlg restore(nullptr);
  restore.Create();
  EXPECT_TRUE(FindControl<QAbstractButton>(restore, kAfPrimaryRadio + 1)->isChecked());
  EXPECT_FALSE(FindControl<QAbstractButton>(restore, kAfUseBox)->isChecked());
  testing_support::SaveRenderings(restore, "abrasion_fission_restore");
  restore.close();
}

// Settings from a file that is not a document: the user is told why and nothing changes.
TEST_F(FissionMechanismTest, AbrasionFissionLoadSaysWhyAFileIsRefused) {
  gOptions->MainMechanism = kAbrasionFissionLow;
  const std::string path = (testing::RunFolder() / "not_a_document.zpp").string();
  // The unnamed stream is destroyed at the end of the statement, so the file is complete before
  // the dialog reads it. The boundary of 20 would be acceptable as a value; the refusal is about
  // the form of the file.
  std::ofstream(path) << "AbrasionFission\nEboundary1 = 20\n";
  TAbrasionFissionDlg dialog(nullptr);
  dialog.Create();
  const double boundary = gOptions->AbrasionFissionEboundary[0];
  const double cs = region_->Nucleus(0).GetCrossSection();
  // The answer has to be queued before the click, because the load button asks for the file name
  // during the click.
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kAfLoadButton);
  ASSERT_EQ(Messages().size(), 1u);
  const RecordingUserChannel::Message& message = Messages().back();
  EXPECT_EQ(message.caption, "Abrasion-Fission: the file is refused");
  // rfind with position 0 tests for a prefix: the message begins with the path on its own line,
  // and the next check demands a reason after it.
  EXPECT_EQ(message.text.rfind(path + "\n", 0), 0u) << message.text;
  EXPECT_GT(message.text.size(), path.size() + 1);
  EXPECT_EQ(gOptions->AbrasionFissionEboundary[0], boundary);
  EXPECT_EQ(region_->Nucleus(0).GetCrossSection(), cs);
  ClickControl(dialog, kIdCancel);
}

TEST_F(FissionMechanismTest, BarrierPotentialOfTheProjectile) {
  gOptions->MainMechanism = kProjectileFragmentation;
  // The plot window becomes a child of this widget, which is how findChild can reach it.
  QWidget owner;
  PlotFissionBarrierPotential(&owner);
  auto* graph = owner.findChild<TGraph*>();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Potential energy at fission barrier for 238U");
  EXPECT_EQ(graph->Plot(0).Count(), 2);
  EXPECT_EQ(std::string(graph->GetNote(1)), "shell ~1:    N = 83;      dU = -2.65 MeV;       2C = 0.70 MeV");
  graph->close();
}

}  // namespace
}  // namespace zefa::ui
