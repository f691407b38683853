#include "settings/isomer_list.h"

#include <sstream>

#include "foundation/nucleus.h"
#include "foundation/nucleus_text.h"
#include "foundation/paths.h"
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

}  // namespace

IsomerListEntry ParseIsomerLine(std::string line) {
  if (line.size() > kLineLength) line.resize(kLineLength);
  if (const std::size_t cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
  std::string text = line;
  Celement nucleus;
  nucleus.Parse(text);
  return {nucleus.GetZ() * 1000 + nucleus.GetN(), FieldAfterComma(line, 1), FieldAfterComma(line, 2)};
}

void ReadIsomerList() {
  gIsomerList.fill({});
  gIsomerCount = 0;
  std::istringstream file(ReadFileText(JoinPath(gProgramDir, "bin/isomers.txt")).value_or(""));
  std::string line;
  while (gIsomerCount < kIsomerListSize && std::getline(file, line)) gIsomerList[gIsomerCount++] = ParseIsomerLine(line);
}

}  // namespace zefa
