// A table file edited on disk as a user edits it (the contents changed, the
// modification time put back), then the commands that read it as the menu
// gives them: a tune, All nuclei, a Brho scan, a Monte Carlo slice followed by
// an area, an area with the user mass file in force. The registered rates and
// the fields of the line are then those a new program process, started on the
// edited files and running the same commands, gives. A document saved with
// its results before the edit keeps none of them when opened after it, and
// with charge states, the area after an edit of the ionization table is the
// one a new process started on the document saved before the edit gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/document_commands.h"
#include "app/frame.h"
#include "app/monte_carlo_dialog.h"
#include "app/tests/file_edits.h"
#include "app/tests/fresh_results.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "commands/rigidity_scan.h"
#include "editors/fission/range_dialogs.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/calculation_hold.h"
#include "foundation/compound.h"
#include "foundation/ionization.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "matter/range_table.h"
#include "plot/mc_records.h"
#include "plot/window/graph_window.h"
#include "plot/window/mc_transmission_window.h"
#include "platform/system/user_channel.h"
#include "platform/ui/calculation_input_filter.h"
#include "platform/ui/command_ids.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/secondary_target_options.h"
#include "testing/gui_harness.h"
#include "views/dialog_flags.h"

namespace zefa {
namespace {
namespace after_edits {

using testing::ProgramTest;
using testing_support::EditKeepingTime;
using testing_support::NewProcessAfter;
using testing_support::NewProcessFigures;
using testing_support::RegisteredResults;
using testing_support::ResultsByEntry;
using testing_support::RewriteKeepingTime;
using testing_support::StaleEntries;
using testing_support::TunedFields;

class ProgramOnEditedTables;
using Step = std::function<void(ProgramOnEditedTables&)>;

struct Case {
  const char* name;
  // The set-up in force before the first command.
  Step prepare;
  // The edit of a table file.
  Step edit;
  // What the program does between the edit and the comparison.
  Step between;
  // The same as menu commands, run by the new process.
  std::vector<int> commands;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The program started, the line tuned; the options put back and a Monte Carlo
// dialog it opened deleted at the end.
class ProgramOnEditedTables : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartTuned();
    saved_ = *gOptions;
  }
  void TearDown() override {
    delete monteCarloDialog_.data();  // with its window and its run
    if (gOptions != nullptr) *gOptions = saved_;
    ProgramTest::TearDown();
  }

 public:
  using ProgramTest::Channel;
  using ProgramTest::Dialogs;
  using ProgramTest::ProgramFile;
  // A command as the menu gives it: it begins where every command begins.
  void Command(int id) { App().Frame()->EvCommand(id); }
  // The area of the nuclei from lower to upper (Z, N).
  static void SetArea(int lowerZ, int lowerN, int upperZ, int upperN) {
    gPreviousAreaUpper.Set(upperZ, upperN, 0);
    gPreviousAreaLower.Set(lowerZ, lowerN, 0);
  }
  // The beam, the target of one isotope and the main mechanism set as the
  // windows set them, the fragment (Z, N, Q) the setting fragment and the
  // area alone, the line tuned.
  void MakeSetUp(const Cproj& beam, int targetZ, int targetA, double milligrams, int mechanism, int Z, int N, int Q) {
    *gProjectile = beam;
    gSecondaryTargetOptions.ResetSecondRectangle();
    Compound target(targetZ, milligrams, kMgPerCm2);
    target.SetComponentMass(0, targetA);
    gTargetBlock->Material() = target;
    ui::gBeamTargetChanged = true;
    gOptions->MainMechanism = mechanism;
    SetMainMechanismActive();
    gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
    gSettingNucleus->SetZNQ(Z, N, Q);
    Window().ResetAndRefreshAll();
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    SetArea(Z, N, Z, N);
  }
  // The Monte Carlo transmission of the setting fragment in its window, slices of 50 events.
  TMcTransGraph* OpenMonteCarlo() {
    auto* dialog = new ui::TCN_MC_Dlg(nullptr, *gSettingNucleus, 1);
    dialog->SetDeleteOnClose();
    dialog->Create();
    monteCarloDialog_ = dialog;
    testing_support::ClickControl(*dialog, ui::kMcRunButton);
    const auto windows = dialog->findChildren<TMcTransGraph*>();
    if (windows.empty()) return nullptr;
    windows.back()->SetSliceEvents(50);
    testing_support::Render(*windows.back());  // sizes the cells
    return windows.back();
  }
  TMcTransGraph* monteCarlo = nullptr;
  ResultsByEntry scanBeforeEdit;

 private:
  ScopedValue<int> rangeDelay_{ui::gRangeAnswerDelayMs, 1};
  ProgramOptions saved_;
  QPointer<QWidget> monteCarloDialog_;
};

class FollowedTableFilesCommands : public ProgramOnEditedTables, public ::testing::WithParamInterface<Case> {};

TEST_P(FollowedTableFilesCommands, FiguresAfterTheEditAreThoseOfANewProcess) {
  const Case& c = GetParam();
  c.prepare(*this);
  if (HasFatalFailure()) return;
  testing_support::QueueAreaRangeAnswers(Channel());
  Command(kCmTransmissionPreviousArea);
  const ResultsByEntry before = RegisteredResults();
  const ResultsByEntry fieldsBefore = TunedFields();
  ASSERT_FALSE(before.empty());
  c.edit(*this);
  c.between(*this);
  EXPECT_TRUE(ResultsStamp() == CurrentResultStamp()) << "results of the old table kept";
  const ResultsByEntry kept = RegisteredResults();
  const ResultsByEntry fields = TunedFields();
  const NewProcessFigures fresh = NewProcessAfter(ProgramDir(), Home().Path(), c.commands);
  ASSERT_FALSE(fresh.results.empty());
  EXPECT_NE(StaleEntries(before, fresh.results), "") << "the edit does not enter the rates";
  EXPECT_EQ(StaleEntries(kept, fresh.results), "");
  EXPECT_EQ(kept.size(), fresh.results.size());
  EXPECT_EQ(StaleEntries(fields, fresh.fields), "");
  EXPECT_EQ(fields.size(), fresh.fields.size());
  if (std::find(c.commands.begin(), c.commands.end(), kCmTuneOnBeamAxis) != c.commands.end()) {
    EXPECT_NE(fresh.fields, fieldsBefore) << "the edit does not enter the tune";
  }
}

// 238U at 1 GeV/u on 100 mg/cm2 of 208Pb, Coulomb fission with the user
// barriers (barrier model 4), the fragments' post-scission evaporation off:
// 132Sn alone.
void CoulombFissionWithUserBarriers(ProgramOnEditedTables& t) {
  gOptions->FissionBarrierMode = 4;
  gOptions->FisPostScissionEvaporation = 0;
  t.MakeSetUp(Cproj(92, 146, 92, 1000, 1, kPnA), 82, 208, 100, kCoulombFission, 50, 82, 50);
}

// Every barrier of the user table times 0.8.
void LowerUserBarriers(ProgramOnEditedTables& t) {
  RewriteKeepingTime(t.ProgramFile("bin/fis-barrier-user.dat"), [](const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    char row[64];
    for (std::string line; std::getline(lines, line);) {
      int Z = 0, A = 0;
      double inner = 0, outer = 0;
      if (line[0] != '#' && std::sscanf(line.c_str(), "%d %d %lf %lf", &Z, &A, &inner, &outer) == 4) {
        std::snprintf(row, sizeof row, "%d %d %.3f %.3f", Z, A, 0.8 * inner, 0.8 * outer);
        line = row;
      }
      out += line + "\n";
    }
    return out;
  });
}

// The first ionization potential of sulphur 0.1 eV higher: the ions' masses change.
void RaiseSulphurPotential(ProgramOnEditedTables& t) {
  EditKeepingTime(t.ProgramFile("bin/ionization.csv"), "16,16,10.36001", "16,16,10.46001");
}

// 12C at 100 MeV/u on 500 mg/cm2 of 9Be, fragmentation, the line tuned for
// 9Li: the area 8Li and 9Li, All nuclei up to the beam's (about forty).
void CarbonOnBeryllium(ProgramOnEditedTables& t) {
  t.MakeSetUp(Cproj(6, 6, 6, 100, 1, kPnA), 4, 9, 500, kProjectileFragmentation, 3, 6, 3);
  ProgramOnEditedTables::SetArea(3, 5, 3, 6);
}

// 8Li made "Doesn't exist" in the nuclide-state table, as another instance of
// the program saves it (row Z, column N).
void Remove8Li(ProgramOnEditedTables&) {
  const std::string path = NuclideStateTablePath();
  const std::string text = testing::ReadBytes(path);
  std::size_t row = 0;
  for (int Z = 0; Z < 3; ++Z) row = text.find('\n', row) + 1;
  const std::string from = text.substr(row, 8);
  ASSERT_NE(from[5], '0');
  std::string to = from;
  to[5] = '0';
  EditKeepingTime(path, from, to);
}

// The default experiment's area: 42S and its neighbours in N.
void DefaultArea(ProgramOnEditedTables&) { ProgramOnEditedTables::SetArea(16, 25, 16, 27); }

// The working masses made from the user mass file (database and calculation,
// the user's file), as the mechanism window sets them.
void UserMassFileInForce(ProgramOnEditedTables& t) {
  gMassModel->Set(0, 1, 2);
  DefaultArea(t);
}

// The mass excess of 42S in the user mass file 1 MeV higher (-17.6 -> -16.6):
// its first decimal digit one less, as in another editor.
void LowerSulphur42Mass(ProgramOnEditedTables&) {
  const std::string path = gMassModel->Path();
  const std::string text = testing::ReadBytes(path);
  const std::size_t line = text.find("\n16026 ");
  ASSERT_NE(line, std::string::npos) << path;
  const std::string from = text.substr(line, 11);  // "\n16026 -1.7"
  ASSERT_EQ(from.substr(7, 3), "-1.");
  ASSERT_GT(from[10], '0');
  std::string to = from;
  --to[10];
  EditKeepingTime(path, from, to);
}

void PreviousArea(ProgramOnEditedTables& t) { t.Command(kCmTransmissionPreviousArea); }

// A Brho scan of 42S over four intervals from 1 % below the tuned rigidity
// of the first dipole to 1 % above it, without the background rectangle, run
// from the menu to its end (the line and the registry as before it): the
// rates of 42S at its points as its plot shows them. The plot is closed.
ResultsByEntry BrhoScanRates(ProgramOnEditedTables& t) {
  const ScopedValue<int> points(gOptimumTargetPointCount, 4);
  const ScopedValue<BrhoScanSettings> settings(gBrhoScanSettings, gBrhoScanSettings);
  gBrhoScanSettings.brhoMin = 0.99 * FirstFieldElementValue();
  gBrhoScanSettings.brhoMax = 1.01 * FirstFieldElementValue();
  gSelectedNucleus->SetZNQ(16, 26, -1);
  testing_support::WhenModalShows<ui::TCNscanDlg>([](ui::TCNscanDlg& dialog) {
    if (dialog.IsChecked(ui::kBackgroundBox)) testing_support::ClickControl(dialog, ui::kBackgroundBox);
    testing_support::ClickControl(dialog, kIdOk);
  });
  t.Command(kCmBrhoScanning);
  ResultsByEntry rates;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* graph = qobject_cast<TGraph*>(window);
    if (graph == nullptr) continue;
    if (graph->PlotCount() > 0 && !graph->Plot(0).Curves().empty()) {
      const PlotCurve& fragment = graph->Plot(0).Curves().front();
      for (int i = 0; i <= fragment.curve->GetN(); ++i)
        rates["scan"].push_back(fragment.weight * fragment.curve->GetValue(i));
    }
    delete graph;
  }
  EXPECT_FALSE(rates["scan"].empty()) << "no scan";
  return rates;
}

// The scan after the edit gives what it gives once the area followed the
// tables, and not what it gave before the edit; then the area.
void BrhoScanThenPreviousArea(ProgramOnEditedTables& t) {
  const ResultsByEntry scanned = BrhoScanRates(t);
  PreviousArea(t);
  EXPECT_EQ(StaleEntries(scanned, BrhoScanRates(t)), "") << "the scan read the old table";
  EXPECT_NE(StaleEntries(t.scanBeforeEdit, scanned), "") << "the edit does not enter the scan";
}

const Case kCases[] = {
    {"TuneWithCoulombFissionAndTheUserBarriers", CoulombFissionWithUserBarriers, LowerUserBarriers,
     [](ProgramOnEditedTables& t) {
       t.Command(kCmTuneOnBeamAxis);
       PreviousArea(t);
     },
     {kCmTuneOnBeamAxis, kCmTransmissionPreviousArea}},
    {"AllNuclei", CarbonOnBeryllium, Remove8Li,
     [](ProgramOnEditedTables& t) { t.Command(kCmTransmissionAllNuclei); }, {kCmTransmissionAllNuclei}},
    // A slice of a Monte Carlo run follows the tables first: its runs are
    // prepared again from the new table; the area has no change to find.
    {"MonteCarloSliceThenPreviousArea",
     [](ProgramOnEditedTables& t) {
       DefaultArea(t);
       t.monteCarlo = t.OpenMonteCarlo();
       ASSERT_NE(t.monteCarlo, nullptr);
       t.monteCarlo->RunSlice();
       ASSERT_EQ(t.monteCarlo->Records()->SetupChanges(), 0);
     },
     RaiseSulphurPotential,
     [](ProgramOnEditedTables& t) {
       t.monteCarlo->RunSlice();
       EXPECT_EQ(t.monteCarlo->Records()->SetupChanges(), 1) << "the runs were not prepared again";
       PreviousArea(t);
     },
     {kCmTransmissionPreviousArea}},
    {"BrhoScanThenPreviousArea",
     [](ProgramOnEditedTables& t) {
       DefaultArea(t);
       t.scanBeforeEdit = BrhoScanRates(t);
     },
     RaiseSulphurPotential, BrhoScanThenPreviousArea,
     {kCmTransmissionPreviousArea}},
    {"UserMassFileThenPreviousArea", UserMassFileInForce, LowerSulphur42Mass, PreviousArea,
     {kCmTransmissionPreviousArea}},
};

class SavedResultsOfAnEditedTable : public ProgramOnEditedTables {};

// Results saved with the document, the ionization table edited (it enters the
// rates and not the settings), the document opened again, the area: the
// figures of a new process started on the saved document.
TEST_F(SavedResultsOfAnEditedTable, AreNotKeptOnOpening) {
  DefaultArea(*this);
  testing_support::QueueAreaRangeAnswers(Channel());
  Command(kCmTransmissionPreviousArea);
  ASSERT_GE(gLastResultIndex, 2);
  const std::string saved = Home().Path() + "/saved.zpp";
  Dialogs().QueueFileName(saved);
  Command(kCmDocumentSaveAs);
  RaiseSulphurPotential(*this);
  Channel().QueueAnswer(kIdNo);  // the results of the old table went: not saved
  Dialogs().QueueFileName(saved);
  Command(kCmDocumentOpen);
  Settle();
  Command(kCmTransmissionPreviousArea);
  const ResultsByEntry kept = RegisteredResults();
  const ResultsByEntry fresh = testing_support::NewProcessResults(ProgramDir(), Home().Path(), saved);
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(StaleEntries(kept, fresh), "");
  EXPECT_EQ(kept.size(), fresh.size());
}

// Every ionization potential of tin times 1.5: the masses of tin ions change.
void ScaleTinPotentials(ProgramOnEditedTables& t) {
  RewriteKeepingTime(t.ProgramFile("bin/ionization.csv"), [](const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
      int q = 0;
      double potential = 0;
      int used = 0;
      if (std::sscanf(line.c_str(), "50,%d,%lf%n", &q, &potential, &used) == 2)
        line = "50," + std::to_string(q) + "," + Format("%.10g", 1.5 * potential) + line.substr(used);
      out += line + "\n";
    }
    return out;
  });
}

class ChargeStatesOfAnEditedTable : public ProgramOnEditedTables {};

// 136Xe at 140 MeV/u on 500 mg/cm2 of 9Be, fragmentation, the line tuned for
// 132Sn with charge states switched on by the option and the reset of the
// calculation alone (as the Preferences leave it to the reset); the document
// saved, then the tin potentials edited on disk: 132Sn and 133Sb with their
// charge states are the figures of a new process started on the saved
// document, and the range tables of tin, which take the ions' masses, are
// built anew.
TEST_F(ChargeStatesOfAnEditedTable, AreThoseOfANewProcessOpeningTheSavedDocument) {
  MakeSetUp(Cproj(54, 82, 54, 140, 1, kPnA), 4, 9, 500, kProjectileFragmentation, 50, 82, 50);
  gOptions->ChargeStateMode = 1;
  Command(kCmResetCalculation);
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  SetArea(50, 82, 51, 82);
  const std::string saved = Home().Path() + "/saved.zpp";
  Dialogs().QueueFileName(saved);
  Command(kCmDocumentSaveAs);
  ScaleTinPotentials(*this);
  testing_support::QueueAreaRangeAnswers(Channel());
  Command(kCmTransmissionPreviousArea);
  const ResultsByEntry kept = RegisteredResults();
  ASSERT_GT(kept.size(), 2u) << "charge states";
  const Celement tin(50, 82);
  const double range = Range(tin, 100, gTargetBlock->Material());
  ResetRangeTables();
  EXPECT_EQ(range, Range(tin, 100, gTargetBlock->Material())) << "a range table of the old potentials";
  const ResultsByEntry fresh = testing_support::NewProcessResults(ProgramDir(), Home().Path(), saved);
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(StaleEntries(kept, fresh), "");
  EXPECT_EQ(kept.size(), fresh.size());
}

// Records as the tests' channel does, and delivers the pending events at each
// Escape poll as the program's channel does.
class PollingChannel final : public RecordingUserChannel {
 public:
  bool EscapePressed() override { return ui::PollEscape() || RecordingUserChannel::EscapePressed(); }
};

class PlotUnderAnArea : public ProgramOnEditedTables {};

// A Monte Carlo plot running while Previous area holds the program, the
// ionization table rewritten on disk during the area: no slice runs in the
// area's Escape polls, and no table changes under it, so the area keeps the
// stamp in force. After the area the plot goes on; its slice takes the new
// table in, and the area's results, made from the old one, go.
TEST_F(PlotUnderAnArea, WaitsAndTheTableEditWaitsWithIt) {
  DefaultArea(*this);
  monteCarlo = OpenMonteCarlo();
  ASSERT_NE(monteCarlo, nullptr);
  monteCarlo->RunSlice();
  auto polling = std::make_unique<PollingChannel>();
  testing_support::QueueAreaRangeAnswers(*polling);
  auto recording = InstallUserChannel(std::move(polling));
  const unsigned changes = IonizationTableChanges();
  double triedAtEdit = -1;
  int looksUnderTheArea = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!CalculationHeld()) return;
    ++looksUnderTheArea;
    if (triedAtEdit < 0) {
      RaiseSulphurPotential(*this);
      triedAtEdit = monteCarlo->Counters().TriedTotal();
    }
    EXPECT_EQ(monteCarlo->Counters().TriedTotal(), triedAtEdit) << "a slice ran under the area";
  });
  user.start(0);
  Command(kCmTransmissionPreviousArea);
  user.stop();
  InstallUserChannel(std::move(recording));
  ASSERT_GT(looksUnderTheArea, 1) << "the area delivered no events";
  EXPECT_EQ(monteCarlo->Counters().TriedTotal(), triedAtEdit);
  EXPECT_EQ(IonizationTableChanges(), changes) << "the table was replaced under the area";
  ASSERT_GE(gLastResultIndex, 0);
  EXPECT_TRUE(ResultsStamp() == CurrentResultStamp());
  ASSERT_EQ(monteCarlo->Records()->SetupChanges(), 0);
  monteCarlo->RunSlice();
  EXPECT_EQ(monteCarlo->Records()->SetupChanges(), 1) << "the runs were not prepared again";
  EXPECT_GT(monteCarlo->Counters().TriedTotal(), 0);
  EXPECT_EQ(IonizationTableChanges(), changes + 1);
  EXPECT_EQ(gLastResultIndex, -1) << "results of the old table kept";
  // The program's event loop waits for input again: the polls' calculation ends.
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Commands, FollowedTableFilesCommands, ::testing::ValuesIn(kCases), CaseName);

}  // namespace after_edits
}  // namespace
}  // namespace zefa
