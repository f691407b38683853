// Entry point of every GUI test executable: a QApplication on the offscreen
// platform (no display needed), the C library's numbers with the decimal
// point as in the program, and the core's program-wide objects. Without a
// session's runtime folder, Qt's goes into the run's own folder, not beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "deexcitation/fission_barrier.h"
#include "engine/engine_transport_services.h"
#include "platform/system/decimal_point.h"
#include "testing/program_objects.h"
#include "testing/test_paths.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_RUNTIME_DIR", zefa::testing::RunFolder().c_str(), 0);
  QApplication app(argc, argv);
  zefa::UseDecimalPointNumbers();
  ::testing::InitGoogleTest(&argc, argv);
  zefa::UseEngineTransportServices();
  zefa::UseFissionBarrierThresholds();
  zefa::testing_support::UseProgramObjects();
  return RUN_ALL_TESTS();
}
