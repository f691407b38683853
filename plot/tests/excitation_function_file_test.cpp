// Default names of the excitation-function file: the reaction's texts, the
// fusion channel, and texts that try to leave the cross-section folder.

#include "plot/excitation_function_file.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(ExcitationFunctionFileTest, DefaultNamesStayOneComponent) {
  const struct {
    const char* material;
    bool fusionFission;
    const char* expected;
  } cases[] = {
      {"Pb", false, "48Ca_208Pb_FR_254No.zexf"},
      {"Pb", true, "48Ca_208Pb_FF_254No.zexf"},
      {"../x/y", false, "48Ca_208xy_FR_254No.zexf"},
      {"a\\b\x01\n..", false, "48Ca_208ab_FR_254No.zexf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultExcitationFunctionName("48Ca", 208, c.material, c.fusionFission, "254No"), c.expected)
        << c.material;
}

}  // namespace
}  // namespace zefa
