#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/line_copy.h"
#include "beamline/tests/line_fixture.h"
#include "beamline/wedge_block.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

using testing::LineTest;
using LineCopyTest = LineTest;

std::vector<BLOCK*> Blocks(const LineAnchors& line) {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = line.first; b; b = b->Next()) blocks.push_back(b);
  return blocks;
}

TEST_F(LineCopyTest, EveryKindIsCopiedWithItsClassLabelAndState) {
  for (int kind = 0; kind < kBlockKindCount; ++kind) Add(kind);
  gLastBlock->Prev()->SetEnabled(false);
  static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1))->unreactedFactor = 0.25;
  gTargetBlock->X().spaceFactor = 0.5;
  gTargetBlock->EntranceMomentum()->SetValue(3, 7.0);
  gTargetBlock->Material().SetComponentMass(0, gTargetBlock->Material().GetComponentMass(0) * 1.0075);
  const LineAnchors original = CurrentLine();
  const std::vector<BLOCK*> before = Blocks(original);
  {
    const LineCopy copy(original);
    EXPECT_EQ(CurrentLine().first, original.first);  // the copy is not the thread's line
    const std::vector<BLOCK*> copied = Blocks(copy.Anchors());
    ASSERT_EQ(copied.size(), before.size());
    for (std::size_t i = 0; i < copied.size(); ++i) {
      SCOPED_TRACE(before[i]->GetLabel());
      EXPECT_NE(copied[i], before[i]);
      EXPECT_EQ(typeid(*copied[i]), typeid(*before[i]));
      EXPECT_EQ(copied[i]->GetLabel(), before[i]->GetLabel());
      EXPECT_EQ(copied[i]->Ordinal(), before[i]->Ordinal());
      EXPECT_EQ(copied[i]->IsEnabled(), before[i]->IsEnabled());
      EXPECT_EQ(copied[i]->Aperture().X(), &copied[i]->X().slits);
    }
    EXPECT_EQ(copy.Anchors().last, copied.back());
    EXPECT_EQ(copy.Anchors().target, copied[0]);
    EXPECT_EQ(copy.Anchors().stripper, copied[1]);
    EXPECT_DOUBLE_EQ(copy.Anchors().target->X().spaceFactor, 0.5);
    EXPECT_NE(copy.Anchors().target->EntranceMomentum(), gTargetBlock->EntranceMomentum());
    EXPECT_DOUBLE_EQ(copy.Anchors().target->EntranceMomentum()->GetValue(3), 7.0);
    EXPECT_EQ(copy.Anchors().target->Material().GetComponentMass(0), gTargetBlock->Material().GetComponentMass(0));

    // Writing into the copy leaves the original as it was.
    const ScopedLine own(copy.Anchors());
    static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1))->unreactedFactor = 0.75;
    gTargetBlock->EntranceMomentum()->SetValue(3, 1.0);
    EXPECT_EQ(FindBlockOfKind(kWedgeBlock, 1), copied[2 + kWedgeBlock]);  // behind the fixture's target and stripper
  }
  EXPECT_EQ(Blocks(CurrentLine()), before);
  EXPECT_DOUBLE_EQ(static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1))->unreactedFactor, 0.25);
  EXPECT_DOUBLE_EQ(gTargetBlock->EntranceMomentum()->GetValue(3), 7.0);
}

TEST_F(LineCopyTest, ABlockCalculatedForAnotherFindsItInTheCopy) {
  auto* compensating = static_cast<BLOCK_D6*>(Add(kCompDipBlock));
  const BLOCK* drift = Add(kDriftBlock, "Behind");
  compensating->ClassCalculateForBlock::SetLabel("Behind");
  ASSERT_EQ(compensating->Resolve(), drift);
  const LineCopy copy(CurrentLine());
  const auto* copied = static_cast<const BLOCK_D6*>(copy.Anchors().first->Next()->Next());
  ASSERT_EQ(copied->GetKind(), kCompDipBlock);
  EXPECT_EQ(copied->Resolve(), copy.Anchors().last);
}

}  // namespace
}  // namespace zefa
