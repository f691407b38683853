#pragma once
// The plot of the abrasion-fission estimate: the excitation functions of the
// three regions and of EM fission, and their sum.

#include <vector>

class QWidget;

namespace zefa {
class AF_FissileRegion;
class TGraph;
class distribution2;
}  // namespace zefa

namespace zefa::ui {

// Copies of the four estimate curves (low, middle, high, EM fission) that
// exist, then "Sum": the first with the others added by linear interpolation
// (0 outside a curve's range). Empty when the region holds no estimate.
std::vector<distribution2> AbrasionFissionCurves(const AF_FissileRegion& region);

// Opens the plot window "Fission excitation functions"; nothing without an estimate.
TGraph* PlotAbrasionFissionExcitation(QWidget* parent);

}  // namespace zefa::ui
