#pragma once
// The 32 quantities a Monte Carlo ray shows at a block (the plot axes and gates, in the
// order and units of gMCParameterNames), from the ray's state and the ion at the charge
// state of the current stage.

#include <array>

namespace zefa {

class Celement;
class MC_Trans_Base;

inline constexpr int kRayQuantityCount = 32;
using RayQuantities = std::array<double, kRayQuantityCount>;

// What the block adds to the ray's own state.
struct RayAtBlock {
  double referenceMomentum = 0;  // MeV/c the line selects here; dP/P is 0 when not positive
  double energyLoss = 0;         // MeV in the block
  double range = 0;              // mm before the block
  double depositPerMm = 0;       // MeV/mm
};

// Fills every quantity except 14 (the envelope length, left as it is). q below 1 is taken as
// 1. Options "Radialsign" (1: radius and angle positive, 2: also X' and Y') and "dP_option"
// (1: the momentum projected on the axis) apply.
void RecordRayQuantities(const MC_Trans_Base& ray, const Celement& ion, int q, const RayAtBlock& block,
                         RayQuantities& out);

// The columns of a rays file (the field ids of gRayFileFieldNames) at a block.
inline constexpr int kRayFileValueCount = 33;
using RayFileValues = std::array<double, kRayFileValueCount>;

// From the quantities at the block: positions, radius and range in cm with spatial unit 1,
// the momentum in GeV/c, the mechanism and the production cross section (mb) in fields 16
// and 17; output mode 2 reverses X and Y', 3 X' and Y'.
RayFileValues RayFileValuesOf(const RayQuantities& quantities, int mechanism, double crossSection,
                              int spatialUnit, int outputMode);

}  // namespace zefa
