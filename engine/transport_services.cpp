/*
 * Routes the free functions SettingNucleusMomentum, TransmitNucleus and TraceFragment to the one
 * service object held by Installed(). The interim services implement all three operations, and the
 * engine's services override just the setting momentum. EnergyAtBlock does not go through the
 * service object: it asks the block directly. Replacing the services changes what later calls
 * through Transport() reach on every thread, since the holder is one shared static.
 */
#include "engine/transport_services.h"

#include "beamline/beam_line.h"
#include "engine/fragment_trace.h"
#include "engine/line_transmission.h"
#include "engine/reference_momentum.h"
#include "engine/trace_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "foundation/charge_state_setting.h"

namespace zefa {

namespace {

inline constexpr double kSettingCalculationFailed = -780;

// The default is built on first use, so a call works without an earlier install.
std::unique_ptr<TransportServices>& Installed() {
  static std::unique_ptr<TransportServices> services = std::make_unique<EngineTransportServices>();
  return services;
}

}  // namespace

double InterimTransportServices::SettingNucleusMomentum() {
  if (!gSettingNucleus || !gProjectile) return kSettingCalculationFailed;
  return NucleusMomentumFromEnergy(*gSettingNucleus, gProjectile->GetEnergy(), 0);
}

double InterimTransportServices::TransmitNucleus(Ccalc& nucleus, ObmenStruct* exchange, distrFour* request,
                                                 bool rateMode, bool fresh) {
  return TransmitNucleusAlongLine(nucleus, exchange, request, rateMode, fresh);
}

void InterimTransportServices::TraceFragment(FragmentTrace& trace) { TraceFragmentAlongLine(trace); }

double EngineTransportServices::SettingNucleusMomentum() { return SettingReferenceMomentum(); }

TransportServices& Transport() { return *Installed(); }

std::unique_ptr<TransportServices> InstallTransportServices(std::unique_ptr<TransportServices> services) {
  if (!services) services = std::make_unique<EngineTransportServices>();
  // After the swap the parameter owns the replaced services, so a reference taken earlier from
  // Transport() stays valid only while the caller keeps the returned pointer.
  Installed().swap(services);
  return services;
}

double SettingNucleusMomentum() { return Transport().SettingNucleusMomentum(); }

double TransmitNucleus(Ccalc& nucleus, ObmenStruct* exchange, distrFour* request, bool rateMode, bool fresh) {
  return Transport().TransmitNucleus(nucleus, exchange, request, rateMode, fresh);
}

void TraceFragment(FragmentTrace& trace) { Transport().TraceFragment(trace); }

double EnergyAtBlock(const Creglage& nucleus, BLOCK* block, double energy) {
  // The base operation: the momentum arriving from upstream, not the one the
  // block itself selects.
  return NucleusEnergyFromMomentum(nucleus, block->BLOCK::Momentum(nucleus, energy, 0), 0);
}

}  // namespace zefa
