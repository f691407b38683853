// The gas-pressure scan of a gas-filled separator placed behind the stripper
// of the default experiment: which separator the request's index names, the
// geometric pressure grid with its range rules, and the separator, the whole
// experiment and the options put back afterwards.

#include "commands/gas_pressure_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/tests/program_fixture.h"
#include "commands/tests/experiment_settings_text.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/gas_filled_separator_block.h"
#include "documents/line_document_ranges.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::ExperimentSettingsText;
using testing::ProgramTest;

// Scans the pressure of a gas-filled separator in the running program and checks both the curves
// and the state left behind. SetUp builds three separators behind the stripper, the middle one
// disabled, and the tests scan the first with five points. A scan changes the live separator while
// it runs, so the tests compare its pressure, and in most cases the text of the whole experiment,
// with what was there before.
class GasPressureScanTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    first_ = static_cast<BLOCK_GFS*>(CreateBlock(kGasFSBlock, "GFS-a", gStripperBlock));
    // Placed between the two enabled separators, so that an index which counted disabled blocks
    // would return this one for 1.
    CreateBlock(kGasFSBlock, "GFS-off", first_)->SetEnabled(false);
    // The block after the first separator is the disabled one, which gives the order GFS-a,
    // GFS-off, GFS-b.
    second_ = static_cast<BLOCK_GFS*>(CreateBlock(kGasFSBlock, "GFS-b", first_->Next()));
    first_->SetPressure(1.0);
  }

  BLOCK_GFS* first_ = nullptr;
  BLOCK_GFS* second_ = nullptr;
};

TEST_F(GasPressureScanTest, TheIndexCountsTheEnabledSeparatorsBehindTheStripper) {
  EXPECT_EQ(GasSeparatorAt(0), first_);
  EXPECT_EQ(GasSeparatorAt(1), second_);
  EXPECT_EQ(GasSeparatorAt(2), nullptr);
  // An index below zero or past the last enabled separator gives null rather than the nearest one.
  EXPECT_EQ(GasSeparatorAt(-1), nullptr);
}

TEST_F(GasPressureScanTest, PressuresFollowAGeometricSeriesAndTheSeparatorIsPutBack) {
  // The three cases cover the range rules: a low limit of 0 is raised to 1e-5, because a geometric
  // series cannot start at zero; reversed limits are swapped; equal limits give the same pressure
  // at every point.
  struct Case {
    double low, high, first, last;
  } cases[] = {{0, 10, 1e-5, 10}, {20, 5, 5, 20}, {10, 10, 10, 10}};
  // The gas is switched off first, so that the check after the scan shows the flag itself being
  // put back.
  first_->SetGasFilled(0);
  const double field = first_->MainField();
  const double threshold = gOptions->DisplayThreshold;
  const std::string before = ExperimentSettingsText();
  for (const Case& c : cases) {
    GasPressureScanSettings settings{c.low, c.high};
    const GasPressureScan scan = ScanGasPressure(settings, *first_, Creglage(*gSettingNucleus), 4, Window(), [](int) {});
    // The scan corrects the limits in the caller's settings, so the corrected range is read back
    // from there.
    EXPECT_DOUBLE_EQ(settings.pMin, c.first) << c.low << " " << c.high;
    EXPECT_DOUBLE_EQ(settings.pMax, c.last);
    const distribution2& rate = scan.curves[GasPressureScan::kRate];
    EXPECT_DOUBLE_EQ(rate.GetXAt(0), c.first);
    EXPECT_NEAR(rate.GetXAt(4), c.last, 1e-9 * c.last);
    // Four steps from 1e-5 to 10 give a constant ratio of (1e6)^(1/4), about 31.6; from 5 to 20 it
    // is 4^(1/4), about 1.41.
    const double ratio = rate.GetXAt(1) / rate.GetXAt(0);
    for (int i = 2; i <= 4; ++i) EXPECT_NEAR(rate.GetXAt(i) / rate.GetXAt(i - 1), ratio, 1e-9);
    for (int i = 0; i <= 4; ++i) {
      const double value = rate.GetValue(i);
      // The value -777 marks a point that was not computed; any other value must not be negative.
      EXPECT_TRUE(value == -777 || value >= 0) << i;
      for (const distribution2& curve : scan.curves) EXPECT_EQ(curve.GetXAt(i), rate.GetXAt(i));
    }
    EXPECT_EQ(first_->Pressure(), 1.0);
    EXPECT_FALSE(first_->IsGasFilled());
    EXPECT_EQ(first_->MainField(), field);
    ClearResults();
    EXPECT_EQ(ExperimentSettingsText(), before);
  }
  EXPECT_EQ(gOptions->DisplayThreshold, threshold);
  EXPECT_EQ(gAbortCalculation, 0);
}

// A pressure the line refuses leaves its point not computed; the scan tells once with the count
// and puts the separator and the line back.
TEST_F(GasPressureScanTest, PressuresTheLineRefusesStayNotComputedAndAreToldOnce) {
  const std::string before = ExperimentSettingsText();
  BLOCK_GFS* separator = first_;
  // The check reads the pressure that the scan has just set on the live separator. On this grid 1,
  // 1.78 and 3.16 pass while 5.62 and 10 are refused, hence indices 3 and 4 and "2 of 5" below.
  UseTunedLineCheck([separator]() -> std::optional<std::string> {
    if (separator->Pressure() < 5) return std::nullopt;
    return "GFS-a would get \"Pressure\" past its range";
  });
  // Earlier messages are removed, so that the single message counted below is the one from the
  // scan.
  Channel().Clear();
  GasPressureScanSettings settings{1, 10};  // 1, 1.78, 3.16, 5.62, 10 Torr
  const GasPressureScan scan = ScanGasPressure(settings, *first_, Creglage(*gSettingNucleus), 4, Window(), [](int) {});
  // The usual check is put back before the assertions, so that a failed one cannot leave the
  // replacement, with its pointer to this separator, in use.
  UseTunedLineCheck(LineValueOutsideDocumentRange);
  for (const distribution2& curve : scan.curves)
    for (int i : {3, 4}) EXPECT_EQ(curve.GetValue(i), -777) << i;
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_NE(
      Channel().Messages()[0].text.find(" is refused at 2 of 5 points: GFS-a would get \"Pressure\" past its range."),
      std::string::npos)
      << Channel().Messages()[0].text;
  EXPECT_EQ(first_->Pressure(), 1.0);
  ClearResults();
  EXPECT_EQ(ExperimentSettingsText(), before);
}

TEST_F(GasPressureScanTest, EscapeBeforeTheFirstPointLeavesItAtZeroAndTheRestNotComputed) {
  // One Escape is queued before the scan starts. The interrupted first point is expected to read
  // 0, unlike the points never reached, which carry -777.
  Channel().QueueEscapes(1);
  GasPressureScanSettings settings{1, 10};
  const GasPressureScan scan = ScanGasPressure(settings, *first_, Creglage(*gSettingNucleus), 4, Window(), [](int) {});
  for (const distribution2& curve : scan.curves) {
    EXPECT_EQ(curve.GetValue(0), 0);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(curve.GetValue(i), -777) << i;
  }
  // The scan has to clear the abort flag, or a later calculation would find it set.
  EXPECT_EQ(gAbortCalculation, 0);
}

}  // namespace
}  // namespace zefa
