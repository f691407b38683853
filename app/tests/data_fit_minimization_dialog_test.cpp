// The minimisation dialog: the conditions, the enabling of the parameter
// controls, the thermalisation switch, the ".fitset" buttons, a fit shown in
// a text window, and command 19039 opening it modeless.

#include "app/data_fit_minimization_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <array>
#include <memory>

#include "app/aa_fit_settings.h"
#include "app/analysis_dialog_parts.h"
#include "app/data_fit_commands.h"
#include "app/data_fit_conditions.h"
#include "app/tests/analysis_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::AnalysisFixture;
using testing::QuadraticModel;
using testing_support::ClickControl;
using testing_support::TypeInto;

// Runs the minimisation dialog against a small quadratic model in place of the reaction model, so
// a fit is quick and its answer is known. The dialog works on the model by reference, which lets
// the tests read back in model_.values what a button did, while bounds and switches are read from
// the global fit settings. File names are queued for the file dialogs and messages are collected
// by the scripted user, so nothing waits for a person.
class DataFitMinimizationDialogTest : public AnalysisFixture {
 protected:
  DataFitMinimizationDialogTest() {
    // The chart tables have to exist before SetNuclideState writes the states of Z = 17, N = 16 to
    // 22 into them.
    AllocateChartTables();
    for (int N = 16; N <= 22; ++N) SetNuclideState(Celement(17, N), 1);
    gFitResultsFolder = results_.Path() + "/";
    model_.user = &user_.Channel();
  }

  testing_support::ScriptedUser user_;
  testing::TempFolder results_;
  // Declared after user_ and so destroyed before it, which keeps the model's pointer to the user
  // channel valid for the model's whole life.
  QuadraticModel model_{data_};
};

bool Enabled(Dialog& dialog, int id) { return testing_support::FindById(dialog, id)->isEnabled(); }

TEST_F(DataFitMinimizationDialogTest, ConditionsAndTheEnablingOfTheParameters) {
  BreakCondition(1);
  gFireballSettings.thermalization = 0;
  gAAFitSettings.timeCoefUse = 1;
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  EXPECT_FALSE(Enabled(dialog, kIdOk));
  EXPECT_EQ(dialog.Text(kAnalysisErrorLine), AnalysisConditionError(2));
  // A failing condition blocks OK only: fitting and showing the initial state stay available.
  EXPECT_TRUE(Enabled(dialog, kMinFit));
  EXPECT_TRUE(Enabled(dialog, kMinShowInitial));
  EXPECT_EQ(dialog.Text(ParameterValueCell(1)), "12.00000");
  EXPECT_EQ(dialog.Text(ParameterLowerCell(4)), "4.000");
  EXPECT_EQ(dialog.Text(kMinIterations), "1000");
  // With thermalisation off the time coefficient cannot be used, and showing the dialog also
  // clears the stored switch that was set to 1 above, not just the box.
  EXPECT_FALSE(Enabled(dialog, kMinTimeUse));
  EXPECT_FALSE(dialog.IsChecked(kMinTimeUse));
  EXPECT_EQ(gAAFitSettings.timeCoefUse, 0);
  EXPECT_TRUE(Enabled(dialog, ParameterBoundBox(1)));
  EXPECT_TRUE(Enabled(dialog, ParameterUpperCell(1)));
  // Unchecking a parameter's use box writes to the settings at once and disables its bound
  // controls, with no OK needed.
  ClickControl(dialog, ParameterUseBox(1));
  EXPECT_EQ(gAAFitSettings.energyUse[1], 0);
  EXPECT_FALSE(Enabled(dialog, ParameterBoundBox(1)));
  EXPECT_FALSE(Enabled(dialog, ParameterLowerCell(1)));
  EXPECT_FALSE(Enabled(dialog, ParameterBoundBox(0)));
  ClickControl(dialog, kAnalysisMakeConditions);
  EXPECT_TRUE(Enabled(dialog, kIdOk));
}

TEST_F(DataFitMinimizationDialogTest, InitialConditionsUseTheTypedValue) {
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  TypeInto(dialog, ParameterValueCell(1), "13");
  ClickControl(dialog, kMinShowInitial);
  EXPECT_EQ(model_.values[1], 13);
  EXPECT_EQ(dialog.Text(kMinPoints), "2(2)");
  EXPECT_GT(dialog.Fit().InitialTarget(), 0);
  EXPECT_EQ(dialog.Text(kMinTargetValue), Format("%.2e", dialog.Fit().InitialTarget()));
}

// The buttons that take the cells change only what was typed over: the five decimals shown
// of a value, or the three of a bound, are not read back in its stead.
TEST_F(DataFitMinimizationDialogTest, NothingTypedChangesNothing) {
  // These values have more digits than the cells show. Read back from its cell, 12.3456789 would
  // become 12.34568 and the bound 11.23456789 would become 11.235, so the exact comparisons below
  // catch any needless rewriting.
  model_.values = {1.23456789, 12.3456789, -0.0123456789, 0, 8.00000049, 0, 1.0000001, 3.14159265};
  gAAFitSettings.energyBounds[1] = 11.23456789;
  const std::array<double, 8> values = model_.values;
  const AAFitSettings bounds = gAAFitSettings;
  for (const int button : {static_cast<int>(kMinShowInitial), static_cast<int>(kIdOk)}) {
    SCOPED_TRACE(button);
    TDataFitMinimizationDlg dialog(nullptr, model_);
    dialog.show();
    ClickControl(dialog, button);
    EXPECT_EQ(model_.values, values);
    EXPECT_TRUE(gAAFitSettings == bounds);
  }
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  TypeInto(dialog, ParameterValueCell(2), "-0.5");
  ClickControl(dialog, kMinShowInitial);
  EXPECT_EQ(model_.values[2], -0.5);
  // Typing into one cell must not cause its neighbours to be read back in rounded form.
  EXPECT_EQ(model_.values[0], values[0]);
}

// The time coefficient takes what the model and a document take, from 1e-20: 0 and -1 are refused
// with a message, and the coefficient stays.
TEST_F(DataFitMinimizationDialogTest, TheTimeCoefficientTakesItsRange) {
  // 1e-21 lies just under the limit and is refused, while 1e-20 itself is accepted below, so the
  // limit is inclusive.
  for (const char* typed : {"0", "-1", "1e-21"}) {
    SCOPED_TRACE(typed);
    TDataFitMinimizationDlg dialog(nullptr, model_);
    dialog.show();
    // The channel keeps the messages of earlier rounds, so only growth beyond this count shows
    // that the present value was refused.
    const std::size_t before = user_.Channel().Messages().size();
    TypeInto(dialog, ParameterValueCell(kTimeCoefParameter), typed);
    ClickControl(dialog, kMinShowInitial);
    EXPECT_GT(user_.Channel().Messages().size(), before);
    EXPECT_EQ(model_.values[kTimeCoefParameter], 3);
    dialog.close();
  }
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  TypeInto(dialog, ParameterValueCell(kTimeCoefParameter), "1e-20");
  ClickControl(dialog, kMinShowInitial);
  EXPECT_EQ(model_.values[kTimeCoefParameter], 1e-20);
}

TEST_F(DataFitMinimizationDialogTest, SettingsFileSavedLoadedAndRefused) {
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  const std::string path = results_.Path() + "/mine.fitset";
  TypeInto(dialog, ParameterLowerCell(1), "11");
  // The name must be queued before the click, since the file dialog asks for it during the click.
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kMinSaveSettings);
  EXPECT_EQ(dialog.SettingsPath(), path);
  // Saving takes the cells first: the bound of 11 was only typed, yet it is in the file.
  EXPECT_EQ(ReadAAFitFile(path, AAFitFile())->fit.energyBounds[1], 11);

  // Both are changed after saving, so the 11 and the 17 checked below can only come from the file,
  // which therefore carries the local line along with the bounds.
  gAAFitSettings = AAFitSettings();
  gLocalLineValue = 3;
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kMinLoadSettings);
  EXPECT_EQ(gAAFitSettings.energyBounds[1], 11);
  EXPECT_EQ(gLocalLineValue, 17);
  EXPECT_EQ(dialog.Text(ParameterLowerCell(1)), "11.000");

  // Taken before 10.5 is typed. The save fails because its folder does not exist, and the typed
  // bound must then not stay in the settings either.
  const AAFitSettings kept = gAAFitSettings;
  TypeInto(dialog, ParameterLowerCell(1), "10.5");
  user_.Dialogs().QueueFileName(results_.Path() + "/missing/mine.fitset");
  ClickControl(dialog, kMinSaveSettings);
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_EQ(user_.Channel().Messages().back().text, "mine.fitset");
  EXPECT_EQ(user_.Channel().Messages().back().caption, "Couldn't open file!");
  EXPECT_TRUE(gAAFitSettings == kept);
}

// Load with a file that cannot be read or holds a value no fit allows: a
// message, and the settings and the cells stay as they were.
TEST_F(DataFitMinimizationDialogTest, ARefusedSettingsFileSaysSoAndKeepsTheSettings) {
  // Set before the text is made, because the replacement below searches for Niter=77. If that were
  // not found, replace would throw for a position out of range.
  gLevmarSettings.itmax = 77;
  gAbrasionAblationLastZ = 12;
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  const std::string kept = AAFitFileText(CurrentAAFitFile());
  const std::string shown = dialog.Text(ParameterLowerCell(1));
  std::string sound = kept;
  sound.replace(sound.find("Niter=77"), 8, "Niter=-3");
  // Four ways to be refused: a folder in place of a file, a negative iteration count in an
  // otherwise good file, a bound that is not a number, and a pair of bounds crossed at 30 and 20.
  const std::string paths[] = {results_.Path(), results_.Write("iterations.fitset", sound),
                               results_.Write("bound.fitset", "[E_bound]\nEbound01=nan\n"),
                               results_.Write("crossed.fitset", "[Sig_bound]\nSbound01=30\nSbound11=20\n")};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::size_t before = user_.Channel().Messages().size();
    user_.Dialogs().QueueFileName(path);
    ClickControl(dialog, kMinLoadSettings);
    ASSERT_EQ(user_.Channel().Messages().size(), before + 1);
    EXPECT_NE(user_.Channel().Messages().back().text.find(path), std::string::npos);
    // Comparing the whole settings as text also reveals a file that was applied in part before its
    // bad value was met.
    EXPECT_EQ(AAFitFileText(CurrentAAFitFile()), kept);
    EXPECT_EQ(dialog.Text(ParameterLowerCell(1)), shown);
    EXPECT_NE(dialog.SettingsPath(), path);
  }
}

// Counts the displays of the gauges made while it lives: those made and those still shown.
class GaugeDisplayCount {
 public:
  // The installer hands back the maker that was in force, which the destructor puts back.
  // previous_ is declared last, so both counters are initialized before the new maker can be
  // called.
  GaugeDisplayCount()
      : previous_(InstallGaugeDisplayMaker([this](const TMyGauge&) {
          ++made_;
          return std::make_unique<Display>(shown_);
        })) {}
  ~GaugeDisplayCount() { InstallGaugeDisplayMaker(previous_); }
  int Made() const { return made_; }
  int Shown() const { return shown_; }

 private:
  class Display : public GaugeDisplay {
   public:
    // Counting up here and down in the destructor makes the number equal to the displays alive
    // now. The reference requires the counter to outlive them.
    explicit Display(int& shown) : shown_(shown) { ++shown_; }
    ~Display() override { --shown_; }
    void GaugeChanged(const TMyGauge&) override {}
    void GaugeFinished(const TMyGauge&) override {}

   private:
    int& shown_;
  };

  int made_ = 0;
  int shown_ = 0;
  GaugeDisplayMaker previous_;
};

// The progress of the fit is shown while it runs only.
TEST_F(DataFitMinimizationDialogTest, FitShowsItsLogAndRestoreBringsBackTheStart) {
  const GaugeDisplayCount gauges;
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  EXPECT_EQ(gauges.Made(), 0);
  ClickControl(dialog, kMinFit);
  EXPECT_EQ(gauges.Made(), 1);
  // One display was made and none is left, so the fit removed its gauge before the click returned.
  EXPECT_EQ(gauges.Shown(), 0);
  EXPECT_NEAR(model_.values[1], 13.3, 1e-3);
  // Stricter than the check on the model: the text reads 13.30000 only for a value within about
  // 0.000005 of 13.3.
  EXPECT_EQ(dialog.Text(ParameterValueCell(1)), "13.30000");
  EXPECT_EQ(dialog.findChildren<TListWin*>().size(), 1u);
  EXPECT_EQ(dialog.Text(kMinTargetValue), Format("%.2e", dialog.Fit().FinalTarget()));
  // Restore returns to the values from before the fit, so parameter 1 goes from 13.3 back to 12.
  ClickControl(dialog, kMinRestore);
  EXPECT_EQ(model_.values[1], 12);
  EXPECT_EQ(dialog.Text(ParameterValueCell(4)), "8.00000");
}

TEST_F(DataFitMinimizationDialogTest, CommandOpensTheDialogModeless) {
  testing_support::RecordingMainWindow target;
  BindDataFitCommands(target, nullptr, [] { return std::string("/home/user/experiments/argon.zef"); });
  ASSERT_TRUE(target.CommandTarget::Command(kCmMinimizationOfExcitation));
  EXPECT_EQ(gDataFitMinLevLogFile, "argon.mfit");
  // The command returns while the dialog is still open and gives no handle to it, so it is looked
  // up among the application's top-level windows.
  TDataFitMinimizationDlg* opened = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<TDataFitMinimizationDlg*>(widget); dialog && dialog->isVisible()) opened = dialog;
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(opened->isModal());
  EXPECT_EQ(opened->Text(kAnalysisLogName), "argon");
  opened->close();
}

TEST_F(DataFitMinimizationDialogTest, Renders) {
  TDataFitMinimizationDlg dialog(nullptr, model_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "data_fit_minimization");
}

}  // namespace
}  // namespace zefa::ui
