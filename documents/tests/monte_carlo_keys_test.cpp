/*
 * Checks that Monte Carlo gates, plot choices and a dipole's field-fit bounds survive being
 * written to an experiment text and read back. The tests set global state, format it as text,
 * reset what they are about to check and read the text again, so the values compared come from the
 * text. For refusals they swap one key's value in a good text and expect code -1. Reading replaces
 * the blocks of the line, so pointers taken before a read must be looked up again after it.
 */
#include "documents/monte_carlo_keys.h"

#include <gtest/gtest.h>

#include "beamline/block_kinds.h"
#include "beamline/optical_block.h"
#include "foundation/text_format.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/monte_carlo_gate.h"
#include "documents/experiment_reader.h"
#include "documents/tests/document_fixture.h"

namespace zefa {
namespace {

// A line of D1, W1, D2, W2 behind the stripper.
class MonteCarloKeysTest : public testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    // The order fixes the codes used in the texts: the dipoles become D1 and D2, the wedges W1 and
    // W2, and blocks_ holds them at 0, 2 and 1, 3.
    for (int kind : {kDipoleBlock, kWedgeBlock, kDipoleBlock, kWedgeBlock}) blocks_.push_back(CreateBlock(kind, nullptr, nullptr));
    for (auto& gate : gMCGates) gate = std::make_unique<o_gate>();
  }
  void TearDown() override {
    for (auto& gate : gMCGates) gate.reset();
    // These choices are globals that outlive a test, so they are put back here or the next test
    // would start from values left by this one.
    gMCAxisChoice = {0, 2};
    gMCVelocityChoice = {1, 0};
    gMCIonParameterChoice = {1, 5};
    gMCIsotopeSource = 0;
    DocumentTest::TearDown();
  }
  static std::string Document() { return FormatExperimentText("experiment.zpp", false); }
  // The text with the key's line replaced.
  static std::string WithKey(std::string text, const std::string& key, const std::string& value) {
    // The key is right-aligned in 24 columns, so G2_gate gets 17 spaces before it. With the
    // newline searched for in front, a longer key that merely ends in the same letters does not
    // match.
    const std::string prefix = Format("%24s =", key.c_str());
    const std::size_t at = text.find("\n" + prefix);
    // An unknown key gives the text back unchanged, which then reads with code 1, so a misspelt
    // key shows up as a failure where -1 is expected.
    if (at == std::string::npos) return text;
    const std::size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, prefix + " " + value);
    return text;
  }
  // Plain pointers that a successful read leaves stale; refill them before using them again.
  std::vector<BLOCK*> blocks_;  // D1, W1, D2, W2
};

TEST_F(MonteCarloKeysTest, GatesReadBackWithTheirBlocks) {
  // This reference and x below end with the gates they name, once the array is refilled before the
  // read.
  o_gate& tof = *gMCGates[0];
  tof.SetInUse(1);
  tof.SetCondition(kGateAnd);
  tof.low = -2.5;
  tof.high = 7.25;
  tof.component.type = 16;
  tof.component.rf = 1;
  tof.component.start = blocks_[1];
  tof.component.stop = blocks_[2];
  o_gate& x = *gMCGates[1];
  x.SetCondition(kGateNot);
  x.component.type = 5;
  x.component.block = blocks_[3];
  const std::string text = Document();
  EXPECT_NE(text.find("                 G1_gate = 1 1 -2.5000 7.2500\n"), std::string::npos);
  // Type 16, RF flag 1, then the block codes. R1 is the stripper, which a new gate watches until
  // told otherwise; W1 and D2 are the start and stop set above.
  EXPECT_NE(text.find("            G1_component = 16 1,R1,W1,D2"), std::string::npos);
  EXPECT_NE(text.find("; mode,RF_TOF,BP,TOFstart,TOFstop"), std::string::npos);

  for (auto& gate : gMCGates) gate = std::make_unique<o_gate>();
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  // The blocks are read anew: compare by position in the line.
  const o_gate& g1 = *gMCGates[0];
  EXPECT_TRUE(g1.IsInUse());
  EXPECT_EQ(g1.Condition(), kGateAnd);
  EXPECT_EQ(g1.low, -2.5);
  EXPECT_EQ(g1.high, 7.25);
  EXPECT_EQ(g1.component.type, 16);
  EXPECT_EQ(g1.component.rf, 1);
  EXPECT_EQ(g1.component.block, gStripperBlock);
  // The ordinal counts from 1 within a kind, so wedge 1 is W1 and dipole 2 is D2.
  EXPECT_EQ(g1.component.start, FindBlockOfKind(kWedgeBlock, 1));
  EXPECT_EQ(g1.component.stop, FindBlockOfKind(kDipoleBlock, 2));
  const o_gate& g2 = *gMCGates[1];
  // The second gate was given a condition but never put in use; the two are stored separately and
  // both must come back.
  EXPECT_FALSE(g2.IsInUse());
  EXPECT_EQ(g2.Condition(), kGateNot);
  EXPECT_EQ(g2.component.type, 5);
  EXPECT_EQ(g2.component.block, FindBlockOfKind(kWedgeBlock, 2));
  for (int i : {2, 3}) {
    EXPECT_EQ(gMCGates[i]->Condition(), kGateAbsent);
    EXPECT_EQ(gMCGates[i]->component.block, gStripperBlock);
  }
}

TEST_F(MonteCarloKeysTest, GateValuesFromAFileAreBroughtInLine) {
  // Each case edits this same text, so no replaced value carries over into the next case.
  const std::string text = Document();
  struct Case {
    const char* gate;
    const char* component;
    int condition;
    int type;
    int kind;  // and ordinal of the block the gate watches
    int ordinal;
  };
  // The line has two wedges, so W3 finds no block and the gate falls back to the stripper while
  // keeping its type 7. A code without a number, WWWWWWW, ends the same way.
  const Case cases[] = {
      {"1 1 -1 1", "7 0,W3,R1,R1", kGateAnd, 7, kStripperBlock, 1},  // no third wedge
      {"1 0 -1 1", "7 0,W3,R1,R1", kGateAbsent, 7, kStripperBlock, 1},
      {"1 2 -1 1", "3 0,WWWWWWW,R1,R1", kGateNot, 3, kStripperBlock, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ReadExperimentText(WithKey(WithKey(text, "G2_gate", c.gate), "G2_component", c.component), false).code,
              1);
    const o_gate& g = *gMCGates[1];
    EXPECT_EQ(g.Condition(), c.condition) << c.gate << " " << c.component;
    EXPECT_EQ(g.component.type, c.type) << c.component;
    EXPECT_EQ(g.component.block, FindBlockOfKind(c.kind, c.ordinal)) << c.component;
  }
  // A condition, a type or a flag outside its choices, a missing number or code: refused.
  for (const auto& [gate, component] : {std::pair{"1 9 -1 1", "3 0,W2,R1,R1"}, std::pair{"1 2 -1 1", "40 0,D2,R1,R1"},
                                        std::pair{"2 1 -1 1", "3 0,D2,R1,R1"}, std::pair{"1 1", "3 0,D2,R1,R1"},
                                        std::pair{"1 1 -1 1", "3 0,W2"}, std::pair{"", ""}})
    EXPECT_EQ(ReadExperimentText(WithKey(WithKey(text, "G2_gate", gate), "G2_component", component), false).code, -1)
        << gate << " " << component;
}

TEST_F(MonteCarloKeysTest, DialogChoicesReadIntoTheirRanges) {
  gMCAxisChoice = {3, 16};
  gMCVelocityChoice = {4, 2};
  gMCIonParameterChoice = {8, 0};
  gMCIsotopeSource = 3;
  const std::string text = Document();
  // Cleared so that the nonzero values expected below can only come from the text.
  gMCAxisChoice = {0, 0};
  gMCVelocityChoice = {0, 0};
  gMCIonParameterChoice = {0, 0};
  gMCIsotopeSource = 0;
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  EXPECT_EQ(gMCAxisChoice.x, 3);
  EXPECT_EQ(gMCAxisChoice.y, 16);
  EXPECT_EQ(gMCVelocityChoice.x, 4);
  EXPECT_EQ(gMCVelocityChoice.y, 2);
  EXPECT_EQ(gMCIonParameterChoice.x, 8);
  EXPECT_EQ(gMCIonParameterChoice.y, 0);
  EXPECT_EQ(gMCIsotopeSource, 3);

  // A choice outside its range is refused, the choice as it was.
  struct Case { const char* key; const char* value; const int* target; int expected; };
  // The order of rows matters: dIso_mode 4 is refused and leaves 3, then 2 is accepted and changes
  // it. The rfDivider rows take their expected value when the array is built, before the refused
  // reads.
  const Case cases[] = {
      {"dXsel", "25", &gMCAxisChoice.x, 3},           {"dYsel", "-1", &gMCAxisChoice.y, 16},
      {"dVEL_X", "5", &gMCVelocityChoice.x, 4},       {"dAZQ_Y", "9", &gMCIonParameterChoice.y, 0},
      {"dIso_mode", "4", &gMCIsotopeSource, 3},       {"dIso_mode", "2", &gMCIsotopeSource, 2},
      {"Fraction of RF trigger", "0", &gPlotOptions->rfDivider, gPlotOptions->rfDivider},
      {"Fraction of RF trigger", "99999", &gPlotOptions->rfDivider, gPlotOptions->rfDivider},
  };
  for (const Case& c : cases) {
    // Comparing with a std::string compares characters; two char pointers would compare addresses.
    const bool inRange = c.value == std::string("2");
    ASSERT_EQ(ReadExperimentText(WithKey(text, c.key, c.value), false).code, inRange ? 1 : -1) << c.key;
    EXPECT_EQ(*c.target, c.expected) << c.key << " " << c.value;
  }
}

// The limits of a gate and the bounds of a dipole's field fit reopen as typed,
// every digit kept, whatever the fixed format they are written with.
TEST_F(MonteCarloKeysTest, GateLimitsAndFieldFitBoundsReopenExactly) {
  // The gate line shows four decimals, which would turn 0.00004 into 0.0000 and 12.345678 into
  // 12.3457, so these values come back equal only if the further digits are kept too.
  const double values[] = {0.00004, 12.345678, -0.12345, 1e-7, -2.5, 123456.789012};
  for (const double value : values) {
    SCOPED_TRACE(value);
    o_gate& gate = *gMCGates[0];
    gate.SetInUse(1);
    gate.low = value;
    // With a negative value the high limit lies below the low one, as -5 under -2.5, and with a
    // positive value the fit's lower bound lies above its upper. Both pairs must return as set,
    // not swapped.
    gate.high = 2 * value;
    auto* dipole = static_cast<BLOCK_Optic*>(blocks_[0]);
    dipole->FieldFit().use = 1;
    dipole->FieldFit().lower = value;
    dipole->FieldFit().upper = -value;
    const std::string text = Document();
    for (auto& g : gMCGates) g = std::make_unique<o_gate>();
    ASSERT_EQ(ReadExperimentText(text, false).code, 1);
    EXPECT_EQ(gMCGates[0]->low, value);
    EXPECT_EQ(gMCGates[0]->high, 2 * value);
    auto* read = static_cast<BLOCK_Optic*>(FindBlockOfKind(kDipoleBlock, 1));
    EXPECT_EQ(read->FieldFit().lower, value);
    EXPECT_EQ(read->FieldFit().upper, -value);
    // The next pass writes through blocks_[0], which must be the dipole just read and not the one
    // it replaced.
    blocks_ = {read, FindBlockOfKind(kWedgeBlock, 1), FindBlockOfKind(kDipoleBlock, 2), FindBlockOfKind(kWedgeBlock, 2)};
  }
}

}  // namespace
}  // namespace zefa
