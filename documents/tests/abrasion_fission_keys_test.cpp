#include <gtest/gtest.h>

#include "deexcitation/af_fissile_region.h"
#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/tests/document_fixture.h"

namespace zefa {
namespace {

class AbrasionFissionKeysTest : public testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    gAfFissileRegion = new AF_FissileRegion();
  }
  void TearDown() override {
    delete gAfFissileRegion;
    gAfFissileRegion = nullptr;
    DocumentTest::TearDown();
  }
};

TEST_F(AbrasionFissionKeysTest, RegionNucleiAreWrittenAndReadBack) {
  gAfFissileRegion->Nucleus(1).Set(Celement(18, 26), 1234.5, 50.25, 4.5);
  const std::string text = FormatExperimentText("experiment.zpp", false);
  for (const char* key : {"LowEx_nucleus", "L_CS_Ex", "MidEx_nucleus", "HighEx_nucleus", "H_CS_Ex"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  EXPECT_NE(text.find("M_CS_Ex = 1.234e+3 50.25 4.5 "), std::string::npos) << text.substr(text.find("M_CS_Ex"), 80);

  gAfFissileRegion->Nucleus(1).Set(Celement(20, 20), 1, 2, 3);
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  const AF_FissileNucleus& middle = gAfFissileRegion->Nucleus(1);
  EXPECT_EQ(middle.GetZ(), 18);
  EXPECT_EQ(middle.GetN(), 26);
  EXPECT_NEAR(middle.GetCrossSection(), 1234.5, 0.5);
  EXPECT_DOUBLE_EQ(middle.GetExcitationEnergy(), 50.25);
  EXPECT_DOUBLE_EQ(middle.GetSecondEnergy(), 4.5);
  EXPECT_TRUE(gAfFissileRegion->Ensure(false));  // the nuclei belong to the document's beam
}

}  // namespace
}  // namespace zefa
