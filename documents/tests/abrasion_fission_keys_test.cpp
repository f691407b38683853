/*
 * Checks that abrasion-fission data survive being written to an experiment document and read back:
 * the nuclei of the excitation regions, and the mask of active mechanisms. Each test sets the
 * globals, formats them to text, puts other values in the globals and then reads the text, so a
 * match afterwards must come from the document. The reader answers 1 for an accepted text and -1
 * for a refused one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/document_model.h"
#include "documents/tests/document_fixture.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"

namespace zefa {
namespace {

using testing::FissileRegionDocumentTest;

// Nucleus(1) is the middle region, whose M_CS_Ex line holds cross-section, excitation energy and
// second energy in that order.
TEST_F(FissileRegionDocumentTest, RegionNucleiAreWrittenAndReadBack) {
  gAfFissileRegion->Nucleus(1).Set(Celement(18, 26), 1234.5, 50.25, 4.5);
  const std::string text = FormatExperimentText("experiment.zpp", false);
  for (const char* key : {"LowEx_nucleus", "L_CS_Ex", "MidEx_nucleus", "HighEx_nucleus", "H_CS_Ex"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  EXPECT_NE(text.find("M_CS_Ex = 1234.5 50.25 4.5 "), std::string::npos) << text.substr(text.find("M_CS_Ex"), 80);

  // Different values in every field, so a key the reader skipped would show up below.
  gAfFissileRegion->Nucleus(1).Set(Celement(20, 20), 1, 2, 3);
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  const AF_FissileNucleus& middle = gAfFissileRegion->Nucleus(1);
  EXPECT_EQ(middle.GetZ(), 18);
  EXPECT_EQ(middle.GetN(), 26);
  EXPECT_DOUBLE_EQ(middle.GetCrossSection(), 1234.5);
  EXPECT_DOUBLE_EQ(middle.GetExcitationEnergy(), 50.25);
  EXPECT_DOUBLE_EQ(middle.GetSecondEnergy(), 4.5);
  EXPECT_TRUE(gAfFissileRegion->Ensure(false));  // the nuclei belong to the document's beam
}

// Opening resets the line, and the reset derives the regions for the beam in force (as the main
// window's does): the nuclei read stay those of the document's beam when another is in force.
TEST_F(FissileRegionDocumentTest, RegionNucleiReadStayWhenTheOpeningResetDerivesTheRegions) {
  gProjectile->Set(92, 146, 92);
  gAfFissileRegion->CaptureBeam();
  gAfFissileRegion->Nucleus(1).Set(Celement(91, 143), 1000, 110, 5);
  const std::string text = FormatExperimentText("experiment.zpp", false);

  // Puts another beam in force and derives its regions, so that the nuclei expected below can no
  // longer be left over from the setup.
  gProjectile->Set(20, 28, 20);
  gAfFissileRegion->EnsureChangesRegions();
  // Stands in for the window's reset during the read; ScopedValue restores the earlier function
  // when the test ends.
  const ScopedValue<std::function<void()>> reset(gDocumentModel.resetAndRefreshAll,
                                                 [] { gAfFissileRegion->EnsureChangesRegions(); });
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  ASSERT_EQ(gProjectile->GetZ(), 92);
  const AF_FissileNucleus& middle = gAfFissileRegion->Nucleus(1);
  EXPECT_EQ(middle.GetZ(), 91);
  EXPECT_EQ(middle.GetN(), 143);
  EXPECT_DOUBLE_EQ(middle.GetExcitationEnergy(), 110);
  EXPECT_TRUE(gAfFissileRegion->Ensure(false));
}

// The text with the value of the key's line replaced, or the line removed.
std::string WithKeyValue(const std::string& text, const std::string& key, const char* value) {
  // The leading space in the search keeps a longer name ending in the key from matching. The key
  // must be present: if the search fails, rfind starts from the end of the text and the cut falls
  // in the wrong place. With no newline before the key, npos + 1 wraps to 0, the start of the
  // text.
  const std::size_t start = text.rfind('\n', text.find(" " + key + " = ")) + 1;
  const std::size_t end = text.find('\n', start) + 1;
  return text.substr(0, start) + (value ? key + " = " + value + "\n" : "") + text.substr(end);
}

TEST_F(FissileRegionDocumentTest, MechanismsActiveBesideTheMainOneReopenActive) {
  const uint32_t fragmentation = 1u << kProjectileFragmentation;
  const uint32_t withFission = fragmentation | (1u << kAbrasionFissionLow) | (1u << kAbrasionFissionMiddle);
  gOptions->MainMechanism = kProjectileFragmentation;
  gActiveMechanisms = withFission;
  gOptions->AbrasionFissionRegions = 3;
  const std::string text = FormatExperimentText("experiment.zpp", false);
  // 49 = 1 + 16 + 32, the three bits of withFission. This also makes sure the key is there for
  // WithKeyValue.
  ASSERT_NE(text.find("               CalcOther = 49"), std::string::npos);

  // In each case `before` differs from `after`, so a read that left the mask alone would fail. The
  // value 16 lacks the main mechanism's bit, and the result is then the main mechanism alone, as
  // with no key.
  const struct {
    const char* what;
    std::string document;
    uint32_t before;
    uint32_t after;
  } cases[] = {
      {"saved", text, fragmentation, withFission},
      {"without the key", WithKeyValue(text, "CalcOther", nullptr), withFission, fragmentation},
      {"without the main one", WithKeyValue(text, "CalcOther", "16"), withFission, fragmentation},
  };
  for (const auto& c : cases) {
    gActiveMechanisms = c.before;
    // Zeroed so that the 3 expected below has to come from the document.
    gOptions->AbrasionFissionRegions = 0;
    ASSERT_EQ(ReadExperimentText(c.document, false).code, 1) << c.what;
    EXPECT_EQ(gActiveMechanisms, c.after) << c.what;
    EXPECT_EQ(gOptions->AbrasionFissionRegions, 3) << c.what;
  }
  // Mechanisms the program does not know: refused.
  for (const std::string& unknown : {std::string("-1"), Format("%u", kAllMechanismsMask + 1)})
    EXPECT_EQ(ReadExperimentText(WithKeyValue(text, "CalcOther", unknown.c_str()), false).code, -1) << unknown;
}

}  // namespace
}  // namespace zefa
