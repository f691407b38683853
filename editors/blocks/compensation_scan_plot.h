#pragma once
// The plot of a compensating dipole's inclination scan: four plots of two
// matrix elements each ((x|x) with (y|y), (x|a) with (y|b), (x|d) with (y|d),
// (a|d) with (b|d)) against the platform inclination, marked at the middle of
// the two elements' minima.

#include "beamline/compensation_scan.h"

class QWidget;

namespace zefa {
class BLOCK;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

TGraph* PlotCompensationScan(QWidget* parent, CompensationScan& scan, const BLOCK& dipole, const BLOCK& match);

}  // namespace zefa::ui
