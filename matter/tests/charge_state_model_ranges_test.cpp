/*
 * Pins down the limits in Z and energy within which each charge-state model holds, first as a yes
 * or no and then as the texts built from them.
 */
#include "matter/charge_state_model_ranges.h"

#include <gtest/gtest.h>

#include "matter/charge_state_models.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

TEST(ChargeModelRanges, EachModelHoldsWhereItsDataLie) {
  struct Case {
    int model, Z;
    double energy;
    bool inside;
  };
  const Case cases[] = {
      {kWingerModel, 16, 140, true},         {kWingerModel, 92, 2000, false},
      {kWingerModel, 3, 100, false},         {kLeonModel, 92, 50, true},
      {kLeonModel, 92, 300, false},          {kShimaModel, 92, 100, false},
      {kShimaModel, 92, 5, true},            {kSchiwietzModel, 92, 300, false},
      {kSchiwietzModel, 1, 0.5, true},       {kGlobalWingerModel, 92, 1000, true},
      {kGlobalLeonModel, 92, 1000, true},    {kGlobalLeonModel, 92, 5, true},
      {kGlobalWingerModel, 92, 5, false},    {kGlobalLeonModel, 16, 300, false},  // Leon's below Z 29
      {kGlobalWingerModel, 16, 300, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InChargeModelRange(c.model, c.Z, c.energy), c.inside) << c.model << " Z=" << c.Z << " " << c.energy;
}

TEST(ChargeModelRanges, TextsSayWhereAndWhy) {
  // Inside the range the note is empty, so a caller can tell from the text alone whether there is
  // anything to report.
  EXPECT_EQ(ChargeModelRangeNote(kLeonModel, 92, 50), "");
  EXPECT_EQ(ChargeModelRangeNote(kLeonModel, 92, 300),
            "Charge states: 1-Leon is outside its range at 300 MeV/u, Z=92 (1-100 MeV/u); the values are extrapolated");
  // If Z itself is outside, the text names the Z limits; otherwise it gives the energy range.
  EXPECT_EQ(ChargeModelRangeText(kShimaModel, 5), "Z 8-92 only");
  EXPECT_EQ(ChargeModelRangeText(kGlobalWingerModel, 92), "10-2000 MeV/u");
  // Below Z 29 the combined model has only Leon's range, so Z 20 gets 1-100 MeV/u, while Z 92 is
  // still inside at 1000 MeV/u.
  EXPECT_EQ(ChargeModelRangeText(kGlobalLeonModel, 20), "1-100 MeV/u");
  EXPECT_EQ(ChargeModelsOutsideRange(16, 140), "1-Leon, 2-Shima, 4-GLOBAL+L, 5-Schiwietz");
  EXPECT_EQ(ChargeModelsOutsideRange(50, 20), "2-Shima");
}

}  // namespace
}  // namespace zefa
