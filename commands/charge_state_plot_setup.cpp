/*
 * Inserts a Faraday cup behind a block and makes sure charge states are on, lets the caller fill
 * the registry for two nuclei, and undoes it all on destruction.
 */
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
    : host_(host), chargeStateMode_(gOptions->ChargeStateMode) {
  cup_ = CreateBlock(kFaradayCupBlock, nullptr, &block);
  // Only 0 is replaced, so a nonzero mode already chosen stays in force.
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
  // results_ is destroyed after this body, so the kept registry returns once these temporary
  // results are gone.
  ClearResults();
  gOptions->ChargeStateMode = chargeStateMode_;
  delete cup_;
  host_.ResetAndRefreshAll();
  gOpticsChanged = 0;
}

}  // namespace zefa
