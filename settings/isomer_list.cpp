#include "settings/isomer_list.h"

#include <optional>

#include "foundation/followed_table_files.h"
#include "foundation/nucleus.h"
#include "foundation/nucleus_text.h"
#include "foundation/paths.h"
#include "foundation/table_line_notes.h"
#include "platform/system/file_text.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr std::size_t kLineLength = 100;

// The integer after the n-th comma; 0 when there is none.
int FieldAfterComma(const std::string& line, int n) {
  std::size_t position = std::string::npos;
  for (int i = 0; i < n; ++i) {
    position = line.find(',', position == std::string::npos ? 0 : position + 1);
    if (position == std::string::npos) return 0;
  }
  return ReadNucleusNumber(line.c_str() + position + 1);
}

// The file as it was when the list was last read (none before the start-up
// reads it): read again where a command begins when it changed. The list marks
// the chart's cells and enters no figure, so a change asks no judgement, and a
// missing file is an empty list, as in a new process.
FollowedFiles<1> gIsomerListFile;

std::string IsomerListPath() { return JoinPath(gProgramDir, "bin/isomers.txt"); }

bool FollowIsomerListFile() {
  return !gIsomerListFile.marks[0].path.empty() &&
         gIsomerListFile.Follow([](std::size_t) { return IsomerListPath(); },
                                [](std::size_t) {
                                  ReadIsomerList();
                                  return false;
                                });
}

const TableFileFollower kIsomerListFile(FollowIsomerListFile, [](std::vector<std::string>&) {});

}  // namespace

std::optional<IsomerListEntry> ParseIsomerLine(std::string line) {
  if (line.size() > kLineLength) line.resize(kLineLength);
  if (const std::size_t cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
  std::string text = line;
  Celement nucleus;
  if (!nucleus.Parse(text)) return std::nullopt;
  return IsomerListEntry{nucleus.GetZ() * 1000 + nucleus.GetN(), FieldAfterComma(line, 1), FieldAfterComma(line, 2)};
}

void ReadIsomerList() {
  gIsomerList.fill({});
  gIsomerCount = 0;
  const std::string path = IsomerListPath();
  gIsomerListFile.marks[0] = MarkOfFile(path);
  const TableLineNotes notes = ReadTableLines(ReadFileText(path).value_or(""), [](const std::string& line) {
    if (gIsomerCount == kIsomerListSize) return LineRead::kNoRoom;
    const std::optional<IsomerListEntry> entry = ParseIsomerLine(line);
    if (!entry) return LineRead::kNo;
    gIsomerList[gIsomerCount++] = *entry;
    return LineRead::kYes;
  });
  SayTableLineNotes(path, notes);
}

}  // namespace zefa
