/*
 * Connects the transport interface to the whole-line calculation by forwarding transmission and
 * tracing to free functions. The two classes differ only in the setting momentum, which comes
 * either from beam energy and kinematics or from SettingReferenceMomentum. Start-up registers a
 * factory function rather than a finished object.
 */
#include "engine/engine_transport_services.h"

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

std::unique_ptr<TransportServices> MakeEngineTransportServices() {
  return std::make_unique<EngineTransportServices>();
}

}  // namespace

double InterimTransportServices::SettingNucleusMomentum() {
  // Both globals are needed for the conversion; if either is null, the caller gets -780 and must
  // not use it as a momentum.
  if (!gSettingNucleus || !gProjectile) return kSettingCalculationFailed;
  return NucleusMomentumFromEnergy(*gSettingNucleus, gProjectile->GetEnergy(), 0);
}

double InterimTransportServices::TransmitNucleus(Ccalc& nucleus, ObmenStruct* exchange, distrFour* request,
                                                 bool rateMode, bool fresh) {
  return TransmitNucleusAlongLine(nucleus, exchange, request, rateMode, fresh);
}

void InterimTransportServices::TraceFragment(FragmentTrace& trace) { TraceFragmentAlongLine(trace); }

double EngineTransportServices::SettingNucleusMomentum() { return SettingReferenceMomentum(); }

void UseEngineTransportServices() { SetDefaultTransportServices(MakeEngineTransportServices); }

}  // namespace zefa
