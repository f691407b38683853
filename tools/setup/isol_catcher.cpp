/*
 * Holds the catcher set-up and fills its excitation table from a text file read twice: the first
 * pass checks and counts the rows, the second sets the points of a table made to that size. The
 * stored name, the table and its row count belong together, so setting a name drops the other two
 * and a load has to follow. A copied record gets a table of its own.
 */
#include "tools/setup/isol_catcher.h"

#include <cstring>

#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr int kExcitationLineSize = 200;

bool IsExcitationComment(const char* line) { return line[0] == '!' || line[0] == ';'; }

// Skips the rest of a line longer than the buffer, so its tail is not read as a row.
void SkipRestOfExcitationLine(std::FILE* file, const char* line) {
  // No newline means that the buffer of 200 holds only the first 199 characters of a line, or the
  // unterminated last line, where the loop meets EOF at once.
  if (std::strchr(line, '\n') != nullptr) return;
  for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
  }
}

// Energy and cross section of a data line; the field that breaks its check when there is one.
const char* ParseExcitationRow(const char* line, double& energy, double& crossSection) {
  const char* position = line;
  if (!ReadNumberToken(position, energy) || !IsPositiveFinite(energy)) return "energy";
  if (position == nullptr || !ReadNumberToken(position, crossSection) || !IsNonNegativeFinite(crossSection))
    return "cross section";
  return nullptr;
}

}  // namespace

std::string ExcitationCodeText(int code) {
  switch (code) {
    case kExcitationOpenError: return "File  open error!\nCheck path";
    case kExcitationReadError: return "File reading error";
    case kExcitationWrongData: return "wrong data";
    case kExcitationTooFewRows: return "wrong \"number of rows\" value";
    default: return std::string();
  }
}

int ReadExcitationRows(ExcitationPass pass, const std::string& path, distribution2* table, std::string* fault) {
  RegularFileStream file = OpenRegularFileStream(path, kExcitationFileLimit);
  if (!file) return kExcitationOpenError;
  int rows = 0;
  int number = 0;
  char line[kExcitationLineSize];
  // number counts comment lines too, so that the fault text gives the line in the file; rows
  // counts data rows only and is the index of the next point.
  for (;; ++number) {
    if (std::fgets(line, sizeof line, file.get()) == nullptr) {
      // A file ending in a newline leaves the loop here. Without a final newline it leaves at the
      // feof test below, and the rows <= 1 check in LoadExcitationFunction catches a short table.
      if (rows < 2) return kExcitationReadError;
      break;
    }
    SkipRestOfExcitationLine(file.get(), line);
    line[std::strcspn(line, "\r\n")] = '\0';
    if (!IsExcitationComment(line)) {
      double energy = 0;
      double crossSection = 0;
      if (const char* field = ParseExcitationRow(line, energy, crossSection)) {
        if (fault) *fault = LineFaultText(path, number + 1, field);
        return kExcitationWrongData;
      }
      // A table made for 5 rows has points 0 to 4 and GetN() 4. The test matters when the file has
      // grown since the count pass.
      if (pass == ExcitationPass::kFill && table != nullptr && rows <= table->GetN())
        table->SetPoint(rows, energy, crossSection);
      ++rows;
    }
    if (std::feof(file.get())) break;
  }
  if (pass == ExcitationPass::kFill && table != nullptr) table->UpdateRange();
  return rows;
}

o_isol_catcher::o_isol_catcher()
    : projectile(3, 4, 3, 35, 1, kPnA),
      fragment(2, 4, 2),
      target(4, 2, kMillimetre),
      catcher(6, 10, kMillimetre),
      emittance({1, 5, 1, 5, 0, 0.1}) {
  for (Compound& layer : layers) layer = Compound(6, 0, kMgPerCm2Effective);
}

void o_isol_catcher::Assign(const o_isol_catcher& other) {
  // Without this test a self-assignment would drop its own table in SetExcitationFileName and have
  // nothing left to copy.
  if (this == &other) return;
  sourceToTarget = other.sourceToTarget;
  targetToCatcher = other.targetToCatcher;
  targetRadius = other.targetRadius;
  catcherRadius1 = other.catcherRadius1;
  catcherRadius2 = other.catcherRadius2;
  projectile.Assign(other.projectile);
  fragment = other.fragment;
  target = other.target;
  catcher = other.catcher;
  emittance.Assign(other.emittance);
  place = other.place;
  plot = other.plot;
  minimumSize = other.minimumSize;
  reaction = other.reaction;
  crossSectionSource = other.crossSectionSource;
  // Drops the old table, so it has to come before the other record's table is copied below.
  SetExcitationFileName(other.excitationFile_);
  layers = other.layers;
  layerUsed = other.layerUsed;
  if (other.excitation_) {
    excitation_ = std::make_unique<distribution2>(*other.excitation_);
    excitationRows_ = other.excitationRows_;
  }
}

void o_isol_catcher::DropExcitationFunction() {
  excitation_.reset();
  excitationRows_ = 0;
}

int o_isol_catcher::SetExcitationFileName(const std::optional<std::string>& name) {
  DropExcitationFunction();
  excitationFile_ = name;
  return name ? 1 : 0;
}

std::string o_isol_catcher::ExcitationFilePath() const {
  if (!excitationFile_) return std::string();
  std::string path = *excitationFile_;
  MakeAbsolutePath(path, gCatcherCrossSectionFolder);
  return path;
}

int o_isol_catcher::LoadExcitationFunction(std::string* fault) {
  DropExcitationFunction();
  if (!excitationFile_) return kExcitationOpenError;
  const std::string path = ExcitationFilePath();
  const int rows = ReadExcitationRows(ExcitationPass::kCount, path, nullptr, fault);
  if (rows < 0) return rows;
  if (rows <= 1) return kExcitationTooFewRows;
  // The table stays local until the fill succeeds, so a failed load leaves no table and 0 rows,
  // while the name stays stored.
  auto table = std::make_unique<distribution2>(0.0, 1.0, rows - 1);
  if (ReadExcitationRows(ExcitationPass::kFill, path, table.get()) <= 0) return kExcitationReadError;
  excitation_ = std::move(table);
  excitationRows_ = rows;
  return 1;
}

}  // namespace zefa
