#include "reactions/abrasion_ablation_cross_section.h"

namespace zefa {

double AbrasionAblationCrossSection(double, double, double, double, double, double) { return 0.0; }

}  // namespace zefa
