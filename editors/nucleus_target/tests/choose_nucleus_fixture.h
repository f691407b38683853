#pragma once
// What the choose-nucleus tests share: a chart with a few nuclide states (the
// tables found are put back), the selected nucleus, a scripted user and a main
// window that records its commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <functional>
#include <vector>

#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_target.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"
#include "testing/scripted_user.h"

namespace zefa::testing {

// The number a dialog control shows.
inline double Number(const ui::Dialog& dialog, int id) { return std::atof(dialog.Text(id).c_str()); }

// The main window's stand-in: records the commands it gets and runs the chart
// pick of command 26205 as the test says.
class RecordingMainWindow : public ui::CommandTarget {
 public:
  bool Command(int id) override {
    commands.push_back(id);
    if (id == 26205 && pick) pick();
    return true;
  }
  std::vector<int> commands;
  std::function<void()> pick;
};

class ChooseNucleusEnvironment {
 public:
  ChooseNucleusEnvironment()
      : previousStates_(gNuclideStateTable), previousDiscoveries_(gDiscoveryTable), previousRates_(gRateStateTable) {
    AllocateChartTables();
    SetNuclideState(Celement(6, 6), kStateStable);      // 12C
    SetNuclideState(Celement(6, 8), kStateBetaMinus);   // 14C
    SetNuclideState(Celement(28, 30), kStateStable);    // 58Ni
    SetNuclideState(Celement(92, 146), 5);              // 238U, alpha decay
    previousSelected_ = gSelectedNucleus;
    gSelectedNucleus = &selected_;
    ui::gMainWindowTarget = &mainWindow_;
  }
  ~ChooseNucleusEnvironment() {
    gSelectedNucleus = previousSelected_;
    ui::gMainWindowTarget = nullptr;
    gNuclideStateTable = previousStates_;
    gDiscoveryTable = previousDiscoveries_;
    gRateStateTable = previousRates_;
    QApplication::processEvents();
  }
  ChooseNucleusEnvironment(const ChooseNucleusEnvironment&) = delete;
  ChooseNucleusEnvironment& operator=(const ChooseNucleusEnvironment&) = delete;

  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  RecordingMainWindow mainWindow_;
  Creglage selected_{1, 0};

 private:
  ChartTable previousStates_, previousDiscoveries_, previousRates_;
  Creglage* previousSelected_ = nullptr;
};

class ChooseNucleusTest : public ::testing::Test, protected ChooseNucleusEnvironment {};

}  // namespace zefa::testing
