#pragma once
// The charge-state search on a fake engine: a boron fragment under the ISOL
// method, whose charge-state rows are fixed (charge c weighs 0.1^(c-1), the
// bare ion 0), on the 40Ar line with two dipoles, the first behind the target
// (stage 0) and the second behind a carbon layer (stage 1). The transmission
// gives each combination the rate `rateOf` says and notes it.

#include <functional>
#include <memory>
#include <vector>

#include "matter/charge_state_settings.h"
#include "engine/tests/rate_driver_fixture.h"
#include "platform/system/progress_gauge.h"
#include "settings/program_options.h"

namespace zefa::testing {

using Combination = std::vector<int>;

// Rates by charge-state combination; notes every combination transmitted.
class CombinationTransport : public CountingTransport {
 public:
  double TransmitNucleus(Ccalc& nucleus, ObmenStruct*, distrFour*, bool, bool) override {
    std::vector<int> states;
    for (int i = 0; i < nucleus.GetChargeStateCount(); ++i) states.push_back(nucleus.GetChargeState(i));
    combinations.push_back(states);
    const double rate = rateOf(states);
    nucleus.SetResult(kSlotIonProductionRate, rate);
    return rate > 0 ? 1 : 0;
  }
  std::function<double(const std::vector<int>&)> rateOf = [](const std::vector<int>&) { return 1.0; };
  std::vector<std::vector<int>> combinations;
};

// Records the values a gauge shows.
class RecordingGauge : public GaugeDisplay {
 public:
  explicit RecordingGauge(std::vector<int>& values) : values_(values) {}
  void GaugeChanged(const TMyGauge& gauge) override { values_.push_back(gauge.Value()); }
  void GaugeFinished(const TMyGauge&) override {}

 private:
  std::vector<int>& values_;
};

class ChargeStateSearchLine : public RateDriverLine {
 protected:
  void SetUp() override {
    RateDriverLine::SetUp();
    auto transport = std::make_unique<CombinationTransport>();
    fake_ = transport.get();
    InstallTransportServices(std::move(transport));
    gOptions->MainMechanism = kIsolMethod;
    gTargetBlock->SetUseForQStates(1);
    dipole1_ = static_cast<BLOCK_Optic*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    layer_ = static_cast<BLOCK_Compound*>(CreateBlock(kMaterialBlock, nullptr, nullptr));
    layer_->Material() = Compound(6, 10, kMgPerCm2);
    layer_->SetUseForQStates(1);
    dipole2_ = static_cast<BLOCK_Optic*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    AssignChargeStateSteps();
    gCalcBlock->Rebuild();
    dipole1_->SetField(2.5);
    dipole2_->SetField(2.25);
    dipole1_->SetChargeChange(1);
    dipole2_->SetChargeChange(2);
    gOptions->ChargeStateElectrons = {1, 2};
    gOptions->ChargeStateMode = 0;
    boron_.SetZNQ(5, 6, 5);
    boron_.ResizeChargeStates();
    boron_.SetAllChargeStates(5);
    savedSetting_ = gSettingNucleus;
    gSettingNucleus = &setting_;
    gSettingNucleus->SetZNQ(6, 6, 6);
    gSettingNucleus->ResizeChargeStates();
    gSettingNucleus->SetAllChargeStates(4);
  }
  void TearDown() override {
    gChargeStateSuppression = ChargeStateSuppression{};
    gSettingNucleus = savedSetting_;
    RateDriverLine::TearDown();
  }

  CombinationTransport* fake_ = nullptr;
  BLOCK_Optic* dipole1_ = nullptr;
  BLOCK_Compound* layer_ = nullptr;
  BLOCK_Optic* dipole2_ = nullptr;
  Creglage boron_;
  Creglage setting_;
  Creglage* savedSetting_ = nullptr;
};

}  // namespace zefa::testing
