#pragma once
// The ranges of the production-model settings, a part of the range table of
// quantity_ranges.h: what their dialogs take and what the documents and the
// model code take of them.

#include "foundation/number_text.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

// A probability below which charge states are not followed: strictly between 0 and 1.
inline constexpr QuantityRange kSuppressionProbabilityRange{0, 1, false, false, ""};
// The convolution model of the parallel momentum: the coefficient and shift of a variant.
inline constexpr QuantityRange kConvolutionCoefficientRange{0.001, 100, true, true, ""};
inline constexpr QuantityRange kConvolutionShiftRange{-10, 100, true, true, ""};
// The momentum width of the convolution model (MeV/c): no narrower width is used.
inline constexpr QuantityRange kConvolutionSigmaRange{10, 10000, true, true, ""};
// The breakup channel's limiting temperatures (MeV) and the diffuseness of its step: nothing
// smaller is used.
inline constexpr QuantityRange kBreakupTemperatureRange{0.01, kInfinite, true, true, "MeV"};
inline constexpr QuantityRange kBreakupDiffusenessRange{0.001, kInfinite, true, true, ""};
// Leon's charge-state distribution: its width and correction coefficients and its power.
inline constexpr QuantityRange kLeonCoefficientRange{0.1, 10, false, true, ""};
inline constexpr QuantityRange kLeonPowerRange{0.00001, 10, false, true, ""};
// The factor of every abrasion cross section: one outside is not applied (a fit may leave one there).
inline constexpr QuantityRange kAbrasionFactorRange{0.01, 100, false, false, ""};
// A shell of the fission-fragment model: its neutron number, depth and width (2C).
inline constexpr QuantityRange kFissionShellNeutronRange{1, 500, true, true, "", true};
inline constexpr QuantityRange kFissionShellDepthRange{-50, 0, true, false, "MeV"};
inline constexpr QuantityRange kFissionShellWidthRange{0, 30, false, true, "MeV"};
// The factor f of the fission fragments' excitation.
inline constexpr QuantityRange kFissionFactorRange{0, 0.2, false, true, ""};
// The lowest excitation boundary of the abrasion-fission regions and the upper one, which lies
// above it; the coefficients of the beam's Z and N that give where the regions stop.
inline constexpr QuantityRange kAbrasionFissionBoundaryRange{15, 150, true, true, "MeV"};
inline constexpr QuantityRange kAbrasionFissionUpperBoundaryRange{15, kInfinite, true, true, "MeV"};
inline constexpr QuantityRange kStopCoefficientRange{0.1, 1, true, true, ""};
// A user cross section, and its error, as the document, the cross-section files and the fields take them.
inline constexpr QuantityRange kUserCrossSectionRange{0, kInfinite, true, true, "mb"};
// The excitation energy of a product of a two-body reaction, which a differential cross section records.
inline constexpr QuantityRange kProductExcitationRange{0, kInfinite, true, true, "MeV"};
// The equilibration time coefficient (in 1e-22 s): a smaller number is read
// from a file as a time in seconds, as older files held it, and scaled
// (ThermalizationTimeOfFile); what a file may hold is a coefficient or a time that scales into it.
inline constexpr double kThermalizationTimeInSecondsBelow = 1e-20;
inline constexpr int kThermalizationSecondsPlaces = 22;
inline constexpr double kThermalizationSecondsScale = 1e22;
inline constexpr QuantityRange kThermalizationTimeRange{kThermalizationTimeInSecondsBelow, kInfinite, true, true, ""};
inline constexpr QuantityRange kThermalizationTimeHeldRange{1e-42, kInfinite, true, true, ""};
static_assert(kThermalizationTimeHeldRange.lo * kThermalizationSecondsScale >= kThermalizationTimeRange.lo);

// The coefficient a file's number means: one below the range is a time in seconds, scaled
// in decimal, so that a time written as "1e-21" gives 10 exactly.
inline double ThermalizationTimeOfFile(double held) {
  return held < kThermalizationTimeInSecondsBelow ? ShiftedDecimalPoint(held, kThermalizationSecondsPlaces) : held;
}

}  // namespace zefa
