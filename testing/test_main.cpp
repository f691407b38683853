// Entry point of every core test executable.
#include <gtest/gtest.h>

#include "deexcitation/fission_barrier.h"
#include "engine/engine_transport_services.h"
#include "testing/program_objects.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zefa::UseEngineTransportServices();
  zefa::UseFissionBarrierThresholds();
  // This only registers the environment and listener; their SetUp and OnTestStart run inside
  // RUN_ALL_TESTS, so it must come first.
  zefa::testing_support::UseProgramObjects();
  return RUN_ALL_TESTS();
}
