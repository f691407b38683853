#include "commands/charge_state_plot_setup.h"

#include "app/calculation_commands.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/block_kind.h"
#include "beamline/optics_recalculation.h"
#include "engine/result_registry.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

ChargeStatePlotSetup::ChargeStatePlotSetup(BLOCK& block, CalculationHost& host)
    : host_(host), rateSum_(gResultRateSum), generation_(gResultsGeneration), chargeStateMode_(gOptions->ChargeStateMode) {
  cup_ = CreateBlock(kFaradayCupBlock, nullptr, &block);
  entries_.reserve(gLastResultIndex + 1);
  gKeepProductionLists = 1;
  for (int i = 0; i <= gLastResultIndex; ++i) entries_.push_back(std::move(gResults[i]));
  gLastResultIndex = -1;
  gResultRateSum = 0;
  if (gOptions->ChargeStateMode == 0) gOptions->ChargeStateMode = 1;
}

void ChargeStatePlotSetup::CalculateEntries(CalculationCommands& calculations) {
  host_.ResetAndRefreshAll();
  *gSelectedNucleus = *gSettingNucleus;
  gSelectedNucleus->SetChargeStatesFromElectrons();
  calculations.CalculateAllMechanisms();
  gSelectedNucleus->SetNucleus(*gProjectile);
  calculations.CalculateAllMechanisms();
}

ChargeStatePlotSetup::~ChargeStatePlotSetup() {
  ClearResults();
  gOptions->ChargeStateMode = chargeStateMode_;
  delete cup_;
  host_.ResetAndRefreshAll();
  ClearResults();
  for (std::size_t i = 0; i < entries_.size(); ++i) gResults[i] = std::move(entries_[i]);
  gLastResultIndex = static_cast<int>(entries_.size()) - 1;
  gResultRateSum = rateSum_;
  gResultsGeneration = generation_;
  gOpticsChanged = 0;
  gKeepProductionLists = 0;
}

}  // namespace zefa
