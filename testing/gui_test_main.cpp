// Entry point of every GUI test executable: a QApplication on the offscreen
// platform (no display needed) and the core's program-wide objects.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "deexcitation/fission_barrier.h"
#include "engine/engine_transport_services.h"
#include "testing/program_objects.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  zefa::UseEngineTransportServices();
  zefa::UseFissionBarrierThresholds();
  ::testing::AddGlobalTestEnvironment(new zefa::testing_support::ProgramObjects);
  return RUN_ALL_TESTS();
}
