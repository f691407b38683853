// The beam and setting-fragment charge-state plot on the program's default
// experiment: the Faraday cup it inserts, the charge-state option it switches
// on and the registry it puts aside are back after a normal end, after
// nothing was transmitted and after an exception.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/calculation_commands.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "commands/block_distribution_command.h"
#include "engine/block_plot_kinds.h"
#include "engine/result_registry.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// The main window's services; the rate calculation runs, registers nothing
// or throws.
class SteeredHost : public CalculationHost {
 public:
  // Chosen per test case: forward the rate calculation, return without registering a result, or
  // leave by an exception.
  enum Rates { kRun, kNone, kThrow };
  explicit SteeredHost(CalculationHost& host) : host_(host) {}
  int ChooseNucleus(const std::string& caption) override { return host_.ChooseNucleus(caption); }
  bool ChooseSecondaryReactionRange(Celement& nucleus) override { return host_.ChooseSecondaryReactionRange(nucleus); }
  void ShowElapsedTime(long seconds) override { host_.ShowElapsedTime(seconds); }
  void RefreshSetupLayout() override { host_.RefreshSetupLayout(); }
  void RefreshIsoTable() override { host_.RefreshIsoTable(); }
  void RefreshSetupAndMenus() override { host_.RefreshSetupAndMenus(); }
  void ResetCalculation() override { host_.ResetCalculation(); }
  void ResetAndRefreshAll() override { host_.ResetAndRefreshAll(); }
  // The only service that is steered; the others go straight to the real window, so a difference
  // between cases comes from here.
  void CalculateNucleusRate(int mode, bool force) override {
    if (rates == kThrow) throw std::runtime_error("rate calculation failed");
    if (rates == kRun) host_.CalculateNucleusRate(mode, force);
  }
  int TuneDipoles() override { return host_.TuneDipoles(); }

  Rates rates = kRun;

 private:
  CalculationHost& host_;
};

// What the plot must leave as it found it. The comparison is exact, also for the rate sum, so a
// value that is merely close counts as a change.
struct LineState {
  int blocks;
  int entries;
  double rateSum;
  int chargeStateMode;
  bool operator==(const LineState&) const = default;
};
// The registry keeps the index of its last entry, so -1 stands for 0 entries.
LineState State() { return {BlockCount(), gLastResultIndex + 1, gResultRateSum, gOptions->ChargeStateMode}; }

class ChargeStatePlotProgram : public ProgramTest {};

TEST_F(ChargeStatePlotProgram, LineOptionAndRegistryComeBackOnEveryWayOut) {
  ASSERT_EQ(Start(), 0);
  gOptions->PlotReactionFlag = 1;
  // Starts switched off, so that an option left on by the plot shows up in the comparison.
  gOptions->ChargeStateMode = 0;
  ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  *gSelectedNucleus = *gSettingNucleus;
  // Fills the registry first; with an empty one, a plot that lost the entries would go unnoticed.
  Window().Calculations().CalculateAllMechanisms();
  ASSERT_GE(gLastResultIndex, 0);
  const LineState before = State();
  const int stripperItem = BlockPlotId(kChargeStatesKind, 1);

  // A null message means that no message is checked for that case.
  struct Case { SteeredHost::Rates rates; bool window; const char* message; };
  const Case cases[] = {{SteeredHost::kRun, true, nullptr},
                        {SteeredHost::kNone, false, "Number of transmitted \n\r fragments is equal to 0"},
                        {SteeredHost::kThrow, false, nullptr}};
  for (const Case& c : cases) {
    SteeredHost host(Window());
    host.rates = c.rates;
    // Built on the steered host, so calculations started by the plot also pass through its switch.
    CalculationCommands steered(host);
    const std::size_t messages = Channel().Messages().size();
    TGraph* graph = nullptr;
    // The pointer stays null after the exception, which is what the window check below expects of
    // this case.
    if (c.rates == SteeredHost::kThrow)
      EXPECT_THROW(PlotBlockDistributions(stripperItem, nullptr, host, steered), std::runtime_error);
    else
      graph = PlotBlockDistributions(stripperItem, nullptr, host, steered);
    EXPECT_EQ(graph != nullptr, c.window) << c.rates;
    if (graph) {
      EXPECT_EQ(graph->PlotCount(), 1);
      EXPECT_TRUE(graph->Plot(0).YLog());
      EXPECT_GT(graph->Plot(0).Count(), 0);
      // Each nucleus in a colour of its own.
      EXPECT_TRUE(graph->Plot(0).Colours());
      // A set drops repeats, so equal sizes mean distinct colours: curves coloured 1, 2, 2 would
      // give 2 against 3 and fail.
      std::set<int> colours;
      for (const PlotCurve& curve : graph->Plot(0).Curves()) colours.insert(curve.colourIndex);
      EXPECT_EQ(colours.size(), graph->Plot(0).Curves().size());
      testing_support::SaveRenderings(*graph, "charge_states");
      graph->close();
    }
    if (c.message) {
      // Demands a message newer than this case's start, so one left by an earlier step cannot
      // satisfy the text check.
      ASSERT_GT(Channel().Messages().size(), messages);
      EXPECT_EQ(Channel().Messages().back().text, c.message);
    }
    // The reference is taken once before the loop, so each case also proves that the next one
    // starts from the same state.
    EXPECT_EQ(State(), before) << c.rates;
    EXPECT_EQ(gKeepProductionLists, 0) << c.rates;
  }
}

}  // namespace
}  // namespace zefa
