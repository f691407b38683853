/*
 * Checks the one-line summary of a setting and two small text helpers. SettingsSummaryText takes a
 * kind and a flag that adds a detailed tail, rigidities for kind 1 and the block letters for kind
 * 0. It reads the line, gProjectile and the main mechanism from globals, which the fixture sets
 * and restores.
 */
#include "engine/setting_descriptions.h"

#include <gtest/gtest.h>

#include <string>

#include "beamline/dipole_block.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::LineTest;

// The text after the marker, empty when it is absent.
std::string After(const std::string& text, const std::string& marker) {
  // Returns the rest up to the end of the text, so comparing it whole also proves that nothing
  // follows that part.
  const size_t at = text.find(marker);
  return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

class SettingDescriptions : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    gProjectile = &beam_;
    savedMechanism_ = gOptions->MainMechanism;
  }
  void TearDown() override {
    gOptions->MainMechanism = savedMechanism_;
    gProjectile = nullptr;
    LineTest::TearDown();
  }
  static void AddDipoles(int count) {
    // Fields of 1, 2, 3 and so on show both the order and the cut-off in the text.
    for (int i = 0; i < count; ++i) static_cast<BLOCK_D*>(Add(kDipoleBlock))->SetField(1.0 + i);
  }

  Cproj beam_{18, 22, 18, 140.0, 1e10, kPps};
  int savedMechanism_ = 0;
};

TEST_F(SettingDescriptions, RigiditiesStopAfterFive) {
  AddDipoles(7);
  EXPECT_EQ(After(SettingsSummaryText(1, true), "; Brho(Tm): "), "1.0000, 2.0000, 3.0000, 4.0000, 5.0000....");
  EXPECT_EQ(After(SettingsSummaryText(1, false), "; Brho(Tm): "), "");
  EXPECT_EQ(SettingsSummaryText(1, false).rfind("dp/p=", 0), 0u);
}

TEST_F(SettingDescriptions, ConfigurationLettersStopAfter26) {
  for (int i = 0; i < 30; ++i) Add(kDriftBlock);
  const std::string config = After(SettingsSummaryText(0, true), ";  Config: ");
  // One letter per block for the first 26 of the 30, then three dots.
  EXPECT_EQ(config.size(), 26u + 3u);
  EXPECT_EQ(config.substr(26), "...");
  EXPECT_EQ(SettingsSummaryText(0, false).find("Config"), std::string::npos);
}

TEST_F(SettingDescriptions, BlocksBehindAnEnabledCupAreLeftOut) {
  Add(kDriftBlock);
  Add(kFaradayCupBlock);
  Add(kDriftBlock);
  BLOCK* disabled = Add(kDipoleBlock);
  disabled->SetEnabled(false);
  const std::string config = After(SettingsSummaryText(0, true), ";  Config: ");
  // The letters of the first drift and of the cup remain; the cup itself is still listed.
  EXPECT_EQ(config.size(), 2u) << config;
}

TEST_F(SettingDescriptions, BeamOrIonSource) {
  EXPECT_EQ(SettingsSummaryText(0, false).rfind(beam_.GetText(0), 0), 0u);
  gOptions->MainMechanism = kIsolMethod;
  EXPECT_EQ(SettingsSummaryText(0, false).rfind("Ion Source mode: U=", 0), 0u);
  // Another kind keeps the previous text.
  EXPECT_EQ(SettingsSummaryText(2, true).rfind("Ion Source mode: U=", 0), 0u);
}

TEST(SettingTextHelpers, StripMarkupAndCompare) {
  EXPECT_EQ(StripMarkup("plain text"), "plain text");
  // The markup sign is removed and the letters around it are joined.
  EXPECT_EQ(StripMarkup("$Fis$Bar"), "FisBar");
  EXPECT_EQ(CompareText("abc", "abc"), 0);
  EXPECT_LT(CompareText("abc", "abd"), 0);
  EXPECT_GT(CompareText("b", "a"), 0);
}

}  // namespace
}  // namespace zefa
