#pragma once
// The curves of the energy-loss comparison plots: one quantity of an ion in a
// material against its energy per nucleon (MeV/u), one curve per method.
// Thicknesses are shown in mg/cm2 for a material in an areal unit, otherwise
// in micron (10 / density per mg/cm2); stopping powers per that unit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution2.h"

namespace zefa {

class Celement;
class Compound;

struct EnergyLossPlotCurves {
  std::vector<std::unique_ptr<distribution2>> curves;  // unit "MeV/u"
  std::vector<std::string> names;
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
};

// Progress gets 100 x curve / curves before each curve.
using CurveProgress = std::function<void(int)>;

// lower, lower r, .. lower r^intervals with r = (upper / lower)^(1 / intervals).
std::vector<double> GeometricEnergyGrid(double lower, double upper, int intervals);

// Shown thickness per mg/cm2: 1 in an areal unit, else 10 / density (micron).
double ShownThicknessPerMgCm2(const Compound& material);
// The name of the shown unit, plot markup.
std::string ShownThicknessUnit(const Compound& material);

// Nine curves on the range-table grid: ranges by stopping methods 0..3, range
// straggling by methods 0 and 1, lateral straggling of a thick layer by
// methods 0..2. The options' stopping and straggling methods are put back.
EnergyLossPlotCurves RangePlotCurves(const Celement& ion, const Compound& material, const CurveProgress& progress = {});

// Six curves on the range-table grid: stopping methods 0..3, electronic and
// nuclear stopping of method 1, per shown unit.
EnergyLossPlotCurves StoppingPowerPlotCurves(const Celement& ion, const Compound& material,
                                             const CurveProgress& progress = {});

// Two curves, 1 to 2000 MeV/u: the cross-section ("Charge") and GLOBAL
// methods; a thickness that is not positive is -777 (not drawn).
EnergyLossPlotCurves EquilibriumThicknessPlotCurves(const Celement& ion, const Compound& material,
                                                    const CurveProgress& progress = {});

// Three curves, 0.03 to 1000 MeV/u: angular straggling (mrad) after 1 mg/cm2
// by methods 0..2.
EnergyLossPlotCurves AngularStragglingPlotCurves(const Celement& ion, const Compound& material,
                                                 const CurveProgress& progress = {});

}  // namespace zefa
