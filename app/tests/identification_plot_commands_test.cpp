// What the 2D-Plot commands plot: every registry entry, the entries of a
// chosen nucleus, or nothing with the reason.

#include "app/identification_plot_commands.h"

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its ::testing::Test is gtest's.
#include "engine/tests/registry_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "app/calculation_commands.h"
#include "engine/result_registry.h"
#include "engine/tests/default_experiment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "plot/window/identification_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/scripted_user.h"
#include "app/tests/quiet_calculation_host.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

using testing_fixtures::Fragment;
using testing_fixtures::Store;

// Checks which registry entries NucleiToPlot selects and what it tells the user when there are
// none. The tests read its result as a count of entries when positive, and otherwise as -1 for
// nothing transmitted, -2 for a cancelled choice and -3 for a chosen nucleus without entries.
// PlotReactionFlag picks between all entries (1) and those of a chosen nucleus (0). This host
// stands in for the windows and the calculation: it answers the chooser from chosen, records what
// it is asked, and lets a test fill the registry through calculate.
class PlotHost : public testing::QuietCalculationHost {
 public:
  int ChooseNucleus(const std::string& caption) override {
    captions.push_back(caption);
    // Z = 0, the initial value, plays a cancelled chooser and leaves the selected nucleus as it
    // was.
    if (chosen.GetZ() <= 0) return 0;
    gSelectedNucleus->SetZNQ(chosen.GetZ(), chosen.GetN(), -1);
    return 1;
  }
  void RefreshIsoTable() override { ++chartRefreshes; }
  void CalculateNucleusRate(int, bool) override {
    calculated.push_back(gSelectedNucleus->GetZNCode());
    // Empty until a test sets it, and calling an empty std::function would throw.
    if (calculate) calculate();
  }
  long Now() override { return 0; }

  Celement chosen{0, 0};
  std::vector<std::string> captions;
  std::vector<int> calculated;
  std::function<void()> calculate;
  int chartRefreshes = 0;
};

class IdentificationPlotCommandsTest : public ::testing::Test {
 protected:
  IdentificationPlotCommandsTest() : experiment_(3), commands_(host_) {
    gActiveMechanisms = 1;
    gOptions->MainMechanism = 0;
  }
  ~IdentificationPlotCommandsTest() override { gActiveMechanisms = 0; }
  RecordingUserChannel& Channel() { return user_.Channel(); }

  DefaultExperiment experiment_;
  testing_fixtures::EmptyRegistry registry_;
  testing_support::ScriptedUser user_;
  // Declared before commands_, whose constructor takes it.
  PlotHost host_;
  CalculationCommands commands_;
};

TEST_F(IdentificationPlotCommandsTest, WithNothingTransmittedTheSettingFragmentIsTriedFirst) {
  gOptions->PlotReactionFlag = 1;
  EXPECT_EQ(NucleiToPlot(host_, commands_), -1);
  ASSERT_FALSE(host_.calculated.empty());
  // Only the first nucleus is fixed; others may have been tried after it.
  EXPECT_EQ(host_.calculated[0], gSettingNucleus->GetZNCode());
  EXPECT_EQ(Channel().Sounds(), (std::vector<std::string>{"trans0.wav"}));
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Number of transmitted \n\r fragments is equal to 0");
  EXPECT_EQ(Channel().Messages()[0].caption, kAttentionCaption);
  // Once the setting fragment is transmitted, every entry is plotted.
  host_.calculate = [] { Store(Fragment(16, 26)), Store(Fragment(15, 26)); };
  EXPECT_EQ(NucleiToPlot(host_, commands_), 2);
  EXPECT_EQ(host_.chartRefreshes, 1);
}

TEST_F(IdentificationPlotCommandsTest, AChosenNucleusPlotsItsOwnEntriesOrNothing) {
  gOptions->PlotReactionFlag = 0;
  // Cancel in the chooser: nothing, quietly.
  EXPECT_EQ(NucleiToPlot(host_, commands_), -2);
  EXPECT_EQ(host_.captions, (std::vector<std::string>{"Choose an isotope to plot"}));
  EXPECT_TRUE(Channel().Messages().empty());
  EXPECT_TRUE(host_.calculated.empty());

  host_.chosen = Celement(15, 25);
  Store(Fragment(16, 26));
  for (int mechanism : {0, 1, 2}) Store(Fragment(15, 25, mechanism));
  // Four entries are registered, and only the three of Z = 15, N = 25, one for each mechanism,
  // count.
  EXPECT_EQ(NucleiToPlot(host_, commands_), 3);
  host_.chosen = Celement(14, 25);
  // The two earlier calls were silent, so the one message below belongs to this call.
  EXPECT_EQ(NucleiToPlot(host_, commands_), -3);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Selected isotope transmission\n\r is equal to 0");
}

}  // namespace
}  // namespace zefa
