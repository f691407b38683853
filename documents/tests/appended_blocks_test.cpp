#include "documents/appended_blocks.h"

#include <gtest/gtest.h>

#include "documents/experiment_writer.h"
#include "settings/program_paths.h"
#include "documents/tests/document_fixture.h"

namespace zefa {
namespace {

using testing::DocumentTest;

// A document whose line behind the stripper is D, S, D with labels.
std::string DipoleDriftDipole() {
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  const char* labels[] = {"first", "drift", "second"};
  const int kinds[] = {kDipoleBlock, kDriftBlock, kDipoleBlock};
  for (int i = 0; i < 3; ++i) CreateBlock(kinds[i], labels[i], nullptr)->SetLabel(labels[i], true);
  gDocumentComment = "other experiment";
  return FormatExperimentText("other.zpp", false);
}

TEST_F(DocumentTest, AppendedBlocksReadTheSectionsOfTheirOwnCodes) {
  const std::string other = DipoleDriftDipole();
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  CreateBlock(kDipoleBlock, nullptr, nullptr)->SetLabel("mine", true);
  gDocumentComment = "this experiment";

  ASSERT_EQ(ReadAppendedBlocks(other, gStripperBlock), 1);
  EXPECT_EQ(LineBehindStripper(), "DSDD");
  std::vector<std::string> labels;
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) labels.push_back(b->GetLabel());
  EXPECT_EQ(labels, (std::vector<std::string>{"first", "drift", "second", "mine"}));
  EXPECT_EQ(gDocumentComment, "this experiment");
}

TEST_F(DocumentTest, AFileWithoutBlockStructureCreatesNothing) {
  std::string other = DipoleDriftDipole();
  other.erase(other.find("BlockStructure"), 14);
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  EXPECT_EQ(ReadAppendedBlocks(other, gStripperBlock), -1);
  EXPECT_EQ(ReadAppendedBlocks("not a document", gStripperBlock), -1);
  EXPECT_EQ(LineBehindStripper(), "");
}

}  // namespace
}  // namespace zefa
