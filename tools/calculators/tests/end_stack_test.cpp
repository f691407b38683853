/*
 * Builds short beam lines block by block and checks which blocks FindEndStack and
 * BlocksWithExitEnergy pick and what EndStackRows writes for them. The order of the Add calls is
 * the order along the beam, and the stack is looked up after the last of them.
 */
#include "tools/calculators/end_stack.h"

#include <gtest/gtest.h>

#include "beamline/tests/line_fixture.h"
#include "foundation/text_format.h"
#include "matter/residual_energy.h"

namespace zefa {
namespace {

using testing::LineTest;

class EndStackTest : public LineTest {
 protected:
  // The kind must be one that makes a BLOCK_Compound, since the result of the cast is used at
  // once.
  static BLOCK_Compound* AddLayer(int kind, double microns) {
    auto* block = dynamic_cast<BLOCK_Compound*>(Add(kind));
    block->Material().SetThickness(microns, kMicron);
    return block;
  }
  const Celement ion_{6, 6, 6};
};

TEST_F(EndStackTest, RowsCarryTheEnergyFromBlockToBlock) {
  Add(kDipoleBlock);
  BLOCK_Compound* layers[] = {AddLayer(kMaterialBlock, 200), AddLayer(kWedgeBlock, 500),
                              AddLayer(kMaterialBlock, 300)};
  const EndStack stack = FindEndStack();
  EXPECT_EQ(stack.firstMatter, layers[0]);
  EXPECT_EQ(stack.count, 3);
  const std::vector<EndStackRow> rows = EndStackRows(ion_, 100, stack);
  ASSERT_EQ(rows.size(), 3u);
  double energy = 100;
  for (int i = 0; i < 3; ++i) {
    const double out = ResidualEnergyInCompound(ion_, energy, layers[i]->Material());
    EXPECT_EQ(rows[i].block, layers[i]);
    EXPECT_EQ(rows[i].texts[0], Format("%.5g", out)) << i;
    // The loss is the ion's mass times the drop in energy per u; comparing text needs the same
    // rounding on both sides.
    EXPECT_EQ(rows[i].texts[2], Format("%.5g", ion_.GetIonMass() * (energy - out))) << i;
    // What leaves one layer enters the next, which is the chain the rows must follow.
    energy = out;
  }
}

TEST_F(EndStackTest, StackEndsAtTheFirstCupWhenACupStandsUpstreamOfTheEnd) {
  Add(kDipoleBlock);
  BLOCK_Compound* layer = AddLayer(kMaterialBlock, 200);
  BLOCK* cup = Add(kFaradayCupBlock);
  Add(kDriftBlock);
  AddLayer(kMaterialBlock, 300);
  const EndStack stack = FindEndStack();
  EXPECT_EQ(stack.firstMatter, layer);
  // The layer and the cup count; the drift and the 300 micron layer behind the cup do not.
  EXPECT_EQ(stack.count, 2);
  const std::vector<EndStackRow> rows = EndStackRows(ion_, 100, stack);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].block, cup);
}

TEST_F(EndStackTest, StoppedIonAndLineWithoutStack) {
  EXPECT_EQ(FindEndStack().firstMatter, nullptr) << "the stripper does not belong to the stack";
  EXPECT_TRUE(EndStackRows(ion_, 100, FindEndStack()).empty());
  Add(kDipoleBlock);
  // This layer, 10 cm thick, stops the ion, so its exit energy is 0.
  AddLayer(kMaterialBlock, 100000);
  // A layer of zero thickness keeps its row but shows blanks, and the 0 still reaches the row
  // after it.
  BLOCK_Compound* empty = AddLayer(kMaterialBlock, 0);
  AddLayer(kMaterialBlock, 100);
  const std::vector<EndStackRow> rows = EndStackRows(ion_, 100, FindEndStack());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].texts[0], "0");
  EXPECT_EQ(rows[1].block, empty);
  EXPECT_TRUE(rows[1].material.empty());
  EXPECT_EQ(rows[1].texts[0], " ");
  EXPECT_EQ(rows[2].texts[0], "0");
  EXPECT_EQ(rows[2].texts[3], " ");
}

TEST_F(EndStackTest, BlocksWithExitEnergyEndBeforeTheCup) {
  BLOCK* dipole = Add(kDipoleBlock);
  BLOCK* before = AddLayer(kMaterialBlock, 100);
  BLOCK* drift = Add(kDriftBlock);
  AddLayer(kMaterialBlock, 100);
  Add(kFaradayCupBlock);
  Add(kDipoleBlock);
  // The layer directly before the cup is left out as well, not just the cup and the dipole behind
  // it.
  const std::vector<BLOCK*> expected = {gStripperBlock, dipole, before, drift};
  EXPECT_EQ(BlocksWithExitEnergy(), expected);
}

}  // namespace
}  // namespace zefa
