// The kinematics calculator's two-dimensional fragment plot and its
// registration-efficiency batch.
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "deexcitation/fission_kinematics_mc_settings.h"
#include "foundation/compound.h"
#include "foundation/escape_poll.h"
#include "foundation/kinematics.h"
#include "plot/mc_counting_run.h"
#include "plot/mc_event_source.h"
#include "plot/window/monte_carlo_window.h"
#include "reactions/two_body_tables.h"
#include "tools/dialogs/fragment_batch_dialog.h"
#include "tools/dialogs/fragment_plot_dialog.h"
#include "tools/dialogs/fragment_plot_windows.h"
#include "tools/dialogs/kinematics_calculator_dialog.h"

namespace zefa::ui {

namespace {

// The pause between two looks at the run state; a longer one makes the batch slower to notice that
// a run has ended.
constexpr int kBatchWaitMs = 20;

// The reaction-type radios and the text each gives the fragment-plot dialog.
constexpr int kReactionTypeRadios[] = {kKcTwoBodyRadio, kKcScatteringRadio, kKcBreakUpRadio};

// Runs the application's events for a while (the Monte Carlo proceeds meanwhile).
void WaitForPlot(int ms) {
  // This local loop also delivers user input, so a window may be closed or a command started
  // before the call returns. Callers must check their state again afterwards.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

TMcGraph* TMonitorDlg::CmFragmentPlot() {
  KinematicsCalculator& k = *calculator_;
  if (!k.kinematics || !k.fragmentPlotAllowed) return nullptr;
  const int type = k.settings.reactionType;
  const double beamEnergy = k.reactionEnergy;
  // Fill works on a copy, so the calculator's own kinematics keep their state.
  ReactionCinematiqueDistribution copy(*k.kinematics);
  copy.Fill(beamEnergy);
  // This refers to the global settings, so what the dialog changes is still there for the next
  // fragment of a batch.
  FissionKinematicsMCSettings& settings = gFissionKinematicsMCSettings;
  // Outside a batch the rigidity centre follows the current fragment and energy; within one the
  // stored centre is left alone.
  if (batchState_ == 0)
    settings.rigidityCentre = BrhoFromEnergy(beamEnergy, k.fragment.GetNuclearMass(), k.fragment.GetZ());
  TFisDlgPlotDlg dialog(this, settings, copy, Text(kReactionTypeRadios[type]), type, nullptr, batchState_);
  if (dialog.Execute() == kIdCancel) return nullptr;
  FragmentPlotSetup setup;
  setup.settings = settings;
  setup.finalChosen = gFragmentPlotFinal == 1;
  setup.reactionType = type;
  setup.beamEnergy = beamEnergy;
  setup.heavyIonBeam = k.settings.beamKind == kHeavyIonBeam;
  setup.batch = batchState_ != 0;
  return ShowFragmentPlot(this, copy, setup, fragmentEventSource_ ? fragmentEventSource_() : nullptr);
}

void TMonitorDlg::CmCancel() {
  if (batchState_ == 0) {
    Dialog::CmCancel();
    return;
  }
  // A running batch is still on the call stack below this event, and closing would delete the
  // dialog under it. The wish is noted and the abort flag raised; RunFragmentBatch closes at its
  // end.
  closeAfterBatch_ = true;
  gAbortCalculation = 1;
}

std::array<std::string, 3> TMonitorDlg::BatchNotes() const {
  const KinematicsCalculator& k = *calculator_;
  FragmentBatchSetup setup;
  setup.listPath = gFragmentBatchListFile;
  if (gFissionKinematicsMCSettings.sampleReactionPoint == 1) setup.targetText = Compound(k.material).GetText(3);
  setup.beamText = k.beam.GetText(10);
  setup.beamEnergy = k.settings.beamKind == kHeavyIonBeam ? k.beam.GetEnergy() : k.settings.otherBeamEnergy;
  setup.beamExcitation = k.excitation[kKinematicsBeam];
  setup.finalChosen = gFragmentPlotFinal == 1;
  return FragmentBatchNotes(setup, gFissionKinematicsMCSettings);
}

FragmentRunOutcome TMonitorDlg::RunBatchFragment(int index, const Celement& fragment) {
  batchState_ = index == 0 ? 1 : 2;
  calculator_->SetFragment(Celement(fragment.GetZ(), fragment.GetN(), fragment.GetZ()));
  ShowReaction();
  // The window can be destroyed while events run in WaitForPlot; QPointer then turns null where a
  // plain pointer would dangle.
  QPointer<TMcGraph> window = CmFragmentPlot();
  // Taken after the first plot dialog, which may have changed the settings the notes describe.
  if (index == 0) batchNotes_ = BatchNotes();
  if (!window) {
    gFissionRunState = -1;
    return {0, true};
  }
  gFissionRunState = 2;
  while (gFissionRunState >= 0 && window && window->isVisible()) WaitForPlot(kBatchWaitMs);
  if (!window) {
    gFissionRunState = -1;
    return {0, true};
  }
  // A window that is hidden but was not closed by its run was closed by the user, which also stops
  // the batch.
  const bool userClosed = !window->ClosedByRun();
  if (gFissionRunState >= 0) gFissionRunState = -1;
  // The efficiency is read before the window is closed and scheduled for deletion.
  const FragmentRunOutcome outcome{window->Counters().Efficiency(), userClosed || gFissionRunState == -2};
  window->close();
  window->deleteLater();
  return outcome;
}

void TMonitorDlg::RunFragmentBatch() {
  // Events keep arriving during a batch, so the button can be pressed again; the state test stops
  // a second batch from nesting in the first.
  if (batchState_ != 0 || !calculator_->fragmentPlotAllowed) return;
  int count = 0;
  if (TES_BatchDlg(this, &count).Execute() != kIdOk || count <= 0) return;
  batch_ = ReadFragmentBatch(FragmentBatchListPath(), count);
  batchNotes_ = {};
  closeAfterBatch_ = false;
  // The qualifier is needed because the member function of the same name hides the free one.
  zefa::RunFragmentBatch(batch_, batchNotes_, gFragmentBatchOutputFile,
                   [this](int index, const Celement& fragment) { return RunBatchFragment(index, fragment); });
  batchState_ = 0;
  ShowFragmentBatchCharts(this, batch_, batchNotes_);
  // The postponed close comes last, as the dialog must not be used after it.
  if (closeAfterBatch_) Dialog::CmCancel();
}

}  // namespace zefa::ui
