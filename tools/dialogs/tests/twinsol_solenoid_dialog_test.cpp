/*
 * Tests the dialogs for one solenoid and for its electrode. They check how field and current are
 * derived from each other, how OK refuses a coil that does not fit its block, and when edits
 * travel back. An edit goes first into the dialog's working copy and reaches the caller's coil on
 * OK; the electrode dialog in turn hands its values to that working copy.
 */
#include "tools/dialogs/twinsol_solenoid_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/system/number_conversion.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class TwinsolSolenoidDialogTest : public ::testing::Test {
 protected:
  // The same quantity may sit in an edit or in a label; the edit is tried first and the label is
  // the fallback.
  std::string Shown(QWidget& dialog, int id) {
    if (auto* edit = FindControl<QLineEdit>(dialog, id)) return edit->text().toStdString();
    return FindControl<QLabel>(dialog, id)->text().toStdString();
  }
  double Value(QWidget& dialog, int id) { return TextToDouble(Shown(dialog, id)); }

  testing_support::ScriptedUser user_;
  o_solenoid coil_;
  Cproj ion_{18, 22, 18, 10.0, 1.0, kEnA};
};

// The mode decides which quantity is typed and which is derived and read-only. For 59 the text
// 2.13462 is 0.03618 * 59, and multiplied by the geometry factor 1.6334 it gives the peak field
// 3.4867.
TEST_F(TwinsolSolenoidDialogTest, FieldAndCurrentFollowEachOther) {
  coil_.fieldMode = kCurrentGiven;
  coil_.current = 59;
  coil_.UpdateGeometry();
  TSolenoidDlg dialog(nullptr, coil_, ion_, true);
  dialog.show();
  EXPECT_EQ(Shown(dialog, kTsMaText), "2.13462");
  EXPECT_NEAR(Value(dialog, kTsPeakFieldEdit), 3.4867, 5e-5);
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kTsPeakFieldEdit)->isReadOnly());
  TypeInto(dialog, kTsCurrentEdit, "30");
  // The factor depends on the length 0.5944 and the radius 0.21 and comes to about 1.6334, so a
  // current of 30 gives a field of about 1.7729.
  const double u = 0.5944 / std::sqrt(0.21 * 0.21 + 0.5944 * 0.5944 / 4);
  EXPECT_NEAR(Value(dialog, kTsPeakFieldEdit), 0.03618 * 30 * u, 5e-6);
  // B(0) given: the current follows.
  ClickControl(dialog, kTsPeakFieldRadio);
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kTsCurrentEdit)->isReadOnly());
  TypeInto(dialog, kTsPeakFieldEdit, "2");
  // The same relation turned round: 2 / (0.03618 * 1.6334) = 33.843.
  EXPECT_EQ(Shown(dialog, kTsCurrentEdit), "33.843");
  EXPECT_EQ(Shown(dialog, kTsBlockLengthText), "0.5944");
  // Nothing reaches the caller's coil before OK.
  EXPECT_EQ(coil_.fieldMode, kCurrentGiven);
  EXPECT_EQ(coil_.current, 59);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(coil_.fieldMode, kPeakFieldGiven);
  // The derived current is handed back along with the new mode, not just the typed field.
  EXPECT_NEAR(coil_.current, 33.843, 5e-4);
}

TEST_F(TwinsolSolenoidDialogTest, OkChecksThatThePartsHoldTheCoil) {
  TSolenoidDlg dialog(nullptr, coil_, ion_, true);
  dialog.show();
  // A coil of 0.6 no longer fits the block of 0.5944, so OK must report it and keep the dialog
  // open.
  TypeInto(dialog, kTsCoilLengthEdit, "0.6");
  ClickControl(dialog, kIdOk);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text,
            "Check geometry consistency!\n\nCells: 1st and 2nd halfs,\n vs. Coil lengths");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Error is the Solenoid Geometry!");
  EXPECT_TRUE(dialog.isVisible());
  ClickControl(dialog, kIdCancel);
  EXPECT_DOUBLE_EQ(coil_.coilLength, 0.5944);

  TSolenoidDlg exact(nullptr, coil_, ion_, true);
  exact.show();
  // The boundary case: 0.2972 is exactly half of 0.5944, so the part just holds its half of the
  // coil. OK has to accept equality, and the message count stays at the one from before.
  TypeInto(exact, kTsFirstPartEdit, "0.2972");
  ClickControl(exact, kIdOk);
  EXPECT_FALSE(exact.isVisible());
  EXPECT_EQ(user_.Channel().Messages().size(), 1u);
}

// Follows an electrode value through both levels: from the electrode dialog to the working copy,
// and from there to the caller's coil after the second OK.
TEST_F(TwinsolSolenoidDialogTest, ElectrodeSettingsEditTheWorkingCopy) {
  TSolenoidDlg dialog(nullptr, coil_, ion_, true);
  dialog.show();
  auto* settings = FindControl<QPushButton>(dialog, kTsElectrodeButton);
  EXPECT_FALSE(settings->isEnabled());
  EXPECT_FALSE(FindControl<QWidget>(dialog, kTsGasCheck)->isEnabled());
  ClickControl(dialog, kTsElectrodeCheck);
  EXPECT_TRUE(settings->isEnabled());
  testing_support::WhenModalShows<TElectrodeDlg>([](TElectrodeDlg& electrode) {
    EXPECT_EQ(FindControl<QLineEdit>(electrode, kTeFirstEdit)->text(), "0.288");
    EXPECT_EQ(FindControl<QLineEdit>(electrode, kTeFirstEdit + 4)->text(), "-30000.0");
    // A length of 0 is not kept; it comes back as 0.1.
    TypeInto(electrode, kTeFirstEdit, "0");
    TypeInto(electrode, kTeFirstEdit + 5, "-1e3");
    ClickControl(electrode, kIdOk);
  });
  ClickControl(dialog, kTsElectrodeButton);
  EXPECT_DOUBLE_EQ(dialog.WorkingCopy().electrode.length, 0.1);
  EXPECT_DOUBLE_EQ(dialog.WorkingCopy().electrode.outerPotential, -1000);
  // The working copy has the electrode on by now, while the caller's coil must still have it off.
  EXPECT_FALSE(coil_.electrode.on);
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(coil_.electrode.on);
  EXPECT_DOUBLE_EQ(coil_.electrode.length, 0.1);
}

// Renderings for a look: build/test/renderings/twinsol_solenoid*.png, twinsol_electrode*.png.
TEST_F(TwinsolSolenoidDialogTest, Renders) {
  TSolenoidDlg dialog(nullptr, coil_, ion_, true);
  dialog.show();
  testing_support::SaveRenderings(dialog, "twinsol_solenoid");
  TElectrodeDlg electrode(nullptr, coil_.electrode);
  electrode.show();
  testing_support::SaveRenderings(electrode, "twinsol_electrode");
  EXPECT_FALSE(testing_support::Render(electrode, 2).isNull());
}

}  // namespace
}  // namespace zefa::ui
