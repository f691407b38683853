#pragma once
// What the target-output plots of the secondary reactions show after a run of
// the target-output kind: the ranges of the two sets of five output curves
// against target thickness (the selected fragment, the sum of all calculated
// fragments), the ranges of beam and fragment in the target, the notes, and
// the chart of the parent nuclei with the corner bands of the filter. The
// windows are made by the GUI.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zefa {

class Celement;
class Compound;
class SecondaryReactionFilter;

// "<projectile (energy)> + <target (thickness)> -> <selected nucleus>   (NPsec=<points>)".
std::string SecondaryReactionTitleNote();

struct SecondaryOutputSet {
  double low = 1e50;    // smallest positive value over the points
  double high = 1e-50;  // largest value
};

// A band of the filter's corner rectangle on one axis.
struct ChartBand {
  double centre = 0;
  double half = 0;
};

struct ParentChart {
  std::vector<double> n, z, value, half;  // one cell per contributing parent
  double nLow = 0, nHigh = 0, zLow = 0, zHigh = 0;
  std::string outputNote;  // note 1: the fragment's outputs at full thickness
  std::string ratioNote;   // note 2: total / primary, lost, without corrections
  std::optional<ChartBand> nBand, zBand;
};

struct SecondaryReactionPlotFigures {
  std::array<SecondaryOutputSet, 2> sets;
  double xLow = 0, xHigh = 0;  // mg/cm2
  double beamRange = 0, fragmentRange = 0;
  std::string titleNote, rangeNote, countNote;
  std::optional<ParentChart> parents;  // none when no parent gives more than 1e-30
};

// From gSecondaryTransmissions, gSecondaryParentList (record 0 left out) and
// the point count, for the fragment of the run in the target material of the
// given thickness (mg/cm2); count and square are the run's results.
SecondaryReactionPlotFigures ComputeSecondaryReactionPlotFigures(const Celement& fragment, const Compound& target,
                                                                 double thickness, int count, int square,
                                                                 const SecondaryReactionFilter& filter);

}  // namespace zefa
