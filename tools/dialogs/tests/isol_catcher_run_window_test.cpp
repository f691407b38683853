// The catcher run window opened on the default set-up: plot mode, titles, layer
// markers, notes, events counted into the plot and the run statistics.

#include "tools/dialogs/isol_catcher_run_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/tests/default_experiment.h"
#include "foundation/random.h"
#include "testing/gui_harness.h"
#include "tools/setup/isol_catcher_picture.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

TEST(IsolCatcherRunWindow, OpensStartedWithTheLayersAndCountsTheEvents) {
  DefaultExperiment experiment(0);
  SeedRandom(321);
  o_isol_catcher settings;
  settings.place = 0;  // reaction places: quick events
  std::unique_ptr<TIsolCatcherGraph> window(OpenIsolCatcherRun(nullptr, settings));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(window->Plot(0).Mode(), kPlotMcCatcher);
  EXPECT_EQ(window->RunControl().State(), kMcRunning);
  EXPECT_STREQ(window->GetNote(2), IsolRunNotes(settings)[2].c_str());
  ASSERT_NE(window->Run().DepthMap(), nullptr);
  EXPECT_NEAR(window->Run().XMax(), 20 + 2 + 30 + 10 + 2, 1e-9);

  window->SetSliceEvents(200);
  window->resize(800, 600);
  testing_support::Render(*window);
  window->RunSlice();
  EXPECT_EQ(window->Counters().tried, 200);
  EXPECT_GT(window->Counters().passed, 150);
  EXPECT_EQ(window->Run().Events(), 200);

  window->Run().ComputeEfficiencies();
  EXPECT_GT(window->Run().Efficiency(), 0);
  testing_support::SaveRenderings(*window, "isol_catcher_run");
}

}  // namespace
}  // namespace zefa
