#pragma once
// Fission-barrier tables read from the installation's text files: the inner
// and outer barrier (MeV) of each listed nucleus.
//
// File format: one nucleus a line, "Z A inner [outer]" separated by blanks; a
// line starting with '#' is a comment. Z and A must be positive integers and
// the inner barrier must be present, else the line is skipped. A barrier that
// is absent, not numeric, not finite or not above 0 is stored as -777. A later line for
// the same nucleus replaces the values of the earlier one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/table_line_notes.h"

namespace zefa {

// Markers of FissionBarrierLookup besides -777 (value absent).
inline constexpr double kEmptyBarrierTable = -775;
inline constexpr double kNucleusNotInBarrierTable = -776;

// Which barrier a table lookup gives.
enum BarrierSelector : int { kInnerBarrier = 0, kOuterBarrier = 1, kLargerBarrier = 2 };

// One nucleus of a table.
class s_FB_user {
 public:
  s_FB_user(int A, int Z, double inner, double outer);

  std::int64_t GetKey() const { return key_; }
  int GetA() const { return A_; }
  int GetZ() const { return Z_; }
  double Inner() const { return inner_; }
  double Outer() const { return outer_; }
  void SetBarriers(double inner, double outer);

  // One key per (A, Z) pair, whatever their size.
  static std::int64_t MakeKey(int A, int Z) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(Z)) << 32 |
                                     static_cast<std::uint32_t>(A));
  }

 private:
  int A_;
  int Z_;
  std::int64_t key_;
  double inner_;
  double outer_;
};

// The entries of one file in file order.
class s_FB_table {
 public:
  s_FB_table() = default;
  // Reads the file when a path is given (a missing file leaves it empty).
  explicit s_FB_table(const char* path);

  bool IsEmpty() const { return entries_.empty(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  // The entry found by the last FissionBarrierFind, null when none.
  const s_FB_user* Cursor() const { return cursor_; }
  // The entries in the order of their first lines.
  const std::vector<s_FB_user>& Entries() const { return entries_; }
  void Clear();

 private:
  friend bool FissionBarrierFind(s_FB_table& table, int A, int Z);
  friend void FissionBarrierSet(s_FB_table& table, int A, int Z, double inner, double outer);

  std::vector<s_FB_user> entries_;
  const s_FB_user* cursor_ = nullptr;
};

// Adds the file's entries to the table; false (table unchanged) when the file
// cannot be opened. Lines it cannot read and a last line without its line end
// are named (SayTableLineNotes). `text`, when given, takes the file's bytes.
bool ReadFissionBarrierTable(s_FB_table& table, const std::string& path, std::string* text = nullptr);
// Adds the entries of file text (the reader's parsing); answers the lines it
// skipped and the last line without its line end.
TableLineNotes ReadFissionBarrierText(s_FB_table& table, const std::string& text);
// True and the cursor on the first entry of (A, Z); false and a null cursor otherwise.
bool FissionBarrierFind(s_FB_table& table, int A, int Z);
// Updates the entry of (A, Z) or appends one.
void FissionBarrierSet(s_FB_table& table, int A, int Z, double inner, double outer);
// The barrier by selector: -775 for an empty table, -776 for a nucleus not
// listed, -777 when the chosen value is absent or the selector unknown.
double FissionBarrierLookup(s_FB_table& table, int A, int Z, int selector);
double FissionBarrierValue(const s_FB_user& entry, int selector);

// The four tables of the barrier models 3 to 6, in the order of
// gFissionBarrierFiles: experimental (model 4), ETFSI (3), theoretical 2008
// (5) and 2015 (6).
inline std::array<s_FB_table, 4> gFissionBarrierTables;
// The table of barrier model 3..6; null for any other model.
s_FB_table* FissionBarrierTableOfModel(int model);
// The file name of the table of barrier model 3..6 when the table holds no
// entry (its file not installed or not readable); none for a model whose
// table is held or that reads none.
std::optional<std::string> MissingFissionBarrierTable(int model);
// Reads the four tables from the program folder's "bin" anew; a table whose
// entries differ from those held is replaced and counted a change.
void LoadFissionBarrierTables();
// The same for the tables whose files may have changed since they were read
// (FileMayDifferFromText: size, times, identity, presence, or a status change too
// close to the reading, when the contents decide, compared with the bytes the
// table was read from): true when a table's entries
// changed. Where every command begins, so that a table rewritten under its name
// is the one a new process reads (FollowTableFiles); the file of the barrier
// model in force is named then when it cannot be read.
bool FollowFissionBarrierFiles();
// The number of tables replaced by LoadFissionBarrierTables.
unsigned FissionBarrierTableChanges();
void FreeFissionBarrierTables();

}  // namespace zefa
