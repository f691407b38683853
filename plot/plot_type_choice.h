#pragma once
// What a cross-section plot over the chart of nuclides shows: which quantity
// is held constant (the plot type), over which range and parity of it,
// against which axis, and by which method. The plot-type dialogs fill the two
// records; the choices last accepted are remembered for the program run.

#include <array>

namespace zefa {

// The plot types: a line of the chart (0..4) or a summary over one (5..8).
enum PlotType : int {
  kPlotIsotopes = 0,
  kPlotIsobars = 1,
  kPlotIsotones = 2,
  kPlotIsospin = 3,
  kPlotNminus2Z = 4,
  kPlotMeanNoverZ = 5,
  kPlotSumAtZ = 6,
  kPlotSumAtA = 7,
  kPlotSumAtN = 8,
  kPlotTypeCount = 9,
};
inline constexpr int kLastLinePlotType = kPlotNminus2Z;

struct PlotTypeRow {
  const char* label;
  const char* fixedName;  // of the quantity held constant
  int lowest;             // range of its limits
  int highest;
  int defaultAxis;  // ChartAxisKind
};
inline constexpr std::array<PlotTypeRow, kPlotTypeCount> kPlotTypes = {{
    {"Isotopes,  Z=const", "Z", 1, 330, 1},
    {"Isobars,  A=const", "A", 1, 330, 0},
    {"Isotones, N=const", "N", 0, 330, 0},
    {"Isospin, N-Z =const", "(N-Z)", -100, 330, 0},
    {"N-2Z=const", "(N-2Z)", -200, 330, 0},
    {"<N>/ Z", "Z", 1, 330, 0},
    {"sum(CS);  Z=const", "Z", 1, 330, 0},
    {"sum(CS);  A=const", "A", 1, 330, 1},
    {"sum(CS);  N=const", "N", 0, 330, 2},
}};

// The axis marker that switches the axis choice off.
inline constexpr int kNoAxisChoice = -777;

struct PlotTypeChoice {
  int type = kPlotIsotopes;
  int axis = 0;        // ChartAxisKind of the x axis (of the vertical axis in a chart)
  int axisMarker = 0;  // kNoAxisChoice on entry: the axis is not the user's to choose
  int xMaximum = 0;
};

// The systematics marker: a one-dimensional plot without "All methods".
inline constexpr int kSystematicsPlot = 777;

struct PlotRangeChoice {
  int lower = 0;  // limits of the quantity held constant, inclusive
  int upper = 0;
  int method = 0;  // entry of the method list
  int parity = 0;  // 0 every value, 1 odd, 2 even
  int systematicsMarker = 0;
  // Odd-even corrections of a systematics plot (0/1) and the systematics kind
  // set by the command; above 1 the corrections do not apply.
  int neutronOddEven = 0;
  int protonOddEven = 0;
  int systematicsKind = 0;
  // Plots of data bases (plot/data_base_plot_choice.h).
  int dataSetMode = 0;  // 0 one data set, 1 the difference of two
  int dataSet1 = 0;     // entries of the two data-set lists
  int dataSet2 = 0;
  int extraOption = 0;  // the mode's extra check box; kNoExtraOption on entry hides it
  int decayFilter = 0;  // 0 every decay mode, k + 1 nuclide state k
  int colourScaleSource = 0;
  // Fusion plots: an excitation function (1) or the reaction's energy (0);
  // the fusion cross section taken as 1 b; the residue's excitation function;
  // the energy of its axis (FusionEnergyKind); the excitation-function file.
  int energyDependence = 0;
  int oneBarn = 0;
  int residualFunction = 0;
  int energyKind = 2;
  int excitationFile = 0;
  // Fission plots: the abrasion-fission region (0..4), or for Coulomb fission
  // the excitation from the EM fission calculation (0) or by hand (1); the
  // fragment quantity and both fragments (1) of the property plots; the
  // cross sections before light-particle emission (1) or final (0).
  int fissionExcitation = 0;
  int fragmentQuantity = 0;
  int bothFragments = 0;
  int initialCrossSections = 0;
};

// Values of a reaction model the plot dialogs are given and show: the energy
// range of an excitation function (in its energy kind), and the fission cross
// section (mb), mean excitation energy and fission barrier (MeV) they compute.
struct ModelPlotValues {
  double lower = 0;
  double upper = 0;
  double crossSection = 0;
  double meanExcitation = 0;
  double barrier = 0;
};

// The choices last accepted; a lower or upper limit never set is -777 or
// 1000 and stands for the setting fragment's Z.
inline constexpr int kUnsetLowerLimit = -777;
inline constexpr int kUnsetUpperLimit = 1000;
inline int gLocalLineKind = kPlotIsotopes;  // plot type
inline int gLocalLineAxis = 0;
inline int gLocalLineValue = kUnsetLowerLimit;
inline int gLocalLineValue2 = kUnsetUpperLimit;
inline int gLocalLineMethod = 0;
inline int gLocalLineParity = 0;
// 1: a chart of the range (cells), 0: curves.
inline int gTwoDimensionalPlot = 0;
// Odd-even corrections of the systematics plots.
inline int gLocalLineNeutronOddEven = 0;
inline int gLocalLineProtonOddEven = 0;
// The transmission characteristic (result column) and the convolution-model
// characteristic last plotted.
inline int gTransmissionPlotCharacteristic = 3;
inline int gConvolutionPlotCharacteristic = 0;
// The fusion plot dialogs' choices: excitation function, residue, 1 b.
inline int gFusionPlotEnergyDependence = 0;
inline int gFusionPlotResidual = 0;
inline int gFusionPlotOneBarn = 0;
// Show the first-chance fission and break-up channels.
inline unsigned char gShowFirstChanceFission = 1;

}  // namespace zefa
