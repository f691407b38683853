// The peak edit dialog: the name typed is cut to 39 characters, OK writes name
// and available flag, Cancel nothing.

#include "plot/window/edit_peak_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::TypeInto;

TEST(EditPeakDialogTest, OkWritesTheCutNameAndTheFlagCancelNothing) {
  testing_support::ScriptedUser user;
  struct Case {
    int button;
    const char* typed;
    const char* name;
    bool good;
  } cases[] = {
      {kIdOk, "123456789012345678901234567890123456789012345", "123456789012345678901234567890123456789", false},
      {kIdOk, "", "", false},
      {kIdOk, "  132Sn 50+  ", "132Sn 50+", false},  // the peak file keeps no blanks at the ends
      {kIdCancel, "other", "132Sn", true},
  };
  for (const Case& c : cases) {
    PlotPeak peak;
    peak.label = "7";
    peak.name = "132Sn";
    TEditPeakDlg dialog(nullptr, peak);
    dialog.show();
    dialog.Control<QLineEdit>(11312)->clear();
    TypeInto(dialog, 11312, c.typed);
    dialog.Control<QCheckBox>(11311)->click();
    ClickControl(dialog, c.button);
    EXPECT_EQ(peak.name, c.name) << c.typed;
    EXPECT_EQ(peak.good, c.good) << c.typed;
  }
  // A comma, the peak file's separator, is refused with the field named; the dialog stays open.
  {
    PlotPeak peak;
    peak.name = "132Sn";
    TEditPeakDlg dialog(nullptr, peak);
    dialog.show();
    dialog.Control<QLineEdit>(11312)->clear();
    TypeInto(dialog, 11312, "132Sn, 50+");
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(peak.name, "132Sn");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(user.Channel().Messages().empty());
    EXPECT_EQ(user.Channel().Messages().back().text.rfind("Name: ", 0), 0u);
  }
  PlotPeak peak;
  peak.label = "12";
  peak.name = "Spot near 100Sn";
  TEditPeakDlg dialog(nullptr, peak);
  dialog.show();
  testing_support::SaveRenderings(dialog, "edit_peak");
  EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
  QApplication::processEvents();
}

}  // namespace
}  // namespace zefa::ui
