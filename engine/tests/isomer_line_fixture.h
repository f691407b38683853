#pragma once
// Two lines of 178Hf and one of 208Pb in the isomer database and the default
// gamma detector, over a line of target and stripper; the registry and the
// isomer entries are emptied afterwards.

#include <memory>

#include "beamline/tests/line_fixture.h"
#include "engine/result_registry.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"
#include "tools/nucleardata/gamma_detection.h"

namespace zefa::testing_fixtures {

class IsomerLine : public testing::LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    gGammaDetection = s_GammaDetector();
    table_ = std::make_unique<testing::OpenedTable>(
        gIsomerDatabase, kIsomerFieldCount, 10,
        testing::Records{{178720500, testing::IsomerFields("213.4", "2", "4.0", "81")},
                         {178721100, testing::IsomerFields("1 000", "0", "0", "0")},
                         {208820000, testing::IsomerFields("500", "100", "1", "100")}});
  }
  void TearDown() override {
    ClearResults();
    ClearIsomerEntries();
    gResultRateSum = 0;
    table_.reset();
    LineTest::TearDown();
  }
  std::unique_ptr<testing::OpenedTable> table_;
};

}  // namespace zefa::testing_fixtures
