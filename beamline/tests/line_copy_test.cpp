#include <gtest/gtest.h>

#include <functional>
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

// Target, stripper, D1, M1, D2, M2, D3 with default labels; a binding holds every block.
// Each edit keeps the held middle dipole or not: the binding finds it by its identity
// wherever it stands and whatever it is called now, on a copy of the line too; by its place
// and label only after the same document was read again; else not at all.
TEST_F(LineCopyTest, ABindingFindsItsBlockByIdentityAndByPlaceOnlyAfterTheSameDocumentRead) {
  struct Line {
    BLOCK *d1, *m1, *d2, *m2, *d3;
  };
  const auto build = [] {
    Line line;
    line.d1 = Add(kDipoleBlock);
    line.m1 = Add(kMaterialBlock);
    line.d2 = Add(kDipoleBlock);
    line.m2 = Add(kMaterialBlock);
    line.d3 = Add(kDipoleBlock);
    return line;
  };
  const auto readAgain = [&build](const char* document) {
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    build();
    MarkLineRead(document);
    return FindBlockOfKind(kDipoleBlock, 2);
  };
  struct Edit {
    const char* what;
    std::function<const BLOCK*(Line&)> make;  // the block the held dipole is now; null when gone
  };
  const Edit edits[] = {
      {"a block before it deleted", [](Line& l) { return delete l.d1, l.d2; }},
      {"a block after it deleted", [](Line& l) { return delete l.d3, l.d2; }},
      {"a dipole inserted before it", [](Line& l) { return CreateBlock(kDipoleBlock, nullptr, l.m1), l.d2; }},
      {"it moved to the end", [](Line& l) { return BLOCK::MoveAfter(l.d2, l.d3), l.d2; }},
      {"two swapped", [](Line& l) { return SwapBlocks(l.d1, l.d2), l.d2; }},
      {"a block switched off", [](Line& l) { return l.d1->SetEnabled(false), l.d2; }},
      {"it deleted", [](Line& l) { return delete l.d2, nullptr; }},
      {"the same document read", [&readAgain](Line&) { return readAgain("a.zpp"); }},
      {"the same document read, relabelled",
       [&readAgain](Line&) { return readAgain("a.zpp")->SetLabel("Other", true), nullptr; }},
      {"another document read", [&readAgain](Line&) { return readAgain("b.zpp"), nullptr; }},
      {"the line replaced without a read",
       [&build](Line&) {
         while (gLastBlock != gStripperBlock) delete gLastBlock;
         return build(), nullptr;
       }},
      {"the line put back from its copy",
       [](Line&) {
         const LineCopy saved(CurrentLine());
         while (gLastBlock != gStripperBlock) delete gLastBlock;
         for (const BLOCK* b = saved.Anchors().stripper->Next(); b; b = b->Next()) b->Clone();
         return FindBlockOfKind(kDipoleBlock, 2);
       }},
  };
  for (const Edit& edit : edits) {
    MarkLineRead("a.zpp");
    Line line = build();
    const LineBinding binding;
    EXPECT_TRUE(binding.Current()) << edit.what;
    const BLOCK* expected = edit.make(line);
    EXPECT_FALSE(binding.Current()) << edit.what;
    EXPECT_EQ(binding.Rebound(line.d2), expected) << edit.what;
    EXPECT_EQ(binding.LabelOf(line.d2), "Dipole 2") << edit.what;
    EXPECT_EQ(binding.Rebound(gTargetBlock), gTargetBlock) << edit.what;
    while (gLastBlock != gStripperBlock) delete gLastBlock;
  }
}

// A block switched to the state it has gives no new generation; a worker's copy of the line
// holds the copies of the bound blocks.
TEST_F(LineCopyTest, ABindingResolvesOnTheThreadsLineCopy) {
  BLOCK* dipole = Add(kDipoleBlock);
  const BLOCK* stripper = gStripperBlock;
  const LineBinding binding;
  dipole->SetEnabled(true);
  EXPECT_TRUE(binding.Current());
  const LineCopy copy(CurrentLine());
  const ScopedLine own(copy.Anchors());
  EXPECT_EQ(binding.Rebound(dipole), copy.Anchors().last);
  EXPECT_EQ(binding.Rebound(stripper), copy.Anchors().stripper);
}

}  // namespace
}  // namespace zefa
