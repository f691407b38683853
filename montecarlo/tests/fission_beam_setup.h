#pragma once
// Beams for the tests of fission and two-body fragments, set on the started
// default experiment: 238U at 345 MeV/u on lead (Coulomb fission, 132Sn), and
// 48Ca at 5 MeV/u on 208Pb (fusion-fission). The separator is tuned for the
// setting fragment; the fission models are built anew for the beam.

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::testing {

inline constexpr double kUraniumEnergy = 345;  // MeV/u
inline constexpr double kLeadThickness = 20;   // mg/cm2

inline void ForgetFissionModels() {
  gFusionFissionCS = FissionModelCache();
  gCoulombFissionCS = FissionModelCache();
  for (FissionModelCache& region : gAbrasionFissionCS) region = FissionModelCache();
}

// The beam on a target of one isotope and the setting fragment.
inline void SetBeamAndTarget(const Cproj& beam, int targetZ, int targetA, double thickness, int settingZ,
                             int settingN) {
  *gProjectile = beam;
  gTargetBlock->Material() = Compound(targetZ, thickness, kMgPerCm2);
  gTargetBlock->Material().SetComponentMass(0, targetA);
  if (gFusionCompound) gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
  gOptions->FisPostScissionEvaporation = 0;
  gSettingNucleus->SetZNQ(settingZ, settingN, settingZ);
  ForgetFissionModels();
}

// 238U at 345 MeV/u on lead, the line tuned for 132Sn; true when tuned.
inline bool UraniumOnLead() {
  SetBeamAndTarget(Cproj(92, 146, 92, kUraniumEnergy, 1.0, kPnA), 82, 208, kLeadThickness, 50, 82);
  return TuneDipolesForSettingNucleus() == 1;
}

// 48Ca at 5 MeV/u on 208Pb; the setting fragment is 132Sn.
inline void CalciumOnLead() {
  SetBeamAndTarget(Cproj(20, 28, 20, 5.0, 1.0, kPnA), 82, 208, 1.0, 50, 82);
}

}  // namespace zefa::testing
