#pragma once
// The choices of the fission plot dialogs kept for the program run, and the
// short names of the fission-fragment quantities.

#include <array>

namespace zefa {

// Fragment quantities of the property plots (PlotRangeChoice::fragmentQuantity).
inline constexpr int kFissionFragmentQuantityCount = 9;
inline constexpr int kFragmentVelocity = 1;
inline constexpr std::array<const char*, kFissionFragmentQuantityCount> kFissionFragmentQuantityNames = {
    "TKE", "V", "TXE", "dA_in", "dN_in", "dZ_in", "dA_out", "dN_out", "dZ_out"};
// Names of the quantity held constant by the summary types 6, 7, 8.
inline constexpr std::array<const char*, 3> kFissionSummaryAxisNames = {"Z", "A", "N"};

// Abrasion-fission excitation regions of the plots (PlotRangeChoice::fissionExcitation).
inline constexpr int kWeightedAverageRegion = 3;
inline constexpr int kAllListedRegions = 4;

// Cross sections before light-particle emission (1) or final (0).
inline int gFissionPlotInitial = 0;
// The abrasion-fission region last plotted.
inline int gAbrasionFissionPlotRegion = kWeightedAverageRegion;
// Coulomb fission: 1 when the excitation energy (MeV) and d(CS)/dE (mb/MeV)
// are entered by hand, with the values entered.
inline int gCoulombFissionPlotManual = 0;
inline double gCoulombFissionPlotExcitation = 0;
inline double gCoulombFissionPlotDerivative = 0;

}  // namespace zefa
