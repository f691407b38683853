// The charge-distribution and mean-charge plots on the program's default
// experiment after the target: both windows after the two dialogs, a target
// of no thickness told and plotted, nothing after Cancel.

#include "commands/charge_state_energy_plots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/plot_request_dialogs.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::WhenModalShows;

// Accepts the material (the target, first in the list) and then the fragment.
void AcceptTargetAndFragment() {
  WhenModalShows<ui::TInputAfterMaterialDlg>([](ui::TInputAfterMaterialDlg& material) {
    WhenModalShows<ui::TCN2Dlg>([](ui::TCN2Dlg& fragment) { ClickControl(fragment, kIdOk); });
    ClickControl(material, kIdOk);
  });
}

class ChargeStateEnergyPlotsProgram : public ProgramTest {};

TEST_F(ChargeStateEnergyPlotsProgram, BothPlotsAfterTheTarget) {
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  // Where the models hold for 42S (Z 16): the note names the current model's (0, Winger) range,
  // the legends of the six models theirs.
  struct Case { int id; TGraph* (*command)(QWidget*); int plots; const char* title; const char* render; };
  const Case cases[] = {
      {kCmChargeDistributions, CmChargeDistributions, 2, "equil.charge distr-n after", "charge_distributions"},
      {kCmMeanChargePlot, CmMeanChargePlot, 1, "Mean Ionic Charge Q after", "mean_charge"},
  };
  const std::vector<std::string> legends = {"0-Winger: 10-1000 MeV/u",   "1-Leon: 1-100 MeV/u",
                                            "2-Shima: 0.01-6 MeV/u",     "3-GLOBAL+W: 10-1000 MeV/u",
                                            "4-GLOBAL+L: 1-100 MeV/u",   "5-Schiwietz: 0.01-50 MeV/u"};
  for (const Case& c : cases) {
    EXPECT_TRUE(App().Frame()->IsCommandEnabled(c.id)) << c.id;
    AcceptTargetAndFragment();
    std::unique_ptr<TGraph> graph(c.command(nullptr));
    ASSERT_NE(graph, nullptr) << c.id;
    EXPECT_NE(graph->Title().find(c.title), std::string::npos) << graph->Title();
    ASSERT_EQ(graph->PlotCount(), c.plots);
    EXPECT_GT(graph->Plot(0).Count(), 1) << c.id;  // the energy curve and charge curves
    const TMyPlot& models = graph->Plot(c.plots - 1);
    for (int m = 0; m < 6; ++m) EXPECT_EQ(models.Curves()[m].name, legends[m]) << c.id;
    if (c.plots == 2) {  // the six models at the fragment's energy after the target, about 120 MeV/u
      ASSERT_NE(graph->GetNote(2), nullptr);
      EXPECT_NE(std::string(graph->GetNote(2)).find("; fitted for 10-1000 MeV/u, extrapolated beyond"),
                std::string::npos)
          << graph->GetNote(2);
      EXPECT_NE(models.Title().find("; outside their ranges: 1-Leon, 2-Shima, 4-GLOBAL+L, 5-Schiwietz"),
                std::string::npos)
          << models.Title();
    }
    testing_support::SaveRenderings(*graph, c.render);
  }

  gTargetBlock->Material().SetThickness(0, kMgPerCm2);
  AcceptTargetAndFragment();
  const std::size_t messages = Channel().Messages().size();
  std::unique_ptr<TGraph> graph(CmMeanChargePlot(nullptr));
  EXPECT_NE(graph, nullptr);
  ASSERT_EQ(Channel().Messages().size(), messages + 1);
  EXPECT_EQ(Channel().Messages().back().text, "Thickness of selected \n\rmaterial is equal to 0!");
  EXPECT_EQ(Channel().Messages().back().caption, "Charge states plot");

  WhenModalShows<ui::TInputAfterMaterialDlg>([](ui::TInputAfterMaterialDlg& d) { ClickControl(d, kIdCancel); });
  EXPECT_EQ(CmChargeDistributions(nullptr), nullptr);
}

}  // namespace
}  // namespace zefa
