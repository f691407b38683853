/*
 * Checks ReadAppendedBlocks, which takes the blocks from another document's text and puts them
 * into the current line behind a given block. The tests make that text by building the other line
 * in the globals and formatting it, then clear the line behind the stripper, so blocks found there
 * later come from the text or from the test itself.
 */
#include "documents/appended_blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "documents/experiment_writer.h"
#include "settings/program_paths.h"
#include "documents/tests/document_fixture.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DocumentTest;

// A document whose line behind the stripper is D, S, D with labels.
std::string DipoleDriftDipole() {
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  const char* labels[] = {"first", "drift", "second"};
  const int kinds[] = {kDipoleBlock, kDriftBlock, kDipoleBlock};
  // Leaves these blocks and the comment in the globals, so callers must clear the line before
  // reading the text.
  for (int i = 0; i < 3; ++i) CreateBlock(kinds[i], labels[i], nullptr)->SetLabel(labels[i], true);
  gDocumentComment = "other experiment";
  return FormatExperimentText("other.zpp", false);
}

// "mine" is a dipole too, so its code can coincide with one in the text; the labels show that each
// new block read its own section and that the new ones went in ahead of it.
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

TEST_F(DocumentTest, AppendedBlocksNameWhatTheyTookOtherwiseThanWritten) {
  std::vector<std::string> lines = testing::SplitLines(DipoleDriftDipole());
  lines[0] = "Version 6";  // before the slits were written as they are now
  std::size_t slits = 0;
  // Each header line updates `inside`, so the search stops at X_size of [D1_slits] and not at the
  // same key elsewhere. If it is missing, slits ends at lines.size() and the assertion fails.
  for (bool inside = false; slits < lines.size(); ++slits) {
    if (lines[slits].starts_with('[')) inside = lines[slits] == "[D1_slits]";
    if (inside && lines[slits].find("X_size") != std::string::npos) break;
  }
  ASSERT_LT(slits, lines.size());
  lines[slits] = lines[slits].substr(0, lines[slits].find('=') + 1) + " 0, 3.00, 10.0, 5.00, 10.0";
  while (gLastBlock != gStripperBlock) delete gLastBlock;

  auto channel = std::make_unique<RecordingUserChannel>();
  // The installed channel owns the recorder, so this pointer is to be used only until the previous
  // channel is put back; the texts are copied out before that.
  RecordingUserChannel* messages = channel.get();
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  const int read = ReadAppendedBlocks(testing::JoinedLines(lines), gStripperBlock);
  std::string told;
  for (const RecordingUserChannel::Message& message : messages->Messages()) told += message.text;
  InstallUserChannel(std::move(previous));
  ASSERT_EQ(read, 1);
  // The index counts from 0, the message from 1.
  EXPECT_NE(told.find(Format("line %zu: the value of \"X_size\" in [D1_slits] holds the left edge and bound mirrored",
                             slits + 1)),
            std::string::npos)
      << told;
}

TEST_F(DocumentTest, AFileWithoutBlockStructureCreatesNothing) {
  std::string other = DipoleDriftDipole();
  // 14 is the length of "BlockStructure", so the key's name goes and the rest of its line stays.
  other.erase(other.find("BlockStructure"), 14);
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  EXPECT_EQ(ReadAppendedBlocks(other, gStripperBlock), -1);
  EXPECT_EQ(ReadAppendedBlocks("not a document", gStripperBlock), -1);
  EXPECT_EQ(LineBehindStripper(), "");
}

}  // namespace
}  // namespace zefa
