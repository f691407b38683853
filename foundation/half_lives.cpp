/*
 * Supplies half-lives from tables read from files and from the nuclide database, whose number,
 * unit and error fields are turned into seconds. Loading and following share one reader, which
 * marks the file, reads it into a new table and swaps that in only when its cells differ, raising
 * the change counter. A database lookup also leaves details of its last call in a per-thread note.
 * Callers must test for kAbsentValue and kStableHalfLife before using a result as a time.
 */
#include "foundation/half_lives.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/background_work.h"
#include "foundation/constants.h"
#include "foundation/followed_table_files.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "platform/system/file_system.h"
#include "settings/program_paths.h"
#include "settings/databases.h"

namespace zefa {

thread_local HalfLifeNote gHalfLifeNote;
std::array<std::unique_ptr<s_me_table>, 3> gHalfLifeTables;

int FindHalfLifeUnit(std::string text) {
  StripBlanks(text, 1);
  for (int i = 0; i < kHalfLifeUnitCount; ++i)
    if (text == kHalfLifeUnits[i].name) return i;
  return kHalfLifeUnitCount;
}

namespace {

unsigned gHalfLifeTableChanges = 0;
// Each file as it was when its table was last read.
FollowedFiles<3> gHalfLifeFiles;

std::string HalfLifeFilePath(std::size_t table) {
  std::string path = gHalfLifeTableFiles[table];
  MakeAbsolutePath(path, gProgramDir);
  return path;
}

// A cell filled in just one of the tables is a difference, and values are compared only where both
// have one. With no table held the answer is false, so the first read after start or after freeing
// installs its table even when that is empty.
bool SameCells(const s_me_table* held, const s_me_table& read) {
  if (!held) return false;
  for (int Z = 0; Z <= kMassTableMaxZ; ++Z)
    for (int A = std::max(Z, 1); A <= Z + kMassTableMaxN; ++A)
      if (held->HasValue(A, Z) != read.HasValue(A, Z) || (read.HasValue(A, Z) && held->Value(A, Z) != read.Value(A, Z)))
        return false;
  return true;
}

// Reads the table from its file, marked first so that a write while it is
// read is followed next time; true when its cells changed.
bool ReadHalfLifeFile(std::size_t table) {
  const std::string path = HalfLifeFilePath(table);
  gHalfLifeFiles.marks[table] = MarkOfFile(path);
  auto read = std::make_unique<s_me_table>(nullptr, 0, false);
  std::string text;
  const bool readable = read->Read(path, &text) && read->Count() > 0;
  gHalfLifeFiles.Read(table, readable);
  if (readable) gHalfLifeFiles.KeepText(table, std::move(text));  // the table held now has its cells
  // Reached for an unreadable file too: an empty result replaces a filled table and counts as a
  // change, while a second failed read finds the same empty cells and reports none.
  if (SameCells(gHalfLifeTables[table].get(), *read)) return false;
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the half-lives
  // The hold lasts until the function returns, so both the swap and the count happen under it.
  gHalfLifeTables[table] = std::move(read);
  ++gHalfLifeTableChanges;
  return true;
}

void NameUnreadableHalfLifeFiles(std::vector<std::string>& names) {
  gHalfLifeFiles.NameUnreadable([](std::size_t table) { return gHalfLifeFiles.HeldFromItsFile(table); }, names);
}

const TableFileFollower kHalfLifeFiles(FollowHalfLifeFiles, NameUnreadableHalfLifeFiles);

}  // namespace

void LoadHalfLifeTables() {
  for (std::size_t i = 0; i < gHalfLifeTables.size(); ++i) ReadHalfLifeFile(i);
}

void FreeHalfLifeTables() {
  for (std::size_t i = 0; i < gHalfLifeTables.size(); ++i) {
    gHalfLifeTables[i].reset();
    gHalfLifeFiles.marks[i].text.reset();  // a follow reads them again
  }
}

bool FollowHalfLifeFiles() { return gHalfLifeFiles.Follow(HalfLifeFilePath, ReadHalfLifeFile); }

unsigned HalfLifeTableChanges() { return gHalfLifeTableChanges; }

double HalfLifeTableValue(int table, const Celement& nucleus) {
  // The table pointer is null before loading and after freeing, so it is tested along with the
  // index.
  if (table < 0 || table > 2 || !gHalfLifeTables[table] || nucleus.GetZ() < 1) return kAbsentValue;
  return gHalfLifeTables[table]->Lookup(nucleus);
}

double DatabaseHalfLife(const Celement& nucleus, double* error, std::string* text) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  // Reset ahead of every return, so the note cannot carry over from an earlier nucleus.
  gHalfLifeNote = HalfLifeNote{};
  const std::string record = NuclideRecordText(nucleus);
  if (record.empty()) return kAbsentValue;
  const DBF& table = *gNuclideDatabase;

  const int unit = FindHalfLifeUnit(table.table.FieldText(record, kFieldHalfLife + 1));
  if (unit == kUnitPrivate) {
    gHalfLifeNote.PrivateUnit = true;
    if (text) {
      std::string value = table.table.FieldText(record, kFieldHalfLife);
      // The text is passed on without its first character; an empty field is kept apart because
      // substr(1) on it would throw.
      StripBlanks(value, 0);
      *text = value.empty() ? value : value.substr(1);
    }
    return kAbsentValue;
  }
  double value = 0;
  const bool known = ReadRecordNumber(table, record, kFieldHalfLife, value);
  if (unit == kUnitStable) {
    // The number given with "stable" is a limit (or an abundance), never a half-life.
    if (known && value >= 0) gHalfLifeNote.StableLimit = value;
    return kStableHalfLife;
  }
  // Units past kUnitStable include the count returned for an unrecognised name, so this test also
  // keeps the index below inside the array. A value of 0 is taken as no half-life.
  if (unit > kUnitStable || !known || value == 0) return kAbsentValue;
  const double factor = kHalfLifeUnits[unit].factor;
  double halfLifeError = 0;
  if (ReadRecordNumber(table, record, kFieldHalfLifeError, halfLifeError)) *error = halfLifeError * factor;
  return value * factor;
}

const char* HalfLifeInUnits(double seconds, double& value) {
  if (seconds < 1e-21) {
    value = kHalfLifeBelowRange;
    return kHalfLifeUnits[0].name;
  }
  if (seconds >= kStableHalfLife) {
    value = kAbsentValue;
    return kHalfLifeUnits[kUnitStable].name;
  }
  // Factors rise along the table, so the last one not above the value wins: 7200 s passes h (3600)
  // but not d (86400) and gives 2 h. Index 17 is the last unit that is a time.
  int unit = 1;
  for (int i = 1; i <= 17; ++i)
    if (kHalfLifeUnits[i].factor <= seconds) unit = i;
  value = seconds / kHalfLifeUnits[unit].factor;
  return kHalfLifeUnits[unit].name;
}

}  // namespace zefa
