// The secondary-reaction output plots on the program's default experiment:
// the command the secondary-reactions dialog sends is bound, an accepted
// fragment gives the two windows, a cancelled choice none.

#include "commands/secondary_reaction_plot_command.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/calculation_commands.h"
#include "app/tests/program_fixture.h"
#include "editors/fission/secondary_reactions_dialog.h"
#include "plot/window/graph_window.h"
#include "reactions/secondary_reactions.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

// Answers the choice of the fragment without a dialog.
class ChoosingHost : public CalculationHost {
 public:
  int ChooseNucleus(const std::string& caption) override {
    captions.push_back(caption);
    return answer;
  }
  bool ChooseSecondaryReactionRange(Celement&) override { return false; }
  void ShowElapsedTime(long) override {}
  void RefreshSetupLayout() override {}
  void RefreshIsoTable() override {}
  void RefreshSetupAndMenus() override {}
  void ResetCalculation() override {}
  void ResetAndRefreshAll() override {}

  int answer = 1;
  std::vector<std::string> captions;
};

class SecondaryReactionPlotProgram : public ProgramTest {};

TEST_F(SecondaryReactionPlotProgram, ChosenFragmentGivesOutputAndParentWindows) {
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(Window().HasCommand(ui::kCmSecondaryReactionAnalysis));
  ChoosingHost host;
  const SecondaryReactionWindows windows = CmSecondaryReactionPlots(nullptr, host);
  std::unique_ptr<TGraph> output(windows.output), parents(windows.parents);
  ASSERT_EQ(host.captions, std::vector<std::string>{"Choose Fragment"});
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->Title(), "Fragments output from a target");
  ASSERT_EQ(output->PlotCount(), 2);
  EXPECT_EQ(output->Plot(0).Count(), 5);
  EXPECT_TRUE(gSecondaryParentList.empty());
  testing_support::SaveRenderings(*output, "/tmp/zefa-renders/g3", "secondary_reaction_output");
  ASSERT_NE(parents, nullptr);
  EXPECT_EQ(parents->Title(), "Parent nuclei: multistep production probability");
  testing_support::SaveRenderings(*parents, "/tmp/zefa-renders/g3", "secondary_reaction_parents");

  host.answer = 0;
  const SecondaryReactionWindows none = CmSecondaryReactionPlots(nullptr, host);
  EXPECT_EQ(none.output, nullptr);
  EXPECT_EQ(none.parents, nullptr);
}

}  // namespace
}  // namespace zefa
