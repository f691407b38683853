#pragma once
// The start of a Monte Carlo transmission run from the Monte Carlo dialog:
// the checks of the request (with the preparations of nuclei made in the
// secondary targets), one run object per isotope followed, the plot window
// with its record set, a short trial run that finds the ranges of the two
// axes, the titles, notes and markers, the ray file when asked, the statistics command
// (12074) and the start of the window's event run. A run may instead go on in
// the window of the previous one.

#include <optional>
#include <string>

#include "foundation/calculated_fragment.h"
#include "montecarlo/monte_carlo_gate.h"
#include "plot/mc_run_request.h"

class QWidget;

namespace zefa {

class TMcTransGraph;

// 29 with an energy-deposition axis (type 15), else 30 with an envelope axis (14), else 28.
int McPlotMode(int xType, int yType);

// A fragment of fission or of the two-body reaction that its reaction cannot give.
inline constexpr const char* kNoConjugateFragment = "There is not a conjugate fission fragment for this case!";

// A message box's text and caption.
struct McRefusal {
  std::string text;
  std::string caption;
};
// The first reason the request cannot run, before anything is made.
std::optional<McRefusal> RefuseMcRun(const McRunRequest& request);

// The plausible values of a parameter type.
struct McRange {
  double low;
  double high;
};
McRange McParameterLimits(int type);
// The axis range from the trial's extremes: none found gives -10000..10000;
// widened by half the span (at least 1e-5) on both sides, then clamped.
McRange McPlotRange(std::optional<McRange> found, int type);

// "<source or nucleus> : Monte Carlo <Transmission or Yield> Plot".
std::string McWindowTitle(const McRunRequest& request);
// "after \"<block>\": <name>", or for times of flight and lengths
// "\"<start>\" vs \"<stop or RF-signal>\": <name>".
std::string McAxisTitle(const TransPlot_component& axis, bool into);

// Nuclei made in the secondary targets (the isotope group's entries, or the
// input rays under mechanisms 9 to 11) need the "Dispersion" kinematics, axes
// at or after those targets and the distribution record of the lightest of
// them; the user may correct the method or have the main window calculate the
// records. False: the run does not start (the user was told or asked).
bool ConfirmSecondaryProduction(QWidget* parent, const McRunRequest& request);

// Checks the request (refusals are told to the user), makes and starts the
// window; null when it was refused or no isotope could be prepared. With a
// previous window the new runs replace its runs and count into its plot, which
// keeps its mode, titles, notes and ranges; no ray file is written then.
TMcTransGraph* StartMonteCarloTransmission(QWidget* parent, const McRunRequest& request,
                                           TMcTransGraph* previous = nullptr);

}  // namespace zefa
