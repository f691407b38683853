// A document is read whole: every section wherever it stands, every block
// part of every kind through its keys; a damaged value anywhere refuses it
// naming line and key, and what the reader passes over is named in a message.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "beamline/block_kind.h"
#include "documents/experiment_reader.h"
#include "documents/tests/document_fixture.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "reactions/fragmentation_settings.h"

namespace zefa {
namespace {

using testing::DocumentTest;

std::string WrittenText() { return FormatExperimentText("experiment.zpp", false); }

// The index of the line of the key in the section of the text's lines; npos when there is none.
std::size_t KeyLineOf(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with('[')) inside = lines[i] == "[" + section + "]";
    const std::size_t equal = lines[i].find('=');
    if (!inside || equal == std::string::npos) continue;
    const std::size_t start = lines[i].find_first_not_of(' ');
    if (lines[i].substr(start, lines[i].find_last_not_of(' ', equal - 1) + 1 - start) == key) return i;
  }
  return std::string::npos;
}

std::vector<std::string> LinesOfText(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string TextOfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The value's comma-separated number `place` (from 0) replaced, or the whole value when place is -1.
std::string ReplacedValue(const std::string& line, int place, const std::string& number) {
  std::size_t start = line.find('=') + 1;
  start = line.find_first_not_of(' ', start);
  const std::size_t end = std::min(line.find(';'), line.size());
  std::string value = line.substr(start, end - start);
  if (place < 0) return line.substr(0, start) + number;
  std::vector<std::string> numbers;
  for (std::size_t from = 0;;) {
    const std::size_t comma = value.find(',', from);
    numbers.push_back(value.substr(from, comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  numbers[static_cast<std::size_t>(place)] = number;
  value.clear();
  for (const std::string& n : numbers) value += (value.empty() ? "" : ",") + n;
  return line.substr(0, start) + value;
}

// Installs a recording user channel for the scope.
class RecordedMessages {
 public:
  RecordedMessages() {
    auto channel = std::make_unique<RecordingUserChannel>();
    channel_ = channel.get();
    previous_ = InstallUserChannel(std::move(channel));
  }
  ~RecordedMessages() { InstallUserChannel(std::move(previous_)); }
  std::string All() const {
    std::string all;
    for (const RecordingUserChannel::Message& message : channel_->Messages()) all += message.text;
    return all;
  }

 private:
  RecordingUserChannel* channel_ = nullptr;
  std::unique_ptr<UserChannel> previous_;
};

// A target or a stripper behind the stripper has a part of its own, whose
// values are checked as every other block's: a faulty one refuses the
// document naming its line and key, and nothing of it is taken.
TEST_F(DocumentTest, FaultyValuesOfTargetKindsBehindTheStripperAreRefusedNamingLineAndKey) {
  CreateBlock(kTargetBlock, nullptr, nullptr);
  CreateBlock(kStripperBlock, nullptr, nullptr);
  const std::vector<std::string> lines = LinesOfText(WrittenText());
  const std::vector<std::string> before = DocumentLines(false);
  struct Case {
    const char* section;
    const char* key;
    int place;
    const char* value;
  };
  const Case cases[] = {
      {"T2_Compound", "thickness", 1, "1e200"}, {"T2_Compound", "thickness", 1, "-1e20"},
      {"R2_Compound", "thickness", 1, "1e200"}, {"T2_Compound", "contents1", 1, "4000"},
      {"T2_Compound", "Defect", -1, "1,x"},     {"R2_Compound", "Defect", -1, "1,x"},
      {"T2_General", "Available", -1, "77"},    {"R2_General", "Available", -1, "77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.key + " " + c.value);
    const std::size_t at = KeyLineOf(lines, c.section, c.key);
    ASSERT_NE(at, std::string::npos);
    std::vector<std::string> damaged = lines;
    damaged[at] = ReplacedValue(lines[at], c.place, c.value);
    const DocumentReadResult result = ReadExperimentText(TextOfLines(damaged), false);
    ASSERT_EQ(result.code, -1);
    EXPECT_EQ(result.error.find(Format("line %zu: ", at + 1)), 0u) << result.error;
    EXPECT_NE(result.error.find(Format("\"%s\" in [%s]", c.key, c.section)), std::string::npos) << result.error;
    ExpectSameLines(DocumentLines(false), before);
  }
}

// Lines that name no key of their section, sections the document has no
// table for and repeated ones are not read, and the user is told which; a
// section the document lacks and a key line repeated (the later one read)
// are named too. The rest reads as written.
TEST_F(DocumentTest, WhatTheReaderPassesOverIsNamedInAMessage) {
  const double newDocumentSigma0 = gFragmentationSettings.goldhaberSigma0;
  gProjectile->SetEnergy(200);
  gFragmentationSettings.goldhaberSigma0 = 100;
  const std::vector<std::string> lines = LinesOfText(WrittenText());
  const std::vector<std::string> written = DocumentLines(false);
  const std::size_t structure = KeyLineOf(lines, "general", "BlockStructure");
  const std::size_t energy = KeyLineOf(lines, "settings", "Energy");
  ASSERT_NE(structure, std::string::npos);
  ASSERT_NE(energy, std::string::npos);
  std::size_t mechanism = 0;
  while (lines[mechanism] != "[mechanism]") ++mechanism;

  struct Case {
    const char* name;
    std::vector<std::string> text;
    std::string told;
    bool readsAsWritten;  // else with the section's values of a new document
  };
  auto inserted = [&lines](std::size_t at, std::vector<std::string> added) {
    std::vector<std::string> text = lines;
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    return text;
  };
  std::vector<std::string> withoutMechanism = lines;
  std::size_t end = mechanism + 1;
  while (end < lines.size() && !lines[end].starts_with('[')) ++end;
  withoutMechanism.erase(withoutMechanism.begin() + static_cast<std::ptrdiff_t>(mechanism),
                         withoutMechanism.begin() + static_cast<std::ptrdiff_t>(end));
  const Case cases[] = {
      {"decoy structure", inserted(structure, {"    FileBlockStructure = "}),
       Format("line %zu: \"FileBlockStructure\" is no key of [general]", structure + 1), true},
      {"other case", inserted(energy, {"              energy = 300"}),
       Format("line %zu: \"energy\" is no key of [settings]", energy + 1), true},
      {"repeated key", inserted(energy, {"Energy = 300"}),
       Format("line %zu: \"Energy\" in [settings] repeats line %zu: the later value was taken.", energy + 2, energy + 1),
       true},
      {"repeated", inserted(lines.size(), {"[settings]", "Energy = 300"}),
       Format("line %zu: [settings] repeats a section", lines.size() + 1), true},
      {"unknown section", inserted(lines.size(), {"[Q7_General]", "Name = x,1"}),
       Format("line %zu: [Q7_General] is no section", lines.size() + 1), true},
      {"missing", withoutMechanism, "[mechanism] is not in the file: its settings are those of a new document.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gProjectile->SetEnergy(140);
    gFragmentationSettings.goldhaberSigma0 = 95;
    RecordedMessages messages;
    ASSERT_EQ(ReadExperimentText(TextOfLines(c.text), false).code, 1);
    EXPECT_NE(messages.All().find(c.told), std::string::npos) << messages.All();
    EXPECT_EQ(gProjectile->GetEnergy(), 200);
    EXPECT_EQ(gFragmentationSettings.goldhaberSigma0, c.readsAsWritten ? 100 : newDocumentSigma0);
    if (c.readsAsWritten) ExpectSameLines(DocumentLines(false), written);
  }
  RecordedMessages messages;
  ASSERT_EQ(ReadExperimentText(TextOfLines(lines), false).code, 1);
  EXPECT_EQ(messages.All(), "");
}

// Every section of the main part and of the blocks' parts is read wherever
// it stands: with the sections in reverse order ([general] last), or the
// first moved to the end, the document reads as written.
TEST_F(DocumentTest, EverySectionIsReadWhereverItStands) {
  BuildEveryKindLine();
  gProjectile->SetEnergy(200);
  // Opening builds the matrices of some blocks from their settings.
  ASSERT_EQ(ReadExperimentText(WrittenText(), false).code, 1);
  const std::vector<std::string> lines = LinesOfText(WrittenText());
  const std::vector<std::string> written = DocumentLines(false);
  std::vector<std::vector<std::string>> sections{{}};
  for (const std::string& line : lines) {
    if (line.starts_with('[')) sections.emplace_back();
    sections.back().push_back(line);
  }
  std::vector<std::string> reversed = sections[0];
  for (std::size_t i = sections.size() - 1; i >= 1; --i) reversed.insert(reversed.end(), sections[i].begin(), sections[i].end());
  std::vector<std::string> rotated = sections[0];
  for (std::size_t i = 2; i <= sections.size(); ++i) {
    const std::vector<std::string>& section = sections[i % sections.size() == 0 ? 1 : i];
    rotated.insert(rotated.end(), section.begin(), section.end());
  }
  ASSERT_EQ(sections[1][0], "[general]");
  for (const std::vector<std::string>& moved : {reversed, rotated}) {
    gProjectile->SetEnergy(140);
    RecordedMessages messages;
    ASSERT_EQ(ReadExperimentText(TextOfLines(moved), false).code, 1);
    EXPECT_EQ(messages.All(), "");
    EXPECT_EQ(gProjectile->GetEnergy(), 200);
    ExpectSameLines(DocumentLines(false), written);
  }
}

}  // namespace
}  // namespace zefa
