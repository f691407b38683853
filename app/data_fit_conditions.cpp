/*
 * Checks and prepares the shared options an analysis of the user cross sections depends on, and
 * turns the stored local line into one the fit can use. FailingAnalysisCondition reports the first
 * obstacle, and MakeAnalysisConditions removes those that are plain settings. LocalFitLine repairs
 * the stored line before copying it, while LocalLineText shows it as it stands.
 */
#include "app/data_fit_conditions.h"

#include <algorithm>

#include "deexcitation/prefragment_excitation.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "plot/chart_axes.h"
#include "plot/plot_type_choice.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kParametrizedGaussianExcitation = 2;

int SettingFragmentZ() { return gSettingNucleus != nullptr ? gSettingNucleus->GetZ() : 1; }

}  // namespace

int FailingAnalysisCondition() {
  if (gOptions->MainMechanism != kProjectileFragmentation) return 1;
  if (gOptions->CrossSectionMethod != kAbrasionAblation) return 2;
  if (gOptions->CrossSectionFitFile != 1) return 3;
  if (gUserCrossSections == nullptr || gUserCrossSections->Count(-1, 0) < 2) return 4;
  return 0;
}

std::string AnalysisConditionError(int condition) {
  if (condition == 0) return "";
  return Format("Error! It is impossible to make analysis! See condition #%d", condition);
}

void MakeAnalysisConditions() {
  gOptions->MainMechanism = kProjectileFragmentation;
  SetMainMechanismActive();
  gOptions->CrossSectionFitFile = 1;
  gExcitationModelOptions.method = kParametrizedGaussianExcitation;
  gOptions->CrossSectionMethod = kAbrasionAblation;
}

void NormalizeLocalLine() {
  if (gLocalLineValue == kUnsetLowerLimit) {
    gLocalLineValue = SettingFragmentZ();
    gLocalLineValue2 = gLocalLineValue;
  }
  if (gLocalLineKind > kLastLinePlotType || gLocalLineKind < 0) gLocalLineKind = kPlotIsotopes;
}

std::string LocalLineText() {
  // Clamping protects the table lookup without changing the stored kind: -1 shows symbol 0 here,
  // while NormalizeLocalLine would switch it to isotopes.
  const int kind = std::clamp(gLocalLineKind, 0, kLastLinePlotType);
  return Format("%s = %d", gChartAxisSymbols[kind], gLocalLineValue);
}

CrossSectionFitLine LocalFitLine() {
  NormalizeLocalLine();
  CrossSectionFitLine line;
  line.firstKind = gLocalLineKind;
  line.secondKind = gLocalLineAxis;
  // A second axis equal to the first would not run along the line, so the kind's default replaces
  // it in the returned copy.
  if (line.secondKind == line.firstKind || line.secondKind < 0 || line.secondKind >= kAxisKindCount)
    line.secondKind = kPlotTypes[gLocalLineKind].defaultAxis;
  line.value = gLocalLineValue;
  return line;
}

int LimitedLastZ(int lastZ) {
  if (gLocalLineKind == kPlotIsotopes) lastZ = std::min(lastZ, gLocalLineValue);
  const int beamZ = gProjectile != nullptr ? gProjectile->GetZ() : 0;
  return lastZ <= 0 || lastZ > beamZ ? 1 : lastZ;
}

}  // namespace zefa
