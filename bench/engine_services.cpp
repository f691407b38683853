// The benchmarks run with the engine's transport services, as the program does.
#include "engine/engine_transport_services.h"

namespace {

[[maybe_unused]] const bool kEngineServices = (zefa::UseEngineTransportServices(), true);

}  // namespace
