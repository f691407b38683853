#include "documents/version_repairs.h"

#include "beamline/drift_block.h"
#include "beamline/optics_recalculation.h"
#include "settings/program_options.h"

namespace zefa {

void RepairOldBlock(BLOCK* block, int versionCode) {
  BuildMatricesFromSettings(*block);
  if (block->GetKind() != kDriftBlock) return;
  auto* drift = static_cast<BLOCK_Drift*>(block);
  if (versionCode < kOldDriftTypesBefore) {
    if (drift->DriftType() == 4) {
      drift->SetDriftType(kElectricQuadrupole);
    } else if (drift->DriftType() == kElectricQuadrupole) {
      const double field = drift->QuadrupoleField();
      const double radius = drift->QuadrupoleAperture();
      drift->SetDriftType(kMagneticMultipole);
      drift->SetSextupole(radius, field);
      drift->SetQuadrupole(radius, 0);
    }
  }
  drift->SetInitialQuadField(drift->QuadrupoleField());
}

void RepairOldConvolution(int versionCode) {
  if (versionCode >= kOldConvolutionBefore) return;
  ProgramOptions& o = *gOptions;
  if (o.ConvolutionCoef[2] > 2.93 && o.ConvolutionCoef[2] < 2.94) o.ConvolutionCoef[2] = 1.0;
  if (o.ConvolutionShift[2] > 0.152 && o.ConvolutionShift[2] < 0.154) o.ConvolutionShift[2] = -1.0;
  if (o.ConvolutionMethod == 2) o.ConvolutionMethod = 1;
}

}  // namespace zefa
