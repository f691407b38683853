#pragma once
// Applying a separator settings printout to the line: the items chosen by the
// bits of the apply mask (gPrintoutApplyMask) go into the beam, the target, the
// wedge, the dipoles and the slit blocks behind the stripper, and the measured
// multipole values into the quadrupole and sextupole fields.

#include <string>
#include <vector>

#include "settings/tool_settings.h"
#include "tools/setup/separator_printout.h"

namespace zefa {

// Bits of the apply mask.
enum PrintoutItem : int {
  kPrintoutBeamItem = 0,
  kPrintoutTitleEnergyItem = 1,
  kPrintoutSegment0EnergyItem = 2,
  kPrintoutRfItem = 3,
  kPrintoutFirstTargetItem = 4,  // to 7
  kPrintoutWedgeItem = 8,
  kPrintoutDipolesItem = 9,
  kPrintoutQuadrupolesItem = 10,
  kPrintoutSextupolesItem = 11,
  kPrintoutFirstImageSlitItem = 12,
  kPrintoutSecondImageSlitItem = 13,
  kPrintoutFocalPlaneSlitItem = 14,
};

// The first enabled dipole behind the stripper labelled `label` gets the rigidity (Tm).
void SetDipoleRigidityByLabel(const std::string& label, double brho);
// The first enabled drift behind the stripper labelled label1 or label2 gets
// the horizontal slit edges (mm), enabled and asymmetric; its outer bounds widen
// to take them.
void SetSlitsByLabel(double left, double right, const std::string& label1, const std::string& label2);

// The text of a target or wedge layer: "out" or the material and its
// thickness in mg/cm2 along the path.
std::string PrintoutLayerText(const Compound& layer);

// What applying the items of the mask would change, one line per value:
// "<what>: <now>  ->  <from the printout>"; values that stay are left out.
std::vector<std::string> PrintoutChanges(const SeparatorPrintout& printout, int mask);

// Applies the items of the mask other than the multipoles. Values the printout
// did not give (energies, RF and rigidities not above 0, slit pairs not read)
// are left out; returns their names.
std::vector<std::string> ApplyPrintoutItems(const SeparatorPrintout& printout, int mask);

// The multipole fields (bits 10 and 11) with the field factors and the manual
// factor, and the matrices of the changed blocks.
struct QuadFieldFactors {
  bool useFieldFactors = true;
  bool useManualFactor = true;
  double manualFactor = 0.9707;
};
void ApplyPrintoutMultipoles(int mask, const QuadFieldFactors& factors);

}  // namespace zefa
