// The benchmarks run with the engine's transport services and the fission barriers
// of the thresholds, as the program does.
#include "deexcitation/fission_barrier.h"
#include "engine/engine_transport_services.h"

namespace {

[[maybe_unused]] const bool kEngineServices =
    (zefa::UseEngineTransportServices(), zefa::UseFissionBarrierThresholds(), true);

}  // namespace
