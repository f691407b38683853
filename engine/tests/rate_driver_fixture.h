#pragma once
// The 40Ar line of TargetLine prepared for the rate driver: working and saved
// fragments, a selected nucleus, an empty registry, chart tables in which
// every nucleus is a beta emitter, the user channel recording and counting
// transport services installed. Everything is put back afterwards.

#include <functional>
#include <memory>
#include <vector>

#include "beamline/block_kinds.h"
#include "beamline/line_calculations.h"
#include "beamline/optical_block.h"
#include "engine/result_registry.h"
#include "engine/tests/target_line_fixture.h"
#include "beamline/transport_services.h"
#include "foundation/chart_tables.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "platform/system/user_channel.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/global_objects.h"

namespace zefa::testing {

// Counts the transmissions and notes the main mechanism of each; in rate mode
// the fragment gets `rate` and is reported as transmitted when it is positive.
class CountingTransport : public TransportServices {
 public:
  double SettingNucleusMomentum() override { return settingMomentum; }
  double TransmitNucleus(Ccalc& nucleus, ObmenStruct*, distrFour*, bool rateMode, bool) override {
    mechanisms.push_back(gOptions->MainMechanism);
    if (onTransmit) onTransmit();
    if (!rateMode) return 1;
    nucleus.SetResult(kSlotIonProductionRate, rate);
    nucleus.SetResult(kSlotTotalTransmission, rate > 0 ? 1 : 0);
    return rate > 0 ? 1 : 0;
  }
  void TraceFragment(FragmentTrace&) override {}
  int Calls() const { return static_cast<int>(mechanisms.size()); }

  double settingMomentum = 0;
  double rate = 1;
  std::vector<int> mechanisms;
  std::function<void()> onTransmit;
};

class RateDriverLine : public TargetLine {
 protected:
  void SetUp() override {
    TargetLine::SetUp();
    savedTables_ = {gNuclideStateTable, gDiscoveryTable, gRateStateTable};
    AllocateChartTables();
    std::fill(gNuclideStateTable.begin(), gNuclideStateTable.end(), '0' + kStateBetaMinus);
    savedCalc_ = gCalc;
    savedCalcSaved_ = gCalcSaved;
    savedSelected_ = gSelectedNucleus;
    gCalc = &calc_;
    gCalcSaved = &calcSaved_;
    gSelectedNucleus = &selected_;
    savedSecondary_ = gUseSecondaryReactions;
    gUseSecondaryReactions = 0;
    gAbortCalculation = 0;
    gOptions->MainMechanism = kProjectileFragmentation;
    ClearResults();
    auto transport = std::make_unique<CountingTransport>();
    transport_ = transport.get();
    InstallTransportServices(std::move(transport));
    auto channel = std::make_unique<RecordingUserChannel>();
    channel_ = channel.get();
    savedChannel_ = InstallUserChannel(std::move(channel));
  }
  void TearDown() override {
    InstallUserChannel(std::move(savedChannel_));
    InstallTransportServices(nullptr);
    ClearResults();
    gAbortCalculation = 0;
    gUseSecondaryReactions = savedSecondary_;
    gCalc = savedCalc_;
    gCalcSaved = savedCalcSaved_;
    gSelectedNucleus = savedSelected_;
    while (gLastBlock && gLastBlock != gStripperBlock && gLastBlock != gTargetBlock) delete gLastBlock;
    gNuclideStateTable = savedTables_[0];
    gDiscoveryTable = savedTables_[1];
    gRateStateTable = savedTables_[2];
    TargetLine::TearDown();
  }

  // A dipole per charge-state stage behind the stripper, each set to `brho` (Tm).
  static void AddDipoles(int count, double brho) {
    for (int i = 0; i < count; ++i)
      static_cast<BLOCK_Optic*>(CreateBlock(kDipoleBlock, nullptr, nullptr))->SetField(brho);
    AssignChargeStateSteps();
    gCalcBlock->Rebuild();
  }

  void Select(int Z, int N) { selected_.SetZNQ(Z, N, Z); }

  Ccalc calc_;
  Ccalc calcSaved_;
  Creglage selected_{16, 20, 16};
  CountingTransport* transport_ = nullptr;
  RecordingUserChannel* channel_ = nullptr;

 private:
  std::array<ChartTable, 3> savedTables_;
  Ccalc* savedCalc_ = nullptr;
  Ccalc* savedCalcSaved_ = nullptr;
  Creglage* savedSelected_ = nullptr;
  int savedSecondary_ = 0;
  std::unique_ptr<UserChannel> savedChannel_;
};

}  // namespace zefa::testing
