/*
 * Parses the text tables of fission barriers, answers lookups in them and keeps the four
 * program-wide tables in step with their files. Text passes line by line through ReadLine into
 * FissionBarrierSet, which holds one entry per nucleus; a lookup finds the entry by its key,
 * leaves the cursor on it and picks a barrier. A reread fills a local table first and replaces the
 * global one if the entries differ, with background work held during the exchange.
 */
#include "deexcitation/fission_barrier_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

#include "foundation/background_work.h"
#include "foundation/constants.h"
#include "foundation/followed_table_files.h"
#include "foundation/paths.h"
#include "platform/system/file_system.h"
#include "platform/system/file_text.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

template <typename T>
bool ParseWhole(const std::string& token, T& value) {
  // The whole token must be used up: "12x" stops at the x and fails, as does a number outside the
  // range of T.
  const char* end = token.data() + token.size();
  const auto [ptr, error] = std::from_chars(token.data(), end, value);
  return error == std::errc() && ptr == end;
}

double BarrierOrAbsent(const std::string& token) {
  double value = 0;
  // Written as !(value > 0) so that NaN, which from_chars can yield, fails as well; isfinite then
  // drops infinity.
  if (!ParseWhole(token, value) || !(value > 0) || !std::isfinite(value)) return kAbsentValue;
  return value;
}

// False for a line that is neither a comment, blank nor an entry.
bool ReadLine(s_FB_table& table, const std::string& line) {
  if (!line.empty() && line[0] == '#') return true;
  std::istringstream in(line);
  std::string z, a, inner, outer;
  if (!(in >> z)) return true;
  if (!(in >> a >> inner)) return false;
  in >> outer;
  int Z = 0, A = 0;
  if (!ParseWhole(z, Z) || !ParseWhole(a, A) || Z <= 0 || A <= 0) return false;
  // The file gives Z before A but the call takes A first: "92 238 5.2" sets A = 238, Z = 92, inner
  // 5.2 and outer -777.
  FissionBarrierSet(table, A, Z, BarrierOrAbsent(inner), outer.empty() ? kAbsentValue : BarrierOrAbsent(outer));
  return true;
}

}  // namespace

s_FB_user::s_FB_user(int A, int Z, double inner, double outer)
    : A_(A), Z_(Z), key_(MakeKey(A, Z)), inner_(inner), outer_(outer) {}

void s_FB_user::SetBarriers(double inner, double outer) {
  inner_ = inner;
  outer_ = outer;
}

s_FB_table::s_FB_table(const char* path) {
  if (path) ReadFissionBarrierTable(*this, path);
}

void s_FB_table::Clear() {
  entries_.clear();
  // The cursor points into entries_ and would dangle once they are gone.
  cursor_ = nullptr;
}

bool ReadFissionBarrierTable(s_FB_table& table, const std::string& path, std::string* bytes) {
  std::optional<std::string> text = ReadFileText(path);
  if (!text) return false;
  const TableLineNotes notes = ReadFissionBarrierText(table, *text);
  // A file that gave no entry is named as a table that cannot be read, not line by line.
  SayTableLineNotes(path, table.IsEmpty() ? TableLineNotes{} : notes);
  // Moved out last, because the parsing above reads the same string.
  if (bytes) *bytes = std::move(*text);
  return true;
}

TableLineNotes ReadFissionBarrierText(s_FB_table& table, const std::string& text) {
  return ReadTableLines(text, [&](const std::string& line) { return ReadLine(table, line); });
}

bool FissionBarrierFind(s_FB_table& table, int A, int Z) {
  const std::int64_t key = s_FB_user::MakeKey(A, Z);
  // Nulled first so that a failed search does not leave the result of an earlier one.
  table.cursor_ = nullptr;
  for (const s_FB_user& entry : table.entries_) {
    if (entry.GetKey() == key) {
      table.cursor_ = &entry;
      return true;
    }
  }
  return false;
}

void FissionBarrierSet(s_FB_table& table, int A, int Z, double inner, double outer) {
  const std::int64_t key = s_FB_user::MakeKey(A, Z);
  for (s_FB_user& entry : table.entries_) {
    if (entry.GetKey() == key) {
      // A repeated nucleus keeps its first place, and the cursor stays valid because no entry
      // moves.
      entry.SetBarriers(inner, outer);
      return;
    }
  }
  table.cursor_ = nullptr;  // appending may move the entries
  table.entries_.emplace_back(A, Z, inner, outer);
}

double FissionBarrierValue(const s_FB_user& entry, int selector) {
  double value;
  switch (selector) {
    case kInnerBarrier:
      value = entry.Inner();
      break;
    case kOuterBarrier:
      value = entry.Outer();
      break;
    case kLargerBarrier:
      // An absent barrier is negative, so a present one wins: max(5.2, -777) = 5.2. With both
      // absent the result stays -777.
      value = std::max(entry.Inner(), entry.Outer());
      break;
    default:
      return kAbsentValue;
  }
  return value < 0 ? kAbsentValue : value;
}

double FissionBarrierLookup(s_FB_table& table, int A, int Z, int selector) {
  if (table.IsEmpty()) return kEmptyBarrierTable;
  if (!FissionBarrierFind(table, A, Z)) return kNucleusNotInBarrierTable;
  return FissionBarrierValue(*table.Cursor(), selector);
}

s_FB_table* FissionBarrierTableOfModel(int model) {
  // Models 3 and 4 are swapped against the table order, so the index is not simply model - 3.
  switch (model) {
    case 3:
      return &gFissionBarrierTables[1];
    case 4:
      return &gFissionBarrierTables[0];
    case 5:
      return &gFissionBarrierTables[2];
    case 6:
      return &gFissionBarrierTables[3];
    default:
      return nullptr;
  }
}

std::optional<std::string> MissingFissionBarrierTable(int model) {
  const s_FB_table* table = FissionBarrierTableOfModel(model);
  if (!table || !table->IsEmpty()) return std::nullopt;
  // The pointer lies inside gFissionBarrierTables, so the difference is the index shared with the
  // file names: model 3 gives 1.
  return gFissionBarrierFiles[static_cast<std::size_t>(table - gFissionBarrierTables.data())];
}

namespace {

unsigned gBarrierTableChanges = 0;
// Each file as it was when its table was last read.
FollowedFiles<4> gBarrierFiles;

bool SameEntries(const s_FB_table& a, const s_FB_table& b) {
  // The form with both end iterators compares the lengths too. Order counts: the same nuclei
  // listed in another order are a change.
  return std::equal(a.Entries().begin(), a.Entries().end(), b.Entries().begin(), b.Entries().end(),
                    [](const s_FB_user& x, const s_FB_user& y) {
                      return x.GetKey() == y.GetKey() && x.Inner() == y.Inner() && x.Outer() == y.Outer();
                    });
}

// A table without a file name gives an empty path, which ReadBarrierFile treats as unreadable.
std::string BarrierFilePath(std::size_t table) {
  return gFissionBarrierFiles[table].empty() ? std::string()
                                             : JoinPath(JoinPath(gProgramDir, "bin"), gFissionBarrierFiles[table]);
}

// Reads the table from its file, marked first so that a write while it is
// read is followed next time; true when its entries changed.
bool ReadBarrierFile(std::size_t table) {
  const std::string path = BarrierFilePath(table);
  gBarrierFiles.marks[table] = MarkOfFile(path);
  s_FB_table read;
  std::string text;
  // A file that is missing or has no valid entry leaves `read` empty and still goes on to the
  // comparison, so a filled table is then emptied and counted as changed.
  const bool readable = !path.empty() && ReadFissionBarrierTable(read, path, &text) && !read.IsEmpty();
  gBarrierFiles.Read(table, readable);
  if (readable) gBarrierFiles.KeepText(table, std::move(text));  // the table held now has its entries
  if (SameEntries(read, gFissionBarrierTables[table])) return false;
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the barriers
  // The move also brings the null cursor of `read`, so no pointer into the old entries remains.
  gFissionBarrierTables[table] = std::move(read);
  ++gBarrierTableChanges;
  return true;
}

// The table of the barrier model in force is named when its file cannot be read.
void NameUnreadableBarrierFiles(std::vector<std::string>& names) {
  gBarrierFiles.NameUnreadable(
      [](std::size_t table) {
        // The mode is read at the time of the call; a model without a table gives null and matches
        // none.
        return FissionBarrierTableOfModel(gOptions->FissionBarrierMode) == &gFissionBarrierTables[table];
      },
      names);
}

const TableFileFollower kBarrierFiles(FollowFissionBarrierFiles, NameUnreadableBarrierFiles);

}  // namespace

void LoadFissionBarrierTables() {
  for (std::size_t i = 0; i < gFissionBarrierTables.size(); ++i) ReadBarrierFile(i);
}

bool FollowFissionBarrierFiles() { return gBarrierFiles.Follow(BarrierFilePath, ReadBarrierFile); }

// Counts replacements made by a follow as well as by a load; clearing the tables does not raise
// it.
unsigned FissionBarrierTableChanges() { return gBarrierTableChanges; }

void FreeFissionBarrierTables() {
  for (s_FB_table& table : gFissionBarrierTables) table.Clear();
  for (FileMark& mark : gBarrierFiles.marks) mark.text.reset();  // a follow reads them again
}

}  // namespace zefa
