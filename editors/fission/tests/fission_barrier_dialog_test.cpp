/*
 * Drives the fission barrier dialog as a user would, by typing into cells, pressing buttons and
 * closing with OK or Cancel, and then compares the cell texts with the barrier functions and the
 * global options. Number cells act on the options when they are left, and Cancel takes that back;
 * the chosen model and the nucleus are stored on OK only. The display momentum Lx is different: it
 * is static to the dialog class and survives Cancel, so tests that change it set it back to 10.
 * Other tests follow the two plot buttons to the graph windows they open, and check the curve data
 * directly.
 */
#include "editors/fission/fission_barrier_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <string>

#include "platform/ui/command_ids.h"
#include "deexcitation/data_set_labels.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_barrier_table.h"
#include "deexcitation/rotating_liquid_drop.h"
#include "platform/ui/cell_numbers.h"
#include "editors/fission/fission_barrier_plot.h"
#include "editors/fission/tests/press.h"
#include "editors/mechanisms/tests/known_nuclei.h"
#include "foundation/charge_state_setting.h"
#include "foundation/scoped_value.h"
#include "platform/ui/command_target.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/data_base_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::KnownNuclei;
using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::LeaveField;
using testing_support::TypeInto;

// Types the text into the cell and moves on, as a user does.
void Enter(QWidget& dialog, int cell, const QString& text) {
  TypeInto(dialog, cell, text);
  LeaveField(dialog, cell);
}

// The value cell of model 0; adding m gives the cell of model m, so + 1 is FisRot.
constexpr int kBarfitColumn = kBarrierModelValueFirst;

// Gives the dialog the globals it works with: a selected nucleus, a main window that records the
// commands sent to it, and a scripted user that collects messages. The options and both odd-even
// constants are saved, because the dialog changes them while it is open.
class FissionBarrierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *gOptions;
    savedDeltas_ = {gNdeltaOddEven, gZdeltaOddEven};
    gSelectedNucleus = &selected_;
    gMainWindowTarget = &mainWindow_;
  }
  void TearDown() override {
    // Events run first, while the two global pointers still lead to live objects. The pointers are
    // then cleared, because the members they point to die with the fixture.
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    gSelectedNucleus = nullptr;
    *gOptions = saved_;
    gNdeltaOddEven = savedDeltas_[0];
    gZdeltaOddEven = savedDeltas_[1];
  }
  static bool Enabled(QWidget& dialog, int id) { return FindControl<QWidget>(dialog, id)->isEnabled(); }
  static std::string GroupTitle(QWidget& dialog) {
    return FindControl<QGroupBox>(dialog, kBarrierInformationGroup)->title().toStdString();
  }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  KnownNuclei known_;
  // A separate object from uranium_, which the dialog edits by reference, so a test can tell
  // whether OK updated both.
  Creglage selected_{92, 146};
  Celement uranium_{92, 146};

 private:
  ProgramOptions saved_;
  std::array<double, 2> savedDeltas_{};
};

TEST_F(FissionBarrierTest, ShowsEveryModelAndTheValuesAtLx) {
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  const int Lx = TFissionBarrierDlg::DisplayMomentum();
  EXPECT_EQ(dialog.Text(kDisplayMomentumCell), std::to_string(Lx));
  for (int m = 0; m < kBarrierModelCount; ++m) {
    const double b = FissionBarrierOf(uranium_, 0, gOptions->FissionBarrierFactor, m, true);
    // A barrier that is zero or negative is shown as a dash, not as a number.
    EXPECT_EQ(dialog.Text(kBarrierModelValueFirst + m), b > 0 ? TidyNumber("%.2f", b) : "-") << m;
  }
  EXPECT_GT(CellDouble(dialog.Text(kBarfitColumn)), 0);
  // 238 is the mass number, 92 protons plus 146 neutrons.
  EXPECT_EQ(dialog.Text(kYrastAtLx), TidyNumber("%.2f", YrastEnergy(238, 92, Lx)));
  EXPECT_NE(dialog.Text(kBarfitAtLx), "");
  EXPECT_NE(dialog.Text(kGroundStateAtLx), "");
  EXPECT_EQ(dialog.Text(kBarrierModelFirst), gFissionBarrierModelLabels[0]);
  EXPECT_EQ(GroupTitle(dialog), "Sierk barrier information");
  EXPECT_TRUE(Enabled(dialog, kBarrierMomentumPlot));
}

TEST_F(FissionBarrierTest, LightNucleusHasTheFixedBarfitBarrier) {
  // With both corrections off and a factor of 1 nothing is added to or scaled in the model's own
  // value, so the fixed barrier appears as it is.
  gOptions->FissionBarrierShell = 0;
  gOptions->FissionBarrierOddEven = 0;
  gOptions->FissionBarrierFactor = 1;
  Celement oxygen(8, 8);
  TFissionBarrierDlg dialog(nullptr, oxygen, 10, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kBarfitColumn), "50");
  // The fixed value is particular to model 0; the next model still computes its own.
  EXPECT_NE(dialog.Text(kBarfitColumn + 1), dialog.Text(kBarfitColumn));
}

TEST_F(FissionBarrierTest, NucleusOutsideBarfitsRangeShowsTheCohenInformation) {
  Celement deficient(92, 98);  // A = 190, far below BarFit's mass range for Z = 92
  TFissionBarrierDlg dialog(nullptr, deficient, 10, nullptr);
  dialog.show();
  // The cells that depend on BarFit go blank, and the vanishing momentum comes from FisRot
  // instead.
  EXPECT_EQ(dialog.Text(kBarfitAtLx), "");
  EXPECT_EQ(dialog.Text(kGroundStateAtLx), "");
  EXPECT_EQ(dialog.Text(kBarrierModelFirst), "0 - \"Barfit\" -> invalid for this istope(A,Z)");
  EXPECT_EQ(GroupTitle(dialog), "Cohen barrier information");
  EXPECT_EQ(dialog.Text(kVanishingMomentum), std::to_string(FisRotVanishingL(190, 92)));
  // Stepping into the range again restores the Sierk display.
  TypeInto(dialog, kMassEdit, "238");
  // The mass field acts while it is typed, so no LeaveField is needed here, unlike for the number
  // cells. Z stays 92, which makes the nucleus 238U.
  EXPECT_EQ(GroupTitle(dialog), "Sierk barrier information");
  EXPECT_EQ(dialog.Text(kBarrierModelFirst), gFissionBarrierModelLabels[0]);
}

TEST_F(FissionBarrierTest, SettingsActAtOnceAndCancelPutsThemBack) {
  gOptions->FissionBarrierFactor = 1;
  gOptions->FissionBarrierOddEven = 1;
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  // Model 2 serves as the probe: its value must follow the factor at once and return to this text
  // after Cancel.
  const std::string before = dialog.Text(kBarrierModelValueFirst + 2);
  Enter(dialog, kBarrierFactorCell, "0.5");
  EXPECT_EQ(gOptions->FissionBarrierFactor, 0.5);
  EXPECT_NE(dialog.Text(kBarrierModelValueFirst + 2), before);
  // The box starts checked, so one press clears it; the two constants then have no effect and
  // their cells are disabled.
  Press(dialog, kOddEvenCorrectionsBox);
  EXPECT_EQ(gOptions->FissionBarrierOddEven, 0);
  EXPECT_FALSE(Enabled(dialog, kProtonOddEvenCell));
  EXPECT_FALSE(Enabled(dialog, kNeutronOddEvenCell));
  Press(dialog, kShellCorrectionsBox);
  Press(dialog, kBarrierSelectorFirst);
  EXPECT_EQ(gOptions->FissionBarrierInOutMax, 0);
  ClickControl(dialog, kIdCancel);
  // Four settings were changed above and all four must be back, including shell and selector,
  // which rely on their start values 1 and 2.
  EXPECT_EQ(gOptions->FissionBarrierFactor, 1);
  EXPECT_EQ(gOptions->FissionBarrierOddEven, 1);
  EXPECT_EQ(gOptions->FissionBarrierShell, 1);
  EXPECT_EQ(gOptions->FissionBarrierInOutMax, 2);
  const auto& sent = mainWindow_.commands;
  // Nothing has changed in the end, so results already calculated stay valid and no command to
  // clear them may go out.
  EXPECT_EQ(std::find(sent.begin(), sent.end(), kCmClearCalculations), sent.end());

  // A second dialog shows that the restored options also reach the display.
  TFissionBarrierDlg again(nullptr, uranium_, 10, nullptr);
  again.show();
  EXPECT_EQ(again.Text(kBarrierFactorCell), "1.000");
  EXPECT_EQ(again.Text(kBarrierModelValueFirst + 2), before);
  EXPECT_TRUE(Enabled(again, kProtonOddEvenCell));
}

TEST_F(FissionBarrierTest, OddEvenConstantsAreReadFromTheirOwnCells) {
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kNeutronOddEvenCell), "2.50");
  EXPECT_EQ(dialog.Text(kProtonOddEvenCell), "9.00");
  // Two different numbers, so that cells swapped between neutrons and protons would be noticed.
  Enter(dialog, kNeutronOddEvenCell, "3.5");
  Enter(dialog, kProtonOddEvenCell, "7");
  EXPECT_EQ(gNdeltaOddEven, 3.5);
  EXPECT_EQ(gZdeltaOddEven, 7);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gNdeltaOddEven, 2.5);
  EXPECT_EQ(gZdeltaOddEven, 9.0);
}

// A cell acts when the user leaves it with a number of its range: the steps of typing act
// not ("2" on the way to "2.5"), a refused text is named and changes nothing, shown or
// stored, and an accepted one (exponents read) acts on leaving.
TEST_F(FissionBarrierTest, ACellActsOnlyWhenLeftWithAnAcceptedNumber) {
  gOptions->FissionBarrierFactor = 1;
  gOptions->FissionBarrierOddEven = 1;
  const struct {
    int cell;
    const char* refused;  // some step of typing it is a number of the cell's range
    const char* accepted;
    // Each refused text passes through an acceptable number while being typed: "2" before "2.5",
    // which is not whole, "1" before "1e999", which overflows a double, and "3" before "3x". The
    // accepted texts are 20, 0.5 and -1, so an odd-even constant may be negative.
    const char* name;
  } cases[] = {{kDisplayMomentumCell, "2.5", "2e1", "Lx"},
               {kBarrierFactorCell, "1e999", "5e-1", "Barfac"},
               {kNeutronOddEvenCell, "3x", "-1", "Odd-even correction for neutrons"}};
  // Takes all four values together, so a cell that wrote into another cell's setting would show up
  // too.
  const auto settings = [] {
    return std::array<double, 4>{static_cast<double>(TFissionBarrierDlg::DisplayMomentum()),
                                 gOptions->FissionBarrierFactor, gNdeltaOddEven, gZdeltaOddEven};
  };
  for (const auto& c : cases) {
    TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
    dialog.show();
    const std::array<double, 4> before = settings();
    const std::string shown = dialog.Text(kYrastAtLx), barrier = dialog.Text(kBarrierModelValueFirst + 2);
    TypeInto(dialog, c.cell, c.refused);
    // Typing alone must not act, although an acceptable number stood in the cell on the way.
    EXPECT_EQ(settings(), before) << c.refused;
    LeaveField(dialog, c.cell);
    // Exactly one message, beginning with the name of the cell, so the user knows which entry was
    // refused.
    ASSERT_EQ(user_.Channel().Messages().size(), 1u) << c.refused;
    EXPECT_EQ(user_.Channel().Messages()[0].text.rfind(c.name, 0), 0u) << user_.Channel().Messages()[0].text;
    EXPECT_EQ(settings(), before) << c.refused;
    EXPECT_EQ(dialog.Text(kYrastAtLx), shown) << c.refused;
    EXPECT_EQ(dialog.Text(kBarrierModelValueFirst + 2), barrier) << c.refused;
    // The refused text is still in the cell, so OK has to keep the dialog open and store nothing.
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible()) << "OK refuses the cell";
    EXPECT_EQ(settings(), before) << c.refused;
    Enter(dialog, c.cell, c.accepted);
    if (c.cell == kDisplayMomentumCell) {
      EXPECT_EQ(dialog.Text(kYrastAtLx), TidyNumber("%.2f", YrastEnergy(238, 92, 20)));
    }
    if (c.cell == kBarrierFactorCell) {
      EXPECT_EQ(gOptions->FissionBarrierFactor, 0.5);
    }
    if (c.cell == kNeutronOddEvenCell) {
      EXPECT_EQ(gNdeltaOddEven, -1);
    }
    ClickControl(dialog, kIdCancel);
    // The next case counts its messages from zero again.
    user_.Channel().Clear();
  }
  EXPECT_EQ(TFissionBarrierDlg::DisplayMomentum(), 20);  // "2e1" is twenty
  // Cancel does not take Lx back, so it is set to 10 here for the tests that follow.
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  Enter(dialog, kDisplayMomentumCell, "10");
  ClickControl(dialog, kIdCancel);
}

// OK applies the cell the user typed into without leaving it.
TEST_F(FissionBarrierTest, OkAppliesTheCellBeingTyped) {
  gOptions->FissionBarrierFactor = 1;
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  TypeInto(dialog, kBarrierFactorCell, "0.75");
  // The typed number is still pending at this point; OK is what applies it.
  EXPECT_EQ(gOptions->FissionBarrierFactor, 1);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->FissionBarrierFactor, 0.75);
}

TEST_F(FissionBarrierTest, DisplayMomentumIsKeptForTheNextOpening) {
  {
    TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
    dialog.show();
    Enter(dialog, kDisplayMomentumCell, "25");
    EXPECT_EQ(dialog.Text(kYrastAtLx), TidyNumber("%.2f", YrastEnergy(238, 92, 25)));
    ClickControl(dialog, kIdCancel);
  }
  // The first dialog is already destroyed, so the 25 can come only from what the class keeps.
  TFissionBarrierDlg again(nullptr, uranium_, 10, nullptr);
  again.show();
  EXPECT_EQ(again.Text(kDisplayMomentumCell), "25");
  // Puts Lx back; being static, it would otherwise carry over into later tests.
  Enter(again, kDisplayMomentumCell, "10");
}

TEST_F(FissionBarrierTest, OkStoresTheModelsAndClearsTheCalculations) {
  // Model 4 can be chosen only if its table holds an entry, so the test supplies one line of its
  // own. ScopedValue puts the former tables back at the end of the test.
  std::array<s_FB_table, 4> tables;
  ReadFissionBarrierText(tables[0], "92 238 6.3 5.5\n");  // model 4's
  const ScopedValue<std::array<s_FB_table, 4>> held(gFissionBarrierTables, tables);
  // Cleared first, so that the bit checked after OK can come only from this dialog.
  gChangedOptionGroups = 0;
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, kBarrierModelFirst + gOptions->FissionBarrierMode)->isChecked());
  Press(dialog, kBarrierModelFirst + 4);
  dialog.SelectIndex(kBarrierFallbackModel, 2);
  EXPECT_EQ(gOptions->FissionBarrierMode, 1);  // stored on OK only
  Press(dialog, kBarrierMakeDefault);
  TypeInto(dialog, kMassEdit, "240");
  // The table has an entry for A = 238 only, yet model 4 is accepted at 240: what counts is that
  // the table is not empty, not that it covers the nucleus.
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->FissionBarrierMode, 4);
  EXPECT_EQ(gOptions->FissionBarrierModeForUser, 2);
  EXPECT_NE(gChangedOptionGroups & (1u << 21), 0u);
  EXPECT_EQ(uranium_.GetA(), 240);
  // OK writes the nucleus to two places, the caller's object and the globally selected one.
  EXPECT_EQ(gSelectedNucleus->GetA(), 240);
  const auto& sent = mainWindow_.commands;
  EXPECT_NE(std::find(sent.begin(), sent.end(), kCmClearModelCaches), sent.end());
}

// A model whose table is not installed (its table holds no entry) says so and cannot be
// chosen; in force from the options, OK names its file and the dialog stays open.
TEST_F(FissionBarrierTest, AModelWithoutItsTableSaysSoAndCannotBeChosen) {
  // The table index is not the model number: table 0 belongs to model 4, table 1 to model 3 and
  // table 2 to model 5. Table 1 is filled so that the same dialog shows an installed model beside
  // the missing one.
  std::array<s_FB_table, 4> tables = gFissionBarrierTables;
  tables[2].Clear();  // model 5's
  tables[1] = s_FB_table();
  ReadFissionBarrierText(tables[1], "92 238 6.3 5.5\n");  // model 3's
  const ScopedValue<std::array<s_FB_table, 4>> held(gFissionBarrierTables, tables);
  const ScopedValue<std::array<std::string, 4>> files(gFissionBarrierFiles, {"a.dat", "b.dat", "c.dat", "d.dat"});
  // The button of model 5 is disabled, so the options are the way to have it in force when the
  // dialog opens.
  gOptions->FissionBarrierMode = 5;
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kBarrierModelFirst + 5), std::string(gFissionBarrierModelLabels[5]) + " (table not installed)");
  EXPECT_FALSE(Enabled(dialog, kBarrierModelFirst + 5));
  EXPECT_EQ(dialog.Text(kBarrierModelFirst + 3), gFissionBarrierModelLabels[3]);
  EXPECT_TRUE(Enabled(dialog, kBarrierModelFirst + 3));
  // Drops earlier messages, so that the count below covers OK alone.
  user_.Channel().Clear();
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  // File names share the index of the tables, so model 5 leads to entry 2, c.dat.
  EXPECT_NE(user_.Channel().Messages()[0].text.find("bin/c.dat"), std::string::npos);
  EXPECT_EQ(gOptions->FissionBarrierMode, 5);
  // Model 1 needs no table, so choosing it lets OK go through.
  Press(dialog, kBarrierModelFirst + 1);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->FissionBarrierMode, 1);
}

TEST_F(FissionBarrierTest, InvalidNucleusRefusesOkAndStoresNothing) {
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  // A valid change of model is pending when OK is refused; it must not be stored on its own.
  Press(dialog, kBarrierModelFirst + 2);
  TypeInto(dialog, kProtonEdit, "0");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gOptions->FissionBarrierMode, 1);
  const auto& sent = mainWindow_.commands;
  EXPECT_EQ(std::find(sent.begin(), sent.end(), kCmClearCalculations), sent.end());
  ClickControl(dialog, kIdCancel);
}

TEST_F(FissionBarrierTest, MomentumCurvesEndTenAboveTheLastBarrier) {
  const BarrierMomentumCurves c = ComputeBarrierMomentumCurves(uranium_);
  const int Lv = FisRotVanishingL(238, 92);
  // The larger of the two vanishing momenta, cut to a whole number, plus 10: values of 70 and 68.4
  // would end the curves at 80.
  EXPECT_EQ(c.lTop, static_cast<int>(std::max<double>(Lv, c.barfitVanishing)) + 10);
  // L runs from 0 to lTop inclusive, hence one entry more than lTop.
  ASSERT_EQ(c.fisRotBarrier.size(), static_cast<size_t>(c.lTop + 1));
  EXPECT_EQ(c.fisRotVanishing, Lv);
  for (int L = 0; L <= c.lTop; ++L) {
    // Beyond the vanishing point there is no barrier to stand on the yrast line, so the yrast
    // curve holds the marker -777 there instead of an energy.
    if (c.fisRotBarrier[L] > 0)
      EXPECT_DOUBLE_EQ(c.fisRotYrast[L], YrastEnergy(238, 92, L)) << L;
    else
      EXPECT_EQ(c.fisRotYrast[L], -777) << L;
  }
  EXPECT_GT(c.barfitBarrier[0], c.barfitBarrier[c.lTop / 2]);
}

TEST_F(FissionBarrierTest, MomentumPlotOpensTwoPlots) {
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  // Counted before the click, to show that the plot opens as a window of its own.
  const int before = static_cast<int>(QApplication::topLevelWidgets().size());
  ClickControl(dialog, kBarrierMomentumPlot);
  TGraph* graph = nullptr;
  // The click returns nothing, so the new graph is looked up among the top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<TGraph*>(w)) graph = g;
  ASSERT_NE(graph, nullptr);
  EXPECT_GT(static_cast<int>(QApplication::topLevelWidgets().size()), before);
  EXPECT_EQ(graph->PlotCount(), 2);
  // The note names the vanishing L the dialog shows.
  const std::string note = graph->GetNote(1);
  EXPECT_EQ(note.substr(0, note.find(" (BarFit)")), "Fission barriers vanish at L=" + dialog.Text(kVanishingMomentum));
  testing_support::SaveRenderings(*graph, "fission_barrier_momentum_plot");
  graph->close();
  // Closing a window need not destroy it. A graph left over would be found by later tests that
  // search the top-level windows.
  delete graph;
  ClickControl(dialog, kIdCancel);
}

// The chain-plot button runs the registered data-base plot dialog; Cancel
// there opens nothing, OK the chain plot.
TEST_F(FissionBarrierTest, ChainPlotButtonRunsTheDataBasePlotDialog) {
  RegisterFissionBarrierDialog();
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  // Cancel goes first, and each pass deletes its graph, so neither pass can mistake a window of
  // the other for its own.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    bool asked = false;
    // Installed before the click, because the click stays inside the modal dialog until it is
    // answered.
    testing_support::WhenModalShows<TPlotCS2DB_Dlg>([&](TPlotCS2DB_Dlg& request) {
      asked = true;
      ok ? request.accept() : request.reject();
    });
    ClickControl(dialog, kBarrierChainPlot);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(user_.Channel().Messages().empty());
    TGraph* graph = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* g = qobject_cast<TGraph*>(w)) graph = g;
    EXPECT_EQ(graph != nullptr, ok);
    // After Cancel the pointer is null, and deleting null does nothing.
    delete graph;
  }
  ClickControl(dialog, kIdCancel);
}

// 48Ca, doubly magic: its shell correction raises the barrier well above the bare fit.
TEST_F(FissionBarrierTest, MomentumPlotStartsAtTheDialogsBarrier) {
  const Celement calcium(20, 28);
  TFissionBarrierDlg dialog(nullptr, const_cast<Celement&>(calcium), 10, nullptr);
  dialog.show();
  // The curves are computed apart from the dialog, yet at L = 0 they must agree with its cells for
  // models 0 and 1. A curve without the shell correction would differ clearly for this nucleus.
  const BarrierMomentumCurves c = ComputeBarrierMomentumCurves(calcium);
  EXPECT_EQ(TidyNumber("%.2f", c.barfitBarrier[0]), dialog.Text(kBarfitColumn));
  EXPECT_EQ(TidyNumber("%.2f", c.fisRotBarrier[0]), dialog.Text(kBarfitColumn + 1));
  ClickControl(dialog, kIdCancel);
}

TEST_F(FissionBarrierTest, ChainPlotOffersTheDialogsNucleus) {
  RegisterFissionBarrierDialog();
  Creglage sulphur(16, 26);  // the setting fragment the plot dialogs start from otherwise
  gSettingNucleus = &sulphur;
  gLocalLineKind = kAxisZ;
  // With both limits unset the request dialog has to fill them in itself. Calcium gives 20 and the
  // setting fragment 16, so the text shows which nucleus was used.
  gLocalLineValue = kUnsetLowerLimit;
  gLocalLineValue2 = kUnsetUpperLimit;
  Celement calcium(20, 28);
  TFissionBarrierDlg dialog(nullptr, calcium, 10, nullptr);
  dialog.show();
  std::string lower, upper;
  testing_support::WhenModalShows<TPlotCS2DB_Dlg>([&](TPlotCS2DB_Dlg& request) {
    lower = request.Text(kLowerLimitEdit);
    upper = request.Text(kUpperLimitEdit);
    request.reject();
  });
  ClickControl(dialog, kBarrierChainPlot);
  EXPECT_EQ(lower, "20");
  EXPECT_EQ(upper, "20");
  // The pointer leads to a local object and must be cleared before that goes out of scope. The
  // fixture does not save this pointer or the two limits, so the test resets them itself.
  gSettingNucleus = nullptr;
  gLocalLineValue = kUnsetLowerLimit;
  gLocalLineValue2 = kUnsetUpperLimit;
  ClickControl(dialog, kIdCancel);
}

TEST_F(FissionBarrierTest, Renders) {
  TFissionBarrierDlg dialog(nullptr, uranium_, 10, nullptr);
  dialog.show();
  testing_support::SaveRenderings(dialog, "fission_barrier");
  // Renders once more with a factor of 2 and asks only that an image results, not what it looks
  // like.
  EXPECT_FALSE(testing_support::Render(dialog, 2.0).isNull());
  ClickControl(dialog, kIdCancel);
}

}  // namespace
}  // namespace zefa::ui
