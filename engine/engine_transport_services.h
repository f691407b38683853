#pragma once
// The engine's transport services (beamline/transport_services.h): the
// transmission and the trace of the whole line (engine/line_transmission.h,
// engine/trace_fragment.h) and the setting momentum from the production part of
// the transmission (engine/reference_momentum.h).

#include "beamline/transport_services.h"

namespace zefa {

// The interim services: the setting nucleus flying with the beam's energy per
// nucleon; the transmission and the trace are the engine's
// (TransmitNucleusAlongLine, TraceFragmentAlongLine).
class InterimTransportServices : public TransportServices {
 public:
  double SettingNucleusMomentum() override;
  double TransmitNucleus(Ccalc& nucleus, ObmenStruct* exchange, distrFour* request, bool rateMode,
                         bool fresh) override;
  void TraceFragment(FragmentTrace& trace) override;
};

// The engine's services: the setting momentum from the production part of the
// transmission (SettingReferenceMomentum); the rest as the interim ones.
class EngineTransportServices : public InterimTransportServices {
 public:
  double SettingNucleusMomentum() override;
};

// Makes the engine's services the default ones; called at start-up.
void UseEngineTransportServices();

}  // namespace zefa
