// Fission-fragment cross sections of the fission mechanisms. The fission-fragment
// model (its cached FissionCS objects and their run keys) is not built yet: each
// function keeps its own checks and answers 0 behind a named hook.
#include "foundation/mechanisms.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Hook for the cached fission-fragment model of a mechanism (region 0..2 for abrasion-fission).
double FissionModelFragmentCS(EPAX&, int /*mechanism*/, double /*A*/, double /*Z*/, bool /*flag*/) { return 0.0; }

}  // namespace

double CoulombFissionFragmentCS(EPAX& epax, double A, double Z, bool flag) {
  if (Z <= 1 || gOptions->MainMechanism != kCoulombFission) return 0.0;
  return FissionModelFragmentCS(epax, kCoulombFission, A, Z, flag);
}

double FusionFissionFragmentCS(EPAX& epax, double A, double Z, bool flag) {
  if (Z <= 1 || gOptions->MainMechanism != kFusionFission) return 0.0;
  return FissionModelFragmentCS(epax, kFusionFission, A, Z, flag);
}

double AbrasionFissionFragmentCS(EPAX& epax, double A, double Z, int region, bool flag) {
  const int mechanism = gOptions->MainMechanism;
  if (Z <= 1 || mechanism < kAbrasionFissionLow || mechanism > kAbrasionFissionHigh) return 0.0;
  return FissionModelFragmentCS(epax, kAbrasionFissionLow + region, A, Z, flag);
}

}  // namespace zefa
