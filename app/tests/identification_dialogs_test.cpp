// The identification settings of a chart plot and their label styles.

#include "app/identification_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>

#include "foundation/scoped_value.h"
#include "platform/ui/controls.h"
#include "plot/my_plot.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing_support::FindById;
using testing_support::FindControl;

// Works the identification dialogs by control id as a user does, where 1 is OK and 2 is Quit, and
// checks what reaches the settings. TIdentDlg holds a plot's settings, and its style buttons open
// a TIdentOptionDlg for one PlotLabelStyle; because that one is modal, its actions are registered
// with WhenModalShows before the button is pressed. Accepted settings go back to the caller's
// object, and a stored default goes to gChartIdentSettings, which later plots start from, and to
// the settings file. The fixture points that file at a temporary folder and restores the globals
// it changes.
void Press(QWidget& root, int id) { qobject_cast<QAbstractButton*>(FindById(root, id))->click(); }

// Qt emits activated only for a choice by the user, not for setCurrentIndex, so it is sent by
// hand. A missing entry fails the test but returns from here only; the caller goes on.
void Choose(QWidget& root, int id, const QString& entry) {
  auto* combo = FindControl<QComboBox>(root, id);
  const int index = combo->findText(entry);
  ASSERT_GE(index, 0) << entry.toStdString();
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

bool SameStyle(const PlotLabelStyle& a, const PlotLabelStyle& b) {
  return a.width == b.width && a.height == b.height && a.italic == b.italic && a.bold == b.bold &&
         a.underline == b.underline && a.show == b.show && a.colour == b.colour && a.vshift == b.vshift;
}

class IdentificationDialogs : public ::testing::Test {
 protected:
  IdentificationDialogs()
      : workDir_(gWorkDir, folder_.Path() + "/"),
        workInRoot_(gWorkInRoot, 0),
        programDirWritable_(gProgramDirWritable, false),
        defaults_(gChartIdentSettings, PlotIdentSettings{}) {}
  void TearDown() override { QApplication::processEvents(); }

  // Declared first, since workDir_ is initialised from its path, and so destroyed last, after the
  // globals are back.
  testing::TempFolder folder_;
  // The settings file is the work directory's.
  ScopedValue<std::string> workDir_;
  ScopedValue<int> workInRoot_;
  ScopedValue<bool> programDirWritable_;
  ScopedValue<PlotIdentSettings> defaults_;
  testing_support::ScriptedUser user_;
};

TEST_F(IdentificationDialogs, DescriptionFollowsTheStyle) {
  // The fields run width, height, italic, bold, underline, show, colour, vertical shift, while the
  // text lists height before width: 2, -1 reads as Height -1 and Width +2.
  const PlotLabelStyle style{2, -1, 1, 0, 1, 1, 3, 0};
  EXPECT_EQ(LabelStyleDescription(style),
            "Height   : -1\nWidth    : +2\nItalic      : Yes\nBold      : no\nULine    : Yes\n"
            "Show     : If good seen\nColor     : White+Shading\nVertShift : +0\n");
  PlotIdentSettings settings;
  settings.values = style;
  TIdentDlg dialog(nullptr, settings);
  dialog.show();
  EXPECT_EQ(ControlText(FindById(dialog, 15315)), LabelStyleDescription(style));
  EXPECT_EQ(ControlText(FindById(dialog, 15314)), LabelStyleDescription(PlotLabelStyle{}));
}

TEST_F(IdentificationDialogs, OptionPreselectsTheChangesAndStoresTheChoice) {
  PlotLabelStyle style{0, 2, 0, 1, 0, 2, 5, -3};
  TIdentOptionDlg dialog(nullptr, style, "Option: Vaues");
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Option: Vaues");
  EXPECT_EQ(FindControl<QComboBox>(dialog, 15340)->currentText(), "+2");
  EXPECT_EQ(FindControl<QComboBox>(dialog, 15341)->currentText(), "+0");
  EXPECT_EQ(FindControl<QComboBox>(dialog, 15342)->currentText(), "-3");
  EXPECT_EQ(FindControl<QComboBox>(dialog, 15342)->count(), 10);
  // The show and colour buttons count up from 15301 and 15321: show 2 checks 15303 and colour 5
  // checks 15326.
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, 15303)->isChecked());
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, 15326)->isChecked());
  Choose(dialog, 15340, "-3");
  Choose(dialog, 15341, "+6");
  Press(dialog, 15330);
  Press(dialog, 15301);
  Press(dialog, 15322);
  Press(dialog, 1);
  // Height and width come from the two combos, italic from 15330, show 0 from 15301 and colour 1
  // from 15322; bold 1 and the vertical shift -3 were not touched and stay.
  EXPECT_TRUE(SameStyle(style, PlotLabelStyle{6, -3, 1, 1, 0, 0, 1, -3}));
}

TEST_F(IdentificationDialogs, QuitLeavesThePlotsSettingsAfterAStyleWasChanged) {
  TMyPlot plot;
  const PlotIdentSettings before = plot.IdentSettings();
  TIdentDlg dialog(nullptr, plot.IdentSettings());
  dialog.show();
  testing_support::WhenModalShows<QDialog>([](QDialog& options) {
    Press(options, 15332);
    Press(options, 1);
  });
  Press(dialog, 15312);
  // The dialog shows the changed style here, yet after Quit the plot must still have the old one.
  EXPECT_NE(ControlText(FindById(dialog, 15314)), LabelStyleDescription(before.labels));
  Press(dialog, 15351);
  Press(dialog, 2);
  EXPECT_TRUE(SameStyle(plot.IdentSettings().labels, before.labels));
  EXPECT_EQ(plot.IdentSettings().cellBorders, before.cellBorders);
}

TEST_F(IdentificationDialogs, CellBordersShowTheSwatchAndItsColourIsTheBorderColour) {
  PlotIdentSettings settings;
  TIdentDlg dialog(nullptr, settings);
  dialog.show();
  QWidget* swatch = FindById(dialog, 15353);
  EXPECT_TRUE(swatch->isHidden());
  Press(dialog, 15351);
  EXPECT_FALSE(swatch->isHidden());
  Press(dialog, 15351);
  EXPECT_TRUE(swatch->isHidden());
  // The third press leaves the box ticked, which OK stores as cellBorders 1.
  Press(dialog, 15351);
  user_.Dialogs().QueueColour(Rgb(200, 10, 20));
  testing_support::ClickControl(dialog, 15353);
  Press(dialog, 1);
  EXPECT_EQ(settings.cellBorders, 1);
  EXPECT_EQ(settings.borderColour, Rgb(200, 10, 20));
}

TEST_F(IdentificationDialogs, MakeItDefaultStoresTheDefaultForLaterPlotsAndTheSettingsFile) {
  PlotIdentSettings settings;
  TIdentDlg dialog(nullptr, settings);
  dialog.show();
  testing_support::WhenModalShows<QDialog>([](QDialog& options) {
    Choose(options, 15340, "+4");
    Press(options, 1);
  });
  Press(dialog, 15312);
  Press(dialog, 15321);  // all half-lives in seconds
  Press(dialog, 15352);  // no grids
  Press(dialog, 10519);
  Press(dialog, 1);
  EXPECT_EQ(settings.labels.height, 4);
  EXPECT_EQ(settings.halfLifeStyle, 0);
  EXPECT_EQ(settings.grids, 0);
  EXPECT_EQ(gChartIdentSettings.labels.height, 4);
  const TMyPlot later;
  EXPECT_EQ(later.IdentSettings().labels.height, 4);
  EXPECT_EQ(later.IdentSettings().grids, 0);
  const std::string file = folder_.Read("zefapp.ini");
  EXPECT_NE(file.find("[RDG_Ident]"), std::string::npos);
  EXPECT_NE(file.find("[RDG_Value]"), std::string::npos);
  // Height=4 is searched for in the whole file, not within a particular section.
  EXPECT_NE(file.find("Height=4"), std::string::npos);
}

// Checks no values; it writes pictures of both dialogs for a person to look at.
TEST_F(IdentificationDialogs, RenderForALook) {
  PlotIdentSettings settings;
  settings.cellBorders = 1;
  TIdentDlg dialog(nullptr, settings);
  dialog.show();
  testing_support::SaveRenderings(dialog, "identification");
  TIdentOptionDlg options(nullptr, settings.labels, "Option: Identification");
  options.show();
  testing_support::SaveRenderings(options, "identification_options");
}

}  // namespace
}  // namespace zefa::ui
