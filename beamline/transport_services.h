#pragma once
// The transport services of the transmission engine that the block model calls.
// They are reached through one installed service object: by default the one the
// default factory makes, which start-up sets to the engine's
// (UseEngineTransportServices, engine/engine_transport_services.h); tests install
// deterministic fakes. Energy losses come from the range tables (matter/residual_energy.h).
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

// Makes the services installed while none are and when null is installed.
using TransportServicesFactory = std::unique_ptr<TransportServices> (*)();
void SetDefaultTransportServices(TransportServicesFactory factory);

// The installed services (the default ones until others are installed).
TransportServices& Transport();
// Installs services and returns the ones they replace; null installs the default ones.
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
