#pragma once
// The half-life window (Databases > AME & properties: Plots > T 1/2, 18918,
// and the Plot buttons of the alpha-decay and spontaneous-fission
// calculators): half-lives along chart lines on a logarithmic axis, or the
// chart of nuclides coloured by them. Rate mode 1 draws, without asking, the chart of isotones
// N 0..130 from the compilation, coloured by the classes of the rate chart
// table: unknown nuclei that the installation's rates make at least the
// minimum number of times in the given days are marked.

#include <string>

#include "commands/half_life_plot.h"

class QWidget;

namespace zefa {

class TGraph;

inline constexpr int kCmHalfLifeChart = 18918;
inline constexpr int kCmIsotopeLocationChart = 26228;

enum HalfLifeRateMode : int { kHalfLifeAsked = 0, kHalfLifeRates = 1 };

// The ISOLIST file of the rate chart: the class file of the rate data set
// whose rates BuildRateStateTable reads.
std::string RateIsolistPath();

// The window of a request; rate notes replace the notes of the request.
TGraph* ShowHalfLifePlot(QWidget* parent, const HalfLifePlotRequest& request, bool rateMode = false,
                         double days = 1.0, int minEvents = 1);

// Asks in the data-base plot-type dialog of the source (kHalfLifeMethods,
// kAlphaDecayModels or kFissionModels) with the parent as its owner, then
// shows the window; null when cancelled.
TGraph* PlotAskedHalfLives(QWidget* parent, int source);

// Rate mode 0 asks in the data-base plot-type dialog (half-lives); null when
// cancelled. Rate mode 1 tells a missing rate file and draws all the same;
// a missing ISOLIST file is told and nothing is drawn.
TGraph* PlotHalfLifeChart(QWidget* parent, int rateMode, double days, int minEvents);

// The rate chart of the days and minimum events asked in the isotope-location
// dialog; null when it is quit.
TGraph* CmIsotopeLocationChart(QWidget* parent);

}  // namespace zefa
