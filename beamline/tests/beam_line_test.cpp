/*
 * Exercises the beam line as a linked list of blocks and the calculations that walk it: labels,
 * order, lengths, the total matrix and the layout of result columns. The fixture supplies a target
 * and a stripper, and the tests add their own blocks to these. The line lives in globals such as
 * gFirstBlock, gLastBlock and gTotalMatrix, so an edit to the list shows up in later lookups.
 * Result columns have to be laid out by gCalcBlock before a block's column numbers are used.
 */
#include <gtest/gtest.h>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/line_calculations.h"
#include "beamline/optics_recalculation.h"
#include "beamline/tests/line_fixture.h"

namespace zefa {
namespace {

using testing::LineTest;
using BeamLineTest = LineTest;

TEST_F(BeamLineTest, DefaultLabelsFollowTheOrdinals) {
  BLOCK* d1 = Add(kDipoleBlock);
  BLOCK* d2 = Add(kDipoleBlock, "Mine");
  BLOCK* d3 = Add(kDipoleBlock);
  EXPECT_EQ(d1->GetLabel(), "Dipole 1");
  EXPECT_EQ(d3->GetLabel(), "Dipole 3");
  EXPECT_EQ(d3->Ordinal(), 3);
  delete d1;
  EXPECT_EQ(d2->GetLabel(), "Mine");  // a user label stays
  EXPECT_EQ(d3->GetLabel(), "Dipole 2");
  // A null label drops the user's text and brings back the default, which uses the present
  // ordinal: with d1 gone, d2 is the first dipole.
  d2->SetLabel(nullptr, false);
  EXPECT_EQ(d2->GetLabel(), "Dipole 1");
  EXPECT_EQ(CreateBlock(18, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateBlock(-1, nullptr, nullptr), nullptr);
  // Target, stripper and the two remaining dipoles make 4; the refused kinds -1 and 18 added
  // nothing.
  EXPECT_EQ(BlockCount(), 4);
}

TEST_F(BeamLineTest, ShortCodesAndKindTables) {
  Add(kFaradayCupBlock);
  BLOCK* cup2 = Add(kFaradayCupBlock);
  EXPECT_EQ(cup2->ShortCode(), "A2");
  EXPECT_STREQ(cup2->Keyword(), "FaradayCup");
  EXPECT_STREQ(cup2->LongName(), "Faraday cup");
  for (int kind = 0; kind < kBlockKindCount; ++kind) {
    BLOCK* b = Add(kind);
    ASSERT_NE(b, nullptr) << kind;
    EXPECT_EQ(b->GetKind(), kind);
    EXPECT_EQ(b->Letter(), gBlockKindLetters[kind]);
  }
  // Occurrences count from 1. The fixture's stripper is the first, so the one added in the loop is
  // the second.
  EXPECT_EQ(FindBlockOfKind(kStripperBlock, 2)->Category(), kMatterCategory);
  EXPECT_EQ(FindBlockOfKind(kDriftBlock, 1)->Category(), kPassiveOptics);
  EXPECT_EQ(FindBlockOfKind(kSolenoidBlock, 1)->Category(), kFieldElement);
  EXPECT_EQ(FindBlockOfKind(kDipoleBlock, 3), nullptr);
}

TEST_F(BeamLineTest, MovingAndSwappingKeepTheEnds) {
  BLOCK* a = Add(kDriftBlock);
  BLOCK* b = Add(kDipoleBlock);
  BLOCK* c = Add(kDriftBlock);
  // Starting from a, b, c behind the stripper, this gives b, c, a. Ordinals follow the position in
  // the line, so c becomes Drift 1 and a Drift 2.
  BLOCK::MoveAfter(a, c);
  EXPECT_EQ(gLastBlock, a);
  EXPECT_EQ(a->GetLabel(), "Drift 2");
  BLOCK::MoveAfter(a, b);  // the last block moves: its previous block becomes the last
  EXPECT_EQ(gLastBlock, c);
  SwapBlocks(b, a);  // neighbours
  EXPECT_EQ(b->Prev(), a);
  EXPECT_EQ(b->Next(), c);
  EXPECT_EQ(gLastBlock, c);
  BLOCK* target = gTargetBlock;
  SwapBlocks(target, c);  // first and last
  EXPECT_EQ(gFirstBlock, c);
  EXPECT_EQ(gLastBlock, target);
  int count = 0;
  // Each forward link is checked against the matching back link, and the count of 5 shows that no
  // block fell out of the list during the swaps.
  for (BLOCK* u = gFirstBlock; u; u = u->Next()) {
    if (u->Next()) {
      EXPECT_EQ(u->Next()->Prev(), u);
    }
    ++count;
  }
  EXPECT_EQ(count, 5);
  SwapBlocks(c, target);
  EXPECT_EQ(gFirstBlock, target);
}

TEST_F(BeamLineTest, LengthsOfOpticalBlocksOnly) {
  BLOCK* drift = AddDrift(2.5);
  BLOCK* material = Add(kMaterialBlock);
  material->SetLength(4);
  // A length set on a material block does not count as optical length. The argument true makes
  // GetLength ignore the enabled state, not the kind of block.
  EXPECT_EQ(material->GetLength(true), 0.0);
  drift->SetEnabled(false);
  EXPECT_EQ(drift->GetLength(), 0.0);
  EXPECT_EQ(drift->GetLength(true), 2.5);
  drift->SetEnabled(true);
  BLOCK* second = AddDrift(1.5);
  // The position is taken at the block's exit: 2.5 + 1.5 = 4.0. The distance below is negative
  // because drift lies upstream of second.
  EXPECT_DOUBLE_EQ(second->PathPosition(), 4.0);
  EXPECT_DOUBLE_EQ(BlockDistance(second, drift), -4.0);
  double offset = 0;
  // Path 3.0 lies 0.5 past the end of the first drift at 2.5, so the offset is measured from the
  // entrance of the block found. Past the end at 4.0 there is no block.
  EXPECT_EQ(OpticalBlockAtPath(3.0, offset), second);
  EXPECT_DOUBLE_EQ(offset, 0.5);
  EXPECT_EQ(OpticalBlockAtPath(5.0, offset), nullptr);
}

TEST_F(BeamLineTest, TwoStandardDriftsGiveTheTotalMatrix) {
  AddDrift(1.0);
  AddDrift(2.0);
  gOpticsChanged = 1;
  RecalculateOptics();
  EXPECT_DOUBLE_EQ(gTotalMatrix(kX, kA), 3.0);  // mm/mrad
  EXPECT_DOUBLE_EQ(gTotalMatrix(kY, kB), 3.0);  // mm/mrad
  EXPECT_EQ(gTotalMatrix.UnitFlag(), kUnitMm);
  EXPECT_EQ(gOpticsChanged, 0);

  BLOCK* disabledCup = CreateBlock(kFaradayCupBlock, nullptr, gStripperBlock);
  disabledCup->SetEnabled(false);
  RecalculateOptics();
  EXPECT_DOUBLE_EQ(gTotalMatrix(kX, kA), 3.0);  // a disabled cup does not stop the walk

  // The enabled cup stands ahead of both drifts and ends the walk before either contributes. The
  // total must then be reset to a unit matrix, not left at the earlier 3.0, and the change flag is
  // still cleared.
  CreateBlock(kFaradayCupBlock, nullptr, gStripperBlock);
  gOpticsChanged = 1;
  RecalculateOptics();
  EXPECT_DOUBLE_EQ(gTotalMatrix(kX, kA), 0.0);  // nothing visited: unit matrix
  EXPECT_DOUBLE_EQ(gTotalMatrix(kX, kX), 1.0);
  EXPECT_EQ(gOpticsChanged, 0);
}

TEST_F(BeamLineTest, ColumnLayoutOfTargetAndStripper) {
  gCalcBlock->Rebuild();
  // The target takes columns 0 to 17 and the stripper the 8 columns 18 to 25, which makes 26.
  EXPECT_EQ(gCalcBlock->Count(), 26);
  BLOCK* stripper = gStripperBlock;
  EXPECT_EQ(stripper->FirstResultColumn(), 18);
  EXPECT_EQ(stripper->ResultColumns(), 8);
  EXPECT_STREQ(gCalcBlock->Column(0).caption, "Ion Production Rate    (pps)");
  EXPECT_STREQ(gCalcBlock->Column(9).caption, "Block transmission     (%)");
  EXPECT_STREQ(gCalcBlock->Column(17).caption, "Secondary Reactions    (coef)");
  EXPECT_EQ(gCalcBlock->Column(18).blockLabel, "Stripper");
  EXPECT_EQ(gCalcBlock->FirstFaradayCupColumn(), -1);
}

TEST_F(BeamLineTest, DelayColumnsAndLineChanges) {
  BLOCK* delay = Add(kDelayBlock);
  gCalcBlock->Rebuild();
  EXPECT_EQ(gCalcBlock->Count(), 34);
  const int first = delay->FirstResultColumn();
  EXPECT_STREQ(gCalcBlock->Column(first + 5).caption, "Surviver coefficient   (%)");
  EXPECT_STREQ(gCalcBlock->Column(first + 6).caption, "Regular Efficiency     (%)");
  EXPECT_STREQ(gCalcBlock->Column(first + 7).caption, "Efficiency from Rate   (%)");
  EXPECT_EQ(gCalcBlock->Column(first + 5).state, kNotApplyingColumn);
  static_cast<BLOCK_Delay*>(delay)->SetAvailable(kSurvivalTable, true);
  // False means the layout still fits the line, yet the call refreshes the column states. Removing
  // the block below changes the line, so CheckLine then returns true and lays out 34 - 8 = 26
  // columns.
  EXPECT_FALSE(gCalcBlock->CheckLine());
  EXPECT_EQ(gCalcBlock->Column(first + 5).state, kApplyingColumn);
  delete delay;
  EXPECT_TRUE(gCalcBlock->CheckLine());
  EXPECT_EQ(gCalcBlock->Count(), 26);
}

TEST_F(BeamLineTest, MatterTransmissionWritesItsColumns) {
  gCalcBlock->Rebuild();
  auto* target = static_cast<BLOCK_Cible*>(gTargetBlock);
  target->unreactedFactor = 0.5;
  target->X().spaceFactor = 0.8;
  target->SetSecondaryReactions(0);
  EXPECT_EQ(target->SecondaryReactions(), 1e-99);
  target->SetSecondaryReactions(2);
  // The fill value -1 marks columns that Transmission did not write, which lets the last check on
  // the row detect a write into the stripper's range.
  std::vector<double> row(gCalcBlock->Count(), -1.0);
  EXPECT_DOUBLE_EQ(target->Transmission(row.data()), 0.8);
  EXPECT_DOUBLE_EQ(row[9], 0.8);
  EXPECT_DOUBLE_EQ(row[10], 0.8);
  EXPECT_DOUBLE_EQ(row[14], 0.5);
  EXPECT_DOUBLE_EQ(row[17], 2.0);
  EXPECT_EQ(row[18], -1.0);  // the stripper's columns are untouched
  target->SetFullTransmission();
  EXPECT_DOUBLE_EQ(target->Transmission(nullptr), 1.0);
  auto* stripper = static_cast<BLOCK_Compound*>(static_cast<BLOCK*>(gStripperBlock));
  // The setting is held to 0 or 1: -1 is raised to 0 and 5 is lowered to 1.
  stripper->SetUseForQStates(-1);
  EXPECT_EQ(stripper->GetUseForQStates(), 0);
  stripper->SetUseForQStates(5);
  EXPECT_EQ(stripper->GetUseForQStates(), 1);
}

}  // namespace
}  // namespace zefa
