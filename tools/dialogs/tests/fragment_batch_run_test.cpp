// The registration-efficiency batch of the kinematics calculator with a
// scripted event source in the fragment plot's window: d + 12C at 5 MeV/u,
// one list entry per product.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <functional>
#include <memory>

#include "deexcitation/evaporation_run.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "platform/system/file_text.h"
#include "plot/mc_counting_run.h"
#include "plot/mc_event_source.h"
#include "plot/window/monte_carlo_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/fragment_batch_dialog.h"
#include "tools/dialogs/fragment_plot_dialog.h"
#include "tools/dialogs/kinematics_calculator_dialog.h"
#include "tools/dialogs/tests/kinematics_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::KinematicsCalculatorDialogTest;
using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// Every period-th event passes; at event actAt the action runs once, queued.
class PeriodicEvents : public McEventSource {
 public:
  PeriodicEvents(int period, int actAt, std::function<void()> act)
      : period_(period), actAt_(actAt), act_(std::move(act)) {}
  McEvent Next() override {
    McEvent e;
    // Queued, not called directly, so the window is closed or gets Escape from the event loop and
    // not in the middle of producing an event. The slice being computed is therefore finished
    // first.
    if (++n_ == actAt_ && act_) QMetaObject::invokeMethod(qApp, act_, Qt::QueuedConnection);
    // With a period of 10, events 10, 20 and so on pass, which makes 3000 out of 30001. The others
    // carry the failing code -6.
    e.code = n_ % period_ == 0 ? 1 : -6;
    if (e.code == 1) e.first = {1, 1};
    return e;
  }

 private:
  int period_, actAt_, n_ = 0;
  std::function<void()> act_;
};

// Returns null once the plot window is closed, which the batch test uses to check that nothing
// stays open.
TMcGraph* VisibleFragmentWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<TMcGraph*>(w); graph && graph->isVisible()) return graph;
  return nullptr;
}

class FragmentBatchRunTest : public KinematicsCalculatorDialogTest {
 protected:
  // The base SetUp comes first because the list is written into its folder. The rows start with Z
  // and N and give the codes 1000, 1001 and 2002.
  void SetUp() override {
    KinematicsCalculatorDialogTest::SetUp();
    gFissionKinematicsMCSettings = {};
    gPaths[kCrossSectionFolderPath] = masses_.folder.Path();
    gFragmentBatchListFile = masses_.folder.Write("list.zn", "1 0 1e3\n1 1 0\n2 2 5e2\n");
    gFragmentBatchEvents = 1e5;
  }
  void TearDown() override {
    // Lets pending window events run before the globals are reset and the base class cleans up.
    QApplication::processEvents();
    gFragmentBatchListFile.clear();
    gFragmentBatchOutputFile.clear();
    gFragmentBatchEvents = 1e5;
    gPaths[kCrossSectionFolderPath].clear();
    gFissionKinematicsMCSettings = {};
    gFissionRunState = 0;
    KinematicsCalculatorDialogTest::TearDown();
  }
};

TEST_F(FragmentBatchRunTest, RunsEachFragmentToItsLimitUnlessTheUserEndsIt) {
  // The fragment during which the user stops still counts as computed: acting on index 0 gives 1,
  // acting on index 1 gives 2.
  const struct {
    const char* name;
    int actFragment;  // -1: none
    bool escape;      // else the user closes the plot window
    int computed;
  } cases[] = {{"automatic closes only", -1, false, 3}, {"user close", 0, false, 1}, {"Escape", 1, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gFragmentBatchOutputFile.clear();
    TMonitorDlg monitor(nullptr);
    monitor.show();
    int fragment = 0;
    // The source is requested anew for a fragment, so the counter doubles as its index and must
    // end equal to the number computed. The unattended flag has to be on while this happens.
    monitor.SetFragmentEventSource([&]() -> std::unique_ptr<McEventSource> {
      const int index = fragment++;
      EXPECT_TRUE(gUnattendedRun);
      std::function<void()> act;
      if (index == c.actFragment)
        act = [escape = c.escape] {
          TMcGraph* window = VisibleFragmentWindow();
          ASSERT_NE(window, nullptr);
          if (escape) window->EvKeyDown(Qt::Key_Escape);
          else window->close();
        };
      // Periods 10, 5 and 2 mean about 10, 20 and 50 percent, different enough to reveal swapped
      // results. Event 500 lies well inside the first slice of 20000.
      return std::make_unique<PeriodicEvents>(index == 0 ? 10 : index == 1 ? 5 : 2, 500, act);
    });
    // The handlers are nested like the dialogs: OK in the batch dialog brings up the plot dialog,
    // so the inner handler must be set before that click.
    WhenModalShows<TES_BatchDlg>([](TES_BatchDlg& batch) {
      WhenModalShows<TFisDlgPlotDlg>([](TFisDlgPlotDlg& plot) { ClickControl(plot, kIdOk); });
      TypeInto(batch, kFbEvents, "3e4");
      ClickControl(batch, kIdOk);
    });
    ClickControl(monitor, kKcBatchButton);
    EXPECT_EQ(gFragmentBatchEvents, 3e4);
    const FragmentBatch& batch = monitor.Batch();
    EXPECT_EQ(batch.computed, c.computed);
    EXPECT_EQ(fragment, c.computed);
    // The codes cover the whole list even when the batch ends early; only the efficiencies tell
    // how far it came.
    ASSERT_EQ(batch.codes, (std::vector<int>{1000, 1001, 2002}));
    // An automatic end tried 3e4 + 1 events; Escape or a close ended after the first slice of 20000.
    const double fullFirst = std::floor(30001 / 10.0) * 100 / 30001;
    // Stopped after 20000 events the first fragment has 2000 passed, exactly 10. A full run gives
    // 3000 * 100 / 30001, about 9.9997, so the two endings can be told apart.
    EXPECT_DOUBLE_EQ(batch.efficiencies[0], c.actFragment == 0 ? 10.0 : fullFirst);
    if (c.computed > 1) {
      EXPECT_DOUBLE_EQ(batch.efficiencies[1], c.escape ? 20.0 : 6000.0 * 100 / 30001);
    }
    if (c.computed < 3) {
      EXPECT_EQ(batch.efficiencies[2], 0.0);
    }
    EXPECT_LT(gFissionRunState, 0);
    EXPECT_FALSE(gUnattendedRun);
    EXPECT_FALSE(gAbortCalculation);
    EXPECT_EQ(gFragmentBatchOutputFile, masses_.folder.Path() + "/list_out.zn");
    const std::string text = ReadFileText(gFragmentBatchOutputFile).value_or("");
    int rows = 0;
    // Counts the rows for Z 1 by their line start, and the next statement adds the one for Z 2, N
    // 2. The total must equal the computed fragments, so skipped ones get no row.
    for (std::size_t at = text.find("\n1\t"); at != std::string::npos; at = text.find("\n1\t", at + 1)) ++rows;
    rows += text.find("\n2\t2\t") != std::string::npos;
    EXPECT_EQ(rows, c.computed);
    EXPECT_EQ(text.rfind("Input ZN batch file: " + gFragmentBatchListFile, 0), 0u);
    QApplication::processEvents();
    EXPECT_EQ(VisibleFragmentWindow(), nullptr);
  }
}

// No event source is set here, so the dialog's own sampler feeds the window.
TEST_F(FragmentBatchRunTest, OneFragmentThroughTheSamplerInTheMonteCarloWindow) {
  gFragmentBatchListFile = masses_.folder.Write("one.zn", "1 0 1e3\n");
  gFissionKinematicsMCSettings.horizontalAcceptance = 50;  // mrad: a part of the protons passes
  TMonitorDlg monitor(nullptr);
  monitor.show();
  WhenModalShows<TES_BatchDlg>([](TES_BatchDlg& batch) {
    WhenModalShows<TFisDlgPlotDlg>([](TFisDlgPlotDlg& plot) { ClickControl(plot, kIdOk); });
    TypeInto(batch, kFbEvents, "1e3");
    ClickControl(batch, kIdOk);
  });
  ClickControl(monitor, kKcBatchButton);
  const FragmentBatch& batch = monitor.Batch();
  ASSERT_EQ(batch.computed, 1);
  EXPECT_GT(batch.efficiencies[0], 0);
  EXPECT_LE(batch.efficiencies[0], 100);
  // passed x 100 / tried, the run having tried 1e3 + 1 events.
  const double passed = batch.efficiencies[0] * 1001 / 100;
  // The efficiency must turn back into a whole number of events: 400 passed would give 39.96
  // percent, and 39.96 * 1001 / 100 is 400 again. The tolerance covers rounding.
  EXPECT_NEAR(passed, std::round(passed), 1e-6);
  EXPECT_EQ(gFissionRunState, -1);
  const std::string text = ReadFileText(gFragmentBatchOutputFile).value_or("");
  EXPECT_NE(text.find("\n1\t0\t1.00e+03\t"), std::string::npos) << text;
}

}  // namespace
}  // namespace zefa::ui
