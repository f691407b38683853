#include "engine/transport_services.h"

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matrix.h"
#include "engine/fragment_trace.h"
#include "engine/reference_momentum.h"
#include "foundation/compound.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "foundation/charge_state_setting.h"

namespace zefa {

namespace {

inline constexpr double kSettingCalculationFailed = -780;

std::unique_ptr<TransportServices>& Installed() {
  static std::unique_ptr<TransportServices> services = std::make_unique<EngineTransportServices>();
  return services;
}

}  // namespace

double InterimTransportServices::SettingNucleusMomentum() {
  if (!gSettingNucleus || !gProjectile) return kSettingCalculationFailed;
  return NucleusMomentumFromEnergy(*gSettingNucleus, gProjectile->GetEnergy(), 0);
}

double InterimTransportServices::TransmitNucleus(Ccalc&, int) {
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) b->SetFullTransmission();
  return 1;
}

namespace {

// Centre 0 and the width of gBeam at the exit of the block.
void AxisPosition(BLOCK* block, int coordinate, double& mean, double& sigma) {
  if (!block) return;
  BLOCK* next = block->NextEnabled();
  mean = 0;
  sigma = next ? BeamSizeAt(next, coordinate) : 0;
}

}  // namespace

void InterimTransportServices::TraceFragment(FragmentTrace& trace) {
  if (!trace.nucleus) return;
  Creglage& nucleus = *trace.nucleus;
  const DetectorSet& d = trace.detectors;
  if (d.referenceBlock) {
    trace.refEnergy = d.referenceBlock->EnergyAfter(nucleus, trace.inEnergy, 0);
    trace.refEnergySigma = 1e-6 * trace.refEnergy;
    trace.refBeta = BetaFromEnergy(trace.refEnergy);
    trace.refBrho = BrhoFromEnergy(trace.refEnergy, nucleus.GetIonMass(), nucleus.GetQ());
  }
  if (d.tofStart && d.tofStop) {
    double time = 0;
    trace.tof = TimeOfFlight(nucleus, trace.rfPeriod, time, trace.inEnergy, d.tofStart, d.tofStop, true);
    trace.flightTime = time;
  }
  AxisPosition(d.xDetector, kX, trace.xMean, trace.xSigma);
  AxisPosition(d.x2Detector, kX, trace.x2Mean, trace.x2Sigma);
  AxisPosition(d.yDetector, kY, trace.yMean, trace.ySigma);
}

double EngineTransportServices::SettingNucleusMomentum() { return SettingReferenceMomentum(); }

TransportServices& Transport() { return *Installed(); }

std::unique_ptr<TransportServices> InstallTransportServices(std::unique_ptr<TransportServices> services) {
  if (!services) services = std::make_unique<EngineTransportServices>();
  Installed().swap(services);
  return services;
}

double SettingNucleusMomentum() { return Transport().SettingNucleusMomentum(); }

double TransmitNucleus(Ccalc& nucleus, int flags) { return Transport().TransmitNucleus(nucleus, flags); }

void TraceFragment(FragmentTrace& trace) { Transport().TraceFragment(trace); }

double EnergyAtBlock(const Creglage& nucleus, BLOCK* block, double energy) {
  // The base operation: the momentum arriving from upstream, not the one the
  // block itself selects.
  return NucleusEnergyFromMomentum(nucleus, block->BLOCK::Momentum(nucleus, energy, 0), 0);
}

}  // namespace zefa
