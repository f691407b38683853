#pragma once
// The transport services of the transmission engine that the block model calls.
// They are reached through one installed service object: the installed default
// (EngineTransportServices) transmits with the engine's whole-line transmission
// (engine/line_transmission.h), traces fragments with the engine's trace
// (engine/trace_fragment.h) and takes the setting momentum from the production
// part of the transmission (engine/reference_momentum.h); tests install
// deterministic fakes. Energy losses come from the range tables (engine/residual_energy.h).
//
// Units: energies per nucleon in MeV/u, thicknesses in mg/cm2, momenta in MeV/c.

#include <memory>

namespace zefa {

class BLOCK;
class Ccalc;
class Creglage;
class distrFour;
class ObmenStruct;
struct FragmentTrace;

class TransportServices {
 public:
  virtual ~TransportServices() = default;
  // Momentum of gSettingNucleus behind the stripper as the production calculation
  // finds it; -780 or values below -776 when that fails.
  virtual double SettingNucleusMomentum() = 0;
  // Transmission of the nucleus through the whole line; fills every block's
  // distributions and factors (arguments as TransmitNucleusAlongLine).
  virtual double TransmitNucleus(Ccalc& nucleus, ObmenStruct* exchange, distrFour* request, bool rateMode,
                                 bool fresh) = 0;
  // Traces the record's nucleus through the line and fills the record.
  virtual void TraceFragment(FragmentTrace& trace) = 0;
};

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

// The engine's services, installed by default: the setting momentum from the production
// part of the transmission (engine/reference_momentum.h); the rest as the interim ones.
class EngineTransportServices : public InterimTransportServices {
 public:
  double SettingNucleusMomentum() override;
};

// The installed services (the engine's until others are installed).
TransportServices& Transport();
// Installs services and returns the ones they replace; null installs the engine's.
std::unique_ptr<TransportServices> InstallTransportServices(std::unique_ptr<TransportServices> services);

double SettingNucleusMomentum();
double TransmitNucleus(Ccalc& nucleus, ObmenStruct* exchange, distrFour* request, bool rateMode, bool fresh);
void TraceFragment(FragmentTrace& trace);

// Energy (MeV/u) of the nucleus at the entrance of the block: from the momentum
// of the nearest enabled field element upstream, else from the given energy when
// it is not negative, else from the stripper's tuned momentum; then through every
// enabled matter block with thickness between that point and the block.
double EnergyAtBlock(const Creglage& nucleus, BLOCK* block, double energy = -1);

}  // namespace zefa
