#pragma once
// A table of mass excesses (or of half-lives, branching ratios: the same table
// type and file format) over Z = 0..200 and N = 0..500. A cell is addressed by
// (A, Z); values are kept in single precision, -777 marks an empty cell. A
// table that belongs to a mass model fills an empty cell on lookup by
// extrapolation from the known isotopes of the element.
//
// Text format, one cell per line: key Z*1000 + N, value and optional error,
// separated as the token readers separate. "!" starts a comment line. Reading
// stops at the first line whose key is missing, not a number or not positive,
// or that holds nothing after the key (a blank or a header line).

#include <string>
#include <vector>

namespace zefa {

class Celement;
class s_mass;

inline constexpr int kMassTableMaxZ = 200;
inline constexpr int kMassTableMaxN = 500;
inline constexpr int kMassTableMaxA = 700;

class s_me_table {
 public:
  // owner: the mass model the table belongs to, or null; index: its position there (0..2).
  s_me_table(s_mass* owner, int index, bool keepsTags);

  // Every cell empty, no ranges, no tags, count 0.
  void Clear();
  bool HasValue(int A, int Z) const;
  // The cell as stored: -777 when it is empty or outside the table.
  double Value(int A, int Z) const;

  // Stores a cell; the value -777 is replaced by an extrapolated one (tag 0).
  // Cells outside A 1..700, Z 0..200, N 0..500 are ignored.
  void Store(int A, int Z, double value, double error);
  void SetNucleus(const Celement& nucleus, double value, double error);
  // Stores the cell as given: no extrapolation, tag unchanged.
  void SetEntry(int A, int Z, double value, double error);
  // Store, then the tag when the table keeps tags and the tag is 0..127.
  void SetEntryTagged(int A, int Z, double value, double error, int tag);

  // The cell's value (error in *error when asked). Z = 0 gives the free-neutron
  // excess; before the tables are loaded (start-up stage below 2) the answer is
  // A itself; N above 500 gives 0; an empty cell is extrapolated by a table
  // with an owner and reads -777 otherwise.
  double LookupAZ(int A, int Z, double* error = nullptr);
  double Lookup(const Celement& nucleus, double* error = nullptr);
  // An estimate for the cell from the nearest known isotopes and the owner's
  // mass formula. The element's range is first extended to A cell by cell.
  double Extrapolate(int A, int Z, double* error = nullptr);
  // Gives every element without cells one estimated cell; returns their number.
  int FillMissingElements();

  // Writes the given cells (tag not 0) when the table keeps tags, else every
  // cell with a value: 1 written, 0 when the file cannot be written.
  int Write(const std::string& path) const;
  // Writes every cell with a value.
  bool WriteAll(const std::string& path) const;
  // False, the table unchanged, when the file cannot be read. Otherwise clears,
  // presets the hydrogen isotopes when the table is a mass model's (a table of
  // half-lives or branching ratios holds only its file's values) and reads the
  // lines: true; `text`, when given, takes the file's bytes then.
  bool Read(const std::string& path, std::string* text = nullptr);
  // The line (from 1) at which the last Read stopped while data lines
  // followed; 0 when it read to the end.
  int CutAtLine() const { return cutAtLine_; }

  // Ranges, values and errors; tags from the other table, or 1 for every cell
  // with a value when it keeps none.
  void CopyFrom(const s_me_table& other);

  // The cell's tag (1 given, 0 computed); -777 when the table keeps no tags.
  int GetTagAZ(int A, int Z) const;
  int GetTag(const Celement& nucleus) const;
  void SetStateByte(bool extrapolate) { extrapolate_ = extrapolate; }
  void ClearStateByte() { extrapolate_ = false; }

  // Cells loaded from the database or a file.
  int Count() const { return count_; }
  int MinA(int Z) const { return minA_[Z]; }
  int MaxA(int Z) const { return maxA_[Z]; }
  // Stores a cell read from the database or a file: tag 1, counted.
  void LoadCell(int A, int Z, double value, double error);

 private:
  static int Cell(int A, int Z) { return Z * (kMassTableMaxN + 1) + (A - Z); }
  static bool IsCell(int A, int Z);
  void Widen(int A, int Z);
  void PresetHydrogen();
  int ReadLines(const std::string& text);
  std::string Text(bool givenOnly) const;
  double FormulaExcess(int A, int Z) const;
  int FormulaCode() const;

  std::vector<int> maxA_;
  std::vector<int> minA_;
  bool keepsTags_;
  s_mass* owner_;
  int index_;
  std::vector<float> values_;
  std::vector<float> errors_;
  std::vector<short> tags_;
  // Per Z: the element's cells are formula values only (no value was given).
  std::vector<char> formulaOnly_;
  int count_ = 0;
  bool extrapolate_ = true;
  int cutAtLine_ = 0;
};

// s_me_table::Lookup of that table.
double FindMassExcess(s_me_table& table, const Celement& nucleus, double* error = nullptr);

}  // namespace zefa
