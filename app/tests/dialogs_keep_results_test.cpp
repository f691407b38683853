// Every dialog and tool window the menus, the toolbar, the setup panel and the
// dialog registry open keeps the calculated results when it is closed by OK
// without a change, Cancel (Quit), Escape or the window's close; the block,
// optics, mechanism and model dialogs also after an edit undone by Cancel. An
// edit in the fast-editing optics window stays in force when it is quit, and
// clears the results. Results kept are checked against a fresh calculation of
// the same nuclei: what a close keeps is what the settings in force give.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document_commands.h"
#include "app/frame.h"
#include "app/menu_table.h"
#include "app/monte_carlo_options_dialog.h"
#include "app/preferences_dialog.h"
#include "app/tests/fresh_results.h"
#include "app/tests/program_fixture.h"
#include "app/tests/window_walk.h"
#include "app/toolbar_table.h"
#include "beamline/block.h"
#include "beamline/block_kind.h"
#include "documents/experiment_writer.h"
#include "documents/options_file.h"
#include "editors/blocks/block_dialog.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/mechanisms/charge_combination_dialogs.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/user_cross_sections.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog.h"
#include "plot/mc_run_request.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/registry_entries.h"
#include "tools/dialogs/decay_calculator_dialog.h"
#include "tools/dialogs/radiation_calculator_dialog.h"
#include "views/block_panel.h"
#include "views/dialog_registry.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// Options > Isotopes, its unbound half-life limit and its "include unbound".
constexpr int kCmIsotopesWindow = 18855;
constexpr int kIsotopesUnboundLimitEdit = 2674;
constexpr int kIsotopesIncludeUnboundBox = 2675;
constexpr int kMcStragAngBox = 8311;  // "strag_ang" of the Monte Carlo options

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::RegistryEntries;
using testing_support::StaleEntries;
using testing_support::TypeInto;
using testing_support::WindowWalk;

enum class CloseWay { kOk, kCancel, kEscape, kWindowClose };
constexpr CloseWay kCloseWays[] = {CloseWay::kOk, CloseWay::kCancel, CloseWay::kEscape, CloseWay::kWindowClose};

const char* CloseWayName(CloseWay way) {
  switch (way) {
    case CloseWay::kOk: return "OK";
    case CloseWay::kCancel: return "Cancel";
    case CloseWay::kEscape: return "Escape";
    case CloseWay::kWindowClose: return "close";
  }
  return "";
}

// The button of the id when the user can press it.
QAbstractButton* PressableButton(QWidget& window, int id) {
  auto* button = FindControl<QAbstractButton>(window, id);
  return button != nullptr && button->isVisible() && button->isEnabled() ? button : nullptr;
}

// Closes the window as the user would the way says. The buttons with ids 1
// and 2 are OK and Cancel, whatever they are labelled ("Quit" too).
void CloseWindowAs(QWidget& window, CloseWay way) {
  switch (way) {
    case CloseWay::kOk:
      if (PressableButton(window, kIdOk)) ClickControl(window, kIdOk);
      break;
    case CloseWay::kCancel:
      if (PressableButton(window, kIdCancel))
        ClickControl(window, kIdCancel);
      else if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
      break;
    case CloseWay::kEscape: QTest::keyClick(&window, Qt::Key_Escape); break;
    case CloseWay::kWindowClose: window.close(); break;
  }
}

// An edit a user makes: the first number field that takes typing gets
// another number.
bool EditFirstNumber(QWidget& window) {
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
    if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() || !edit->property("id").isValid()) continue;
    bool number = false;
    const double value = edit->text().trimmed().toDouble(&number);
    if (!number) continue;
    const QString changed = QString::number(value == 0 ? 1 : value * 0.9, 'g', 6);
    TypeInto(window, edit->property("id").toInt(), changed);
    return true;
  }
  return false;
}

// The registry's entries sorted: the same entries in any order sort alike.
std::vector<std::string> InAnyOrder(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

class DialogsKeepResults : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartTuned();
    if (HasFatalFailure()) return;
    gPreviousAreaUpper.Set(16, 26, 0);
    gPreviousAreaLower.Set(15, 25, 0);
    Register();
    ASSERT_GE(gLastResultIndex, 2);
    walk_.TakeShownWindows();
  }

  // Opens a window by open and closes it by act: modal ones as they show,
  // modeless ones once open returns. Then every window it left is closed.
  // True when a window was met.
  bool Walk(const std::function<void()>& open, const std::function<void(QWidget&)>& act) {
    return walk_.Walk(open, act);
  }
  std::vector<QPointer<QWidget>> NewWindows() const { return walk_.NewWindows(); }
  // The same, closed the way given, optionally after an edit.
  bool Walk(const std::function<void()>& open, CloseWay way, bool edit = false) {
    return Walk(open, [way, edit](QWidget& window) {
      if (edit) EditFirstNumber(window);
      CloseWindowAs(window, way);
    });
  }

  // 42S and two neighbours calculated, as the user calculates them.
  void Register() {
    for (const auto& [Z, N] : {std::pair{16, 26}, {15, 25}, {16, 25}}) {
      gSelectedNucleus->SetZNQ(Z, N, -1);
      Window().CalculateNucleusRate(0, false);
    }
  }
  // "" when the registry holds the entries of before, in any order (the plots
  // put the selected nucleus first and the rest by rate at the plotted block
  // before they draw the registry), and they are what a fresh calculation
  // gives; else what differs. A changed registry is calculated anew, so that
  // the next case starts from the same entries. The fresh calculation runs
  // when the settings text of the experiment or of the options differs from
  // the last one checked: a close without a change changes no table either
  // (the walk of real changes covers those).
  std::string Kept(const std::vector<std::string>& before) {
    if (InAnyOrder(RegistryEntries()) != InAnyOrder(before)) {
      ClearResults();
      Register();
      return "results cleared";
    }
    const std::string settings = RateSettingsText() + OptionsText();
    if (settings == checkedSettings_) return "";
    checkedSettings_ = settings;
    return StaleEntries(Window());
  }

  // Runs the command on a document that counts as saved: to the save
  // question the scripted user answers Yes, its file dialog Cancel, and the
  // question would come again without end.
  void Run(int id) {
    gDocumentModified = 0;
    App().Frame()->EvCommand(id);
  }
  std::vector<TShowBlock*> BlockPanels() {
    const QList<TShowBlock*> panels = Window().findChildren<TShowBlock*>();
    return {panels.begin(), panels.end()};
  }

  WindowWalk walk_;
  std::string checkedSettings_;
};

// The menu and toolbar commands that open no dialog or tool window whose
// closing is walked: they change or clear the results on purpose, calculate,
// write files, retune the line, open pages outside the program or end it.
const std::map<int, const char*> kCommandsLeftOut = {
    {24310, "Exit: ends the program"},
    {24333, "Save: writes the document"},
    {24334, "Save As: writes the document"},
    {19021, "configuration Save: writes a file"},
    {14261, "options Save: writes a file"},
    {18875, "Clear all rate calculations: clears by intent"},
    {28878, "Clear rate calculations of selected nucleus: clears by intent (command_coverage_test)"},
    {28877, "Clear all model calculations: clears by intent"},
    {18869, "One nucleus: its OK calculates"},
    {18870, "Area of nuclei: calculates"},
    {18871, "All nuclei: calculates"},
    {18872, "Previous calculated area: calculates"},
    {7778, "calculate all mechanisms"},
    {19901, "tunes the line"},
    {19902, "tunes the line"},
    {28847, "tunes the line for the beam"},
    {19904, "renews the matrices"},
    {19903, "renews the matrices from files"},
    {19035, "33 de-excitation cascades: long"},
    {29013, "Plot dE-dE2: gives the second dE detector of the line a thickness when it has none"},
    {30482, "turns the line around: changes it on purpose"},
    {30483, "turns the line around: changes it on purpose"},
    {14210, "help: opens pages outside the program"},
    {14230, "help: opens pages outside the program"},
    {14250, "web site: outside the program"},
};

// Commands whose OK starts work that is walked elsewhere or takes long; their
// other ways of closing are walked.
const std::map<int, const char*> kOkLeftOut = {
    {29707, "Brho scanning: OK runs the scan (minutes)"},
    {7017, "batch mode: OK runs the batch"},
    {8905, "identification plot: OK draws nuclei for seconds"},
    {8908, "identification plot: OK draws nuclei for seconds"},
};

// Windows that work on the live line and undo nothing when closed: an edit
// there stays in force and clears the results (the fast-editing window's own
// test shows it).
const std::map<int, const char*> kEditStaysInForce = {
    {kCmFastOpticsTable, "Optics settings: FAST EDITING"},
    {kCmSpectrometerDesign, "Spectrometer Design"},
};

// ids of the menus and the toolbar, each once, in table order.
std::vector<int> WalkedCommandIds() {
  std::vector<int> ids;
  std::set<int> seen;
  for (const MenuEntry& entry : MainMenuTable())
    if (entry.id != 0 && seen.insert(entry.id).second) ids.push_back(entry.id);
  for (const ToolbarEntry& entry : ToolbarTable())
    if (!entry.IsSeparator() && seen.insert(entry.id).second) ids.push_back(entry.id);
  return ids;
}

TEST_F(DialogsKeepResults, TheFastEditingWindowKeepsThemUntilAnEditStaysInForce) {
  for (const CloseWay way : kCloseWays) {
    const std::vector<std::string> before = RegistryEntries();
    EXPECT_TRUE(Walk([this] { Run(kCmFastOpticsTable); }, way)) << CloseWayName(way);
    EXPECT_EQ(Kept(before), "") << CloseWayName(way);
  }
  // A length typed in stays when the window is quit (OK is labelled Quit).
  const bool met = Walk([this] { Run(kCmFastOpticsTable); },
                        [](QWidget& window) {
                          auto* list = FindControl<QTreeWidget>(window, ui::kFastBlockList);
                          auto* length = FindControl<QLineEdit>(window, ui::kFastLengthCell);
                          ASSERT_NE(list, nullptr);
                          for (int row = 0; row < list->topLevelItemCount() && length->isReadOnly(); ++row)
                            list->setCurrentItem(list->topLevelItem(row));
                          ASSERT_FALSE(length->isReadOnly());
                          TypeInto(window, ui::kFastLengthCell, QString::number(length->text().toDouble() + 0.5));
                          ClickControl(window, kIdOk);
                        });
  EXPECT_TRUE(met);
  EXPECT_EQ(gLastResultIndex, -1);
}

// The setup panel's block dialogs, the Wien filter among them: an edit undone
// by Cancel, Escape or close leaves the results.
TEST_F(DialogsKeepResults, TheBlockDialogsOfTheSetupPanel) {
  int walked = 0;
  for (TShowBlock* panel : BlockPanels()) {
    const std::string block = panel->Block() ? panel->Block()->GetLabel() : "?";
    for (const CloseWay way : kCloseWays)
      for (const bool edit : {false, true}) {
        if (edit && way == CloseWay::kOk) continue;
        const std::vector<std::string> before = RegistryEntries();
        const bool wien = panel->Block() && panel->Block()->GetKind() == kWienBlock;
        const auto act = [way, edit, wien](QWidget& window) {
          if (edit && wien)
            TypeInto(window, ui::kTunedValueFirst, "1500");  // E, kV/m
          else if (edit)
            EditFirstNumber(window);
          CloseWindowAs(window, way);
        };
        if (Walk([panel] { panel->OpenBlockDialog(); }, act)) ++walked;
        EXPECT_EQ(Kept(before), "") << block << " " << CloseWayName(way) << (edit ? " after an edit" : "");
      }
  }
  EXPECT_GE(walked, 7 * 8);
}

// Fusion -> Residual, its Settings OK, then the mechanism dialog cancelled:
// fragmentation is back and the results stay.
TEST_F(DialogsKeepResults, AMechanismChangedAndCancelledWithItsSettingsAccepted) {
  ASSERT_EQ(gOptions->MainMechanism, kProjectileFragmentation);
  for (const CloseWay way : {CloseWay::kCancel, CloseWay::kEscape, CloseWay::kWindowClose}) {
    const std::vector<std::string> before = RegistryEntries();
    bool settingsShown = false;
    const bool met = Walk([this] { Run(kCmProductionMechanism); },
                          [&](QWidget& window) {
                            ClickControl(window, ui::kMechanismRadioFirst + 1);
                            QTimer::singleShot(0, [&settingsShown] {
                              auto* settings = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget());
                              if (settings == nullptr) return;
                              settingsShown = settings->ResourceId() == ui::kFusionDialog;
                              ClickControl(*settings, kIdOk);
                            });
                            ClickControl(window, ui::kSettingsButtonFirst + 1);
                            CloseWindowAs(window, way);
                          });
    EXPECT_TRUE(met && settingsShown) << CloseWayName(way);
    EXPECT_EQ(gOptions->MainMechanism, kProjectileFragmentation) << CloseWayName(way);
    EXPECT_EQ(Kept(before), "") << CloseWayName(way);
  }
}

// The lines of after that before lacks: what a dialog changed.
std::string NewLines(const std::string& before, const std::string& after) {
  std::set<std::string> old;
  std::istringstream in(before);
  for (std::string line; std::getline(in, line);) old.insert(line);
  std::string added;
  std::istringstream out(after);
  for (std::string line; std::getline(out, line);)
    if (!old.count(line)) added += line + "\n";
  return added;
}

// Each main mechanism as the program starts with it (the only active one),
// results calculated: its settings accepted without a change, run alone (as
// the setup panel's abrasion-fission box opens them) or from the
// production-mechanism dialog then closed by OK or Cancel, leave the settings
// that enter the rates and the results as they were. Two-body has no
// settings; its dialog is only closed.
TEST_F(DialogsKeepResults, TheMainMechanismsSettingsAcceptedWithoutAChange) {
  struct Case {
    const char* name;
    int mechanism;
    int settingsButton;  // 0: none
    int settingsDialog;
  };
  const Case cases[] = {
      {"abrasion-ablation", kProjectileFragmentation, ui::kSettingsButtonFirst, ui::kFragmentationModelDialog},
      {"fusion", kFusionResidue, ui::kSettingsButtonFirst + 1, ui::kFusionDialog},
      {"fusion fission", kFusionFission, ui::kSettingsButtonFirst + 2, ui::kFusionDialog},
      {"Coulomb fission", kCoulombFission, ui::kSettingsButtonFirst + 3, ui::kCoulombFissionDialog},
      {"abrasion-fission", kAbrasionFissionLow, ui::kSettingsButtonFirst + 4, ui::kAbrasionFissionDialog},
      {"two-body", kTwoBodyReaction, 0, 0},
  };
  enum class Road { kAlone, kMechanismOk, kMechanismCancel };
  for (const Case& c : cases) {
    // Calculated once for the mechanism: a road that keeps the results leaves
    // them as calculated, and Kept calculates anew after one that did not.
    gOptions->MainMechanism = c.mechanism;
    SetMainMechanismActive();
    ClearResults();
    Register();
    for (const Road road : {Road::kAlone, Road::kMechanismOk, Road::kMechanismCancel}) {
      if (road == Road::kAlone && c.settingsDialog == 0) continue;
      gOptions->MainMechanism = c.mechanism;
      SetMainMechanismActive();
      const std::string way = std::string(c.name) + (road == Road::kAlone        ? " alone"
                                                     : road == Road::kMechanismOk ? " then mechanism OK"
                                                                                  : " then mechanism Cancel");
      const std::string settings = RateSettingsText();
      const std::vector<std::string> before = RegistryEntries();
      bool settingsShown = c.settingsDialog == 0;
      const auto acceptSettings = [&] {
        auto* inner = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget());
        if (inner == nullptr) return;
        settingsShown = inner->ResourceId() == c.settingsDialog;
        ClickControl(*inner, kIdOk);
      };
      bool met = false;
      if (road == Road::kAlone) {
        met = Walk([&] { ui::RunRegisteredDialog(c.settingsDialog, Window().window(), *gSelectedNucleus); },
                   [&](QWidget&) { acceptSettings(); });
      } else {
        met = Walk([this] { Run(kCmProductionMechanism); },
                   [&](QWidget& window) {
                     if (c.settingsButton != 0) {
                       QTimer::singleShot(0, acceptSettings);
                       ClickControl(window, c.settingsButton);
                     }
                     CloseWindowAs(window, road == Road::kMechanismOk ? CloseWay::kOk : CloseWay::kCancel);
                   });
      }
      EXPECT_TRUE(met && settingsShown) << way;
      EXPECT_EQ(gOptions->MainMechanism, c.mechanism) << way;
      EXPECT_EQ(NewLines(settings, RateSettingsText()), "") << way;
      EXPECT_EQ(Kept(before), "") << way;
    }
  }
}

// Two roads that once emptied the chart: the optimum charge-state search
// (Calculate, Quit, then a calculator) and the radiation residue calculator
// (Calculate, its activity plot closed by Escape, Quit, then the matrix
// calculator).
TEST_F(DialogsKeepResults, TheOptimumChargeStateSearchAndTheRadiationCalculator) {
  const std::vector<std::string> before = RegistryEntries();
  bool calculated = false;
  EXPECT_TRUE(Walk([this] { Run(kCmOptimumChargeCombination); },
                   [&calculated](QWidget& window) {
                     ClickControl(window, ui::kCalculateButton);
                     calculated = PressableButton(window, kIdOk) != nullptr;
                     CloseWindowAs(window, CloseWay::kCancel);
                   }));
  EXPECT_TRUE(calculated);
  EXPECT_TRUE(Walk([this] { Run(18876); }, CloseWay::kCancel));  // Calculators > Physical calculator
  EXPECT_EQ(Kept(before), "");

  EXPECT_TRUE(Walk([this] { Run(10703); },
                   [this](QWidget& window) {
                     ClickControl(window, ui::kRadiationCalculateButton);
                     const std::vector<QPointer<QWidget>> open = NewWindows();
                     ClickControl(window, ui::kRadiationActivityPlotButton);
                     for (const QPointer<QWidget>& plot : NewWindows())
                       if (plot != nullptr && plot->isVisible() &&
                           std::find(open.begin(), open.end(), plot) == open.end())
                         QTest::keyClick(plot, Qt::Key_Escape);
                     CloseWindowAs(window, CloseWay::kCancel);
                   }));
  EXPECT_TRUE(Walk([this] { Run(kCmMatrixCalculator); }, CloseWay::kCancel));
  EXPECT_EQ(Kept(before), "");
}

// A save with the user cross sections in their own file that has no name
// keeps them inside the document: where they are kept changed, not what they
// are, and the dialog closed after it keeps the results.
TEST_F(DialogsKeepResults, ASaveThatMovesTheUserCrossSectionsIntoTheDocument) {
  ASSERT_NE(gUserCrossSections, nullptr);
  ASSERT_EQ(gUserCrossSections->storeInExperiment, 0);
  ASSERT_TRUE(gUserCrossSections->GetFileName().empty());
  const std::vector<std::string> before = RegistryEntries();
  Dialogs().QueueFileName(Home().Path() + "/saved.zpp");
  Run(kCmDocumentSaveAs);
  EXPECT_EQ(gUserCrossSections->storeInExperiment, 1);
  EXPECT_TRUE(Walk([this] { Run(kCmProductionMechanism); }, CloseWay::kCancel));
  EXPECT_EQ(Kept(before), "");
}

// The abrasion-fission stop coefficient for Z, a model setting the options
// file holds and the experiment's document does not: typed and cancelled, it
// keeps the results; accepted by OK, it clears them.
TEST_F(DialogsKeepResults, TheAbrasionFissionStopCoefficientCancelledOrAccepted) {
  gOptions->MainMechanism = kAbrasionFissionLow;
  SetMainMechanismActive();
  ClearResults();
  Register();  // calculated under that mechanism
  const double zb = gOptions->AbrasionFissionZbCoef;
  for (const CloseWay way : {CloseWay::kCancel, CloseWay::kOk}) {
    const std::vector<std::string> before = RegistryEntries();
    const bool met = Walk([this] { ui::RunRegisteredDialog(ui::kAbrasionFissionSettingsDialog, Window().window(),
                                                           *gSelectedNucleus); },
                          [way, zb](QWidget& window) {
                            TypeInto(window, ui::kAfZbCoefCell, QString::number(zb - 0.1));
                            CloseWindowAs(window, way);
                          });
    ASSERT_TRUE(met) << CloseWayName(way);
    EXPECT_EQ(gOptions->MainMechanism, kAbrasionFissionLow) << CloseWayName(way);
    if (way == CloseWay::kCancel) {
      EXPECT_DOUBLE_EQ(gOptions->AbrasionFissionZbCoef, zb);
      EXPECT_EQ(Kept(before), "");
    } else {
      EXPECT_DOUBLE_EQ(gOptions->AbrasionFissionZbCoef, zb - 0.1);
      EXPECT_EQ(gLastResultIndex, -1);
    }
  }
}

// The calculation threshold typed in Preferences and accepted (Preferences
// sends no clear for it): the closing judges it, so the entries kept are those
// a fresh calculation gives under it, also when the new threshold differs from
// the old one only in digits the options file's "%6.1e" does not show. 42S
// comes at 3576 pps.
TEST_F(DialogsKeepResults, TheCalculationThresholdAcceptedInPreferences) {
  constexpr int kThresholdCell = 648;
  for (const char* threshold : {"3570", "3580"}) {
    const bool met = Walk([this] { Run(ui::kCmPreferences); },
                          [threshold](QWidget& window) {
                            TypeInto(window, kThresholdCell, threshold);
                            CloseWindowAs(window, CloseWay::kOk);
                          });
    ASSERT_TRUE(met) << threshold;
    EXPECT_DOUBLE_EQ(gOptions->DisplayThreshold, std::stod(threshold));
    if (gLastResultIndex >= 0)
      EXPECT_EQ(StaleEntries(Window()), "") << threshold;
    else
      Register();
  }
}

// Every registered dialog run by its id, closed each way; plots left out
// (their runners calculate at length).
// The spontaneous-fission and cluster calculators and the Isotopes window set
// what feeds only those windows: accepted after a change that stays in force,
// they keep the results.
TEST_F(DialogsKeepResults, TheDecayCalculatorsAndTheIsotopesWindowAcceptedAfterAChange) {
  ProgramOptions& o = *gOptions;
  const ProgramOptions saved = o;
  const auto registered = [this](int resource) {
    return [this, resource] { ui::RunRegisteredDialog(resource, Window().window(), *gSelectedNucleus); };
  };
  const std::pair<std::function<void()>, std::function<void(QWidget&)>> changes[] = {
      {registered(ui::kSpontaneousFissionDialog),
       [&](QWidget& w) { ClickControl(w, ui::kModelRadioFirst + (o.SpontaneousFissionModel == 1 ? 2 : 1)); }},
      {registered(ui::kClusterRadioactivityDialog),
       [&](QWidget& w) {
         ClickControl(w, ui::kWidthCodeFirst + 1 - o.ClusterEmissionCode);
         TypeInto(w, ui::kRadiusEdit, "1.2");
       }},
      {[this] { Run(kCmIsotopesWindow); },
       [](QWidget& w) {
         TypeInto(w, kIsotopesUnboundLimitEdit, "1e-6");
         ClickControl(w, kIsotopesIncludeUnboundBox);
       }},
  };
  for (const auto& [open, change] : changes) {
    const std::vector<std::string> before = RegistryEntries();
    const std::string settings = RateProgramSettingsText();
    EXPECT_TRUE(Walk(open, [&](QWidget& w) {
      change(w);
      CloseWindowAs(w, CloseWay::kOk);
    }));
    Settle();
    EXPECT_EQ(InAnyOrder(RegistryEntries()), InAnyOrder(before));
    EXPECT_EQ(RateProgramSettingsText(), settings);
  }
  EXPECT_NE(o.SpontaneousFissionModel, saved.SpontaneousFissionModel);
  EXPECT_NE(o.ClusterEmissionCode, saved.ClusterEmissionCode);
  EXPECT_NE(o.ClusterEmissionRadius, saved.ClusterEmissionRadius);
  EXPECT_NE(o.IncludeUnbound, saved.IncludeUnbound);
  EXPECT_NE(o.HalflifeThresholdUnbound, saved.HalflifeThresholdUnbound);
  o = saved;
}

// The Monte Carlo options feed only the Monte Carlo plots: "strag_ang" switched in their dialog
// and accepted keeps the chart's results.
TEST_F(DialogsKeepResults, TheMonteCarloOptionsAccepted) {
  const int straggling = gOptions->McStragAng;
  const std::vector<std::string> before = RegistryEntries();
  EXPECT_TRUE(Walk([this] { ui::TMCoptionDlg(Window().window(), false, kMcIsotopeList).Execute(); },
                   [](QWidget& w) {
                     ClickControl(w, kMcStragAngBox);
                     CloseWindowAs(w, CloseWay::kOk);
                   }));
  Settle();
  EXPECT_EQ(gOptions->McStragAng, 1 - straggling);
  EXPECT_EQ(InAnyOrder(RegistryEntries()), InAnyOrder(before));
  gOptions->McStragAng = straggling;
}

TEST_F(DialogsKeepResults, TheRegisteredDialogs) {
  const std::set<int> plots = {3320, 3321, 3322, 3323, 3324, 3398, 11640, 11641};
  // The abrasion-fission settings make their mechanism the main one: their OK
  // changes it from fragmentation, a change that stays in force.
  const int mechanismSettings = ui::kAbrasionFissionSettingsDialog;
  int walked = 0;
  for (const int resource : ui::RegisteredDialogs()) {
    if (plots.count(resource)) continue;
    for (const CloseWay way : kCloseWays) {
      if (resource == mechanismSettings && way == CloseWay::kOk) continue;
      const std::vector<std::string> before = RegistryEntries();
      if (Walk([&] { ui::RunRegisteredDialog(resource, Window().window(), *gSelectedNucleus); }, way)) ++walked;
      EXPECT_EQ(Kept(before), "") << resource << " " << CloseWayName(way);
    }
  }
  EXPECT_GE(walked, 50 * 4);
}

// Every menu and toolbar command but those left out, closed each way; the
// windows of the Experiment Settings and Physics Models menus (the optics,
// mechanism and model dialogs) also after an edit and Cancel.
class MenuCommandsKeepResults : public DialogsKeepResults, public ::testing::WithParamInterface<int> {};

TEST_P(MenuCommandsKeepResults, ClosedEachWay) {
  const std::vector<int> ids = WalkedCommandIds();
  const int shard = GetParam();
  constexpr int kShards = 6;
  std::set<int> edited;
  for (const char* menu : {"&Experiment Settings", "Physics Models"}) {
    bool inside = false;
    for (const MenuEntry& entry : MainMenuTable()) {
      if (entry.depth == 0) inside = entry.text != nullptr && std::string(entry.text) == menu;
      if (inside && entry.id != 0) edited.insert(entry.id);
    }
  }
  for (std::size_t k = shard; k < ids.size(); k += kShards) {
    const int id = ids[k];
    if (kCommandsLeftOut.count(id)) continue;
    for (const CloseWay way : kCloseWays)
      for (const bool edit : {false, true}) {
        if (edit && (way == CloseWay::kOk || !edited.count(id) || kEditStaysInForce.count(id))) continue;
        if (way == CloseWay::kOk && kOkLeftOut.count(id)) continue;
        const std::vector<std::string> before = RegistryEntries();
        Walk([&] { Run(id); }, way, edit);
        EXPECT_EQ(Kept(before), "") << id << " " << CloseWayName(way) << (edit ? " after an edit" : "");
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, MenuCommandsKeepResults, ::testing::Range(0, 6));

}  // namespace
}  // namespace zefa
