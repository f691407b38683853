#pragma once
// What the analyses of the user cross sections with the abrasion-ablation
// model need: the four conditions under which an analysis is possible, the
// button that makes the first three hold, and the rules of the local line and
// of the lowest Z of the runs that both analysis dialogs apply.

#include <string>

#include "app/cross_section_fit.h"

namespace zefa {

inline constexpr int kAnalysisConditionCount = 4;
inline constexpr const char* kAnalysisConditionsText =
    "1. \"Projectile Fragmentation\" reaction mode is selected\n"
    "2.  Abrasion-Ablation is the selected cross-section method\n"
    "3. \"File\" cross section option is set to \"on\"\n"
    "4. There are more than 2 user\n    cross-sections in memory\n    for this reaction.";

// The number (1..4) of the first condition that fails; 0 when all hold:
// 1 projectile fragmentation is the main mechanism, 2 abrasion-ablation is
// the fragmentation cross-section method, 3 cross sections come from the user
// file, 4 the user store holds at least two entries.
int FailingAnalysisCondition();
// "Error! It is impossible to make analysis! See condition #<n>"; empty for 0.
std::string AnalysisConditionError(int condition);
// Makes conditions 1 to 3 hold: projectile fragmentation the only active
// mechanism, the user file, the parametrized Gaussian excitation energy and
// the abrasion-ablation cross sections. Condition 4 stays as it is.
void MakeAnalysisConditions();

// The local line as the analyses use it: a value never set becomes the
// setting fragment's Z (in both copies), a kind beyond the line kinds the
// isotopes.
void NormalizeLocalLine();
// "Z = 11": the kind's name and the value.
std::string LocalLineText();
// The line of the local sums, built from the stored local line.
CrossSectionFitLine LocalFitLine();
// The lowest Z of the runs: not above the line's Z for an isotope line, and 1
// when not positive or above the beam's Z.
int LimitedLastZ(int lastZ);

}  // namespace zefa
