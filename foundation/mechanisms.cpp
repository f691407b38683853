/*
 * Keeps the set of active mechanisms as bits of one global word, with a second word for a single
 * saved copy. Changes go straight to that word, while the queries combine its bits with the main
 * mechanism from gOptions, which must be set before they are used.
 */
#include "foundation/mechanisms.h"

#include "settings/program_options.h"

namespace zefa {

namespace {

// Has no range check, unlike IsMechanismActive: the id must be 0 to 31 for the shift to be
// defined.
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

uint32_t CalculatedMechanisms() {
  const int main = gOptions->MainMechanism;
  if (main < kAbrasionFissionLow || main > kAbrasionFissionHigh) return gActiveMechanisms;
  const uint32_t variants = Bit(kAbrasionFissionLow) | Bit(kAbrasionFissionMiddle) | Bit(kAbrasionFissionHigh);
  // With main mechanism 5 and 0, 4, 5 and 6 active, 4 and 6 are masked out and 0 and 5 remain.
  const uint32_t otherVariants = variants & ~Bit(main);
  return gActiveMechanisms & ~otherVariants;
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
