/*
 * Checks that a newly constructed options record holds the value of each table row and starts with
 * no charge-state stages.
 */
#include "settings/program_options.h"

#include <gtest/gtest.h>

#include "settings/tests/option_defaults.h"

namespace zefa {
namespace {

TEST(ProgramOptions, StartsWithTheDefaultOfEveryField) {
  const ProgramOptions options;
  for (const testing::OptionDefault& row : testing::OptionDefaults())
    EXPECT_EQ(row.get(options), row.value) << row.field;
  EXPECT_EQ(options.ChargeStateStageCount(), 0);
}

}  // namespace
}  // namespace zefa
