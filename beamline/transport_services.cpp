/*
 * Forwards transport calls to one shared service object, created from the default factory on first
 * use. Start-up must set that factory before anything needs the default, because it is called
 * without a null test.
 */
#include "beamline/transport_services.h"

#include "beamline/block.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"

namespace zefa {

namespace {

TransportServicesFactory gDefaultFactory = nullptr;

std::unique_ptr<TransportServices>& Installed() {
  static std::unique_ptr<TransportServices> services;
  return services;
}

}  // namespace

void SetDefaultTransportServices(TransportServicesFactory factory) { gDefaultFactory = factory; }

TransportServices& Transport() {
  if (!Installed()) Installed() = gDefaultFactory();
  return *Installed();
}

// After the swap, services holds the previous object, whose ownership passes to the caller; it is
// null if none was installed yet. Handing it back to this function restores it, so a test can undo
// its fake.
std::unique_ptr<TransportServices> InstallTransportServices(std::unique_ptr<TransportServices> services) {
  if (!services) services = gDefaultFactory();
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
