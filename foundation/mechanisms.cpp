#include "foundation/mechanisms.h"

#include "settings/program_options.h"

namespace zefa {

namespace {

uint32_t Bit(int mechanism) { return 1u << mechanism; }

}  // namespace

void ActivateMechanism(int mechanism) { gActiveMechanisms |= Bit(mechanism); }

void DeactivateMechanism(int mechanism) { gActiveMechanisms &= ~Bit(mechanism); }

void SetMainMechanismActive() { gActiveMechanisms = Bit(gOptions->MainMechanism); }

void EnsureMainMechanismActive() {
  if (!IsMechanismActive(gOptions->MainMechanism)) SetMainMechanismActive();
}

bool IsFissionFamilyActive() {
  return IsMechanismActive(kAbrasionFissionLow) || IsMechanismActive(kAbrasionFissionMiddle) ||
         IsMechanismActive(kAbrasionFissionHigh);
}

int CountActiveMechanisms() {
  int count = IsFissionFamilyActive() ? 1 : 0;
  for (int m : {kProjectileFragmentation, kFusionResidue, kFusionFission, kCoulombFission, kTwoBodyReaction,
                kIsolMethod})
    if (IsMechanismActive(m)) ++count;
  return count;
}

void SaveActiveMechanisms() { gSavedActiveMechanisms = gActiveMechanisms; }

void RestoreActiveMechanisms() { gActiveMechanisms = gSavedActiveMechanisms; }

}  // namespace zefa
