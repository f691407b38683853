/*
 * Stores values by nucleus in flat arrays, reads and writes them as text, and estimates what is
 * empty. A lookup in a table with an owner fills an empty cell through Store and Extrapolate and
 * keeps the result, so reading can change the table. Estimates get tag 0 and loaded cells tag 1,
 * which lets a save leave the estimates out. The range of A kept per element steers both
 * extrapolation and output. Filling on lookup is serialized by one lock shared by all tables;
 * loads and copies take no lock here, so callers must keep other threads away.
 */
#include "foundation/mass_table.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sstream>

#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"
#include "foundation/number_text.h"
#include "foundation/table_line_notes.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "numerics/extrapolation.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

constexpr int kCellCount = (kMassTableMaxZ + 1) * (kMassTableMaxN + 1);

struct PresetIsotope {
  int A;
  double value, error;
};

// Hydrogen isotopes put into every mass table read from a file, before its lines.
constexpr PresetIsotope kHydrogenPresets[] = {
    {1, 7.289, 1e-7},       {2, 13.1357, 1.5e-7},     {3, 14.9498, 2.21e-6}, {4, 24.6211, 0.1},
    {5, 32.8924, 0.089443}, {6, 41.8757, 0.25413},    {7, 47.9351, 0.35157},
};

// A line the reader takes for a table line: a positive key followed by more text.
bool ReadTableLine(const std::string& line, int& key, double& value, double& error) {
  const char* afterKey = ReadIntToken(key, line.c_str());
  if (!afterKey || key <= 0) return false;
  value = error = kAbsentValue;
  const char* afterValue = ReadDoubleToken(value, afterKey);
  if (afterValue) ReadDoubleToken(error, afterValue);
  return true;
}

bool IsDataLine(const std::string& line) {
  const char* first = SkipSeparators(line.c_str());
  return first && *first != '!';
}

}  // namespace

// tags_ has no elements when no tags are kept, so any access to it must test keepsTags_ first.
s_me_table::s_me_table(s_mass* owner, int index, bool keepsTags)
    : maxA_(kMassTableMaxZ + 1),
      minA_(kMassTableMaxZ + 1),
      keepsTags_(keepsTags),
      owner_(owner),
      index_(owner ? index : 0),
      values_(kCellCount),
      errors_(kCellCount),
      tags_(keepsTags ? kCellCount : 0),
      formulaOnly_(kMassTableMaxZ + 1) {
  Clear();
}

void s_me_table::Clear() {
  std::fill(maxA_.begin(), maxA_.end(), kAbsent);
  std::fill(minA_.begin(), minA_.end(), kAbsent);
  std::fill(values_.begin(), values_.end(), static_cast<float>(kAbsentValue));
  std::fill(errors_.begin(), errors_.end(), static_cast<float>(kAbsentValue));
  std::fill(tags_.begin(), tags_.end(), 0);
  std::fill(formulaOnly_.begin(), formulaOnly_.end(), 0);
  count_ = 0;
}

// Cell relies on this test having passed: A = 5, Z = 10 would give N = -5 and land among the cells
// of Z = 9.
bool s_me_table::IsCell(int A, int Z) {
  return A >= 1 && A <= kMassTableMaxA && Z >= 0 && Z <= kMassTableMaxZ && A - Z >= 0 &&
         A - Z <= kMassTableMaxN;
}

bool s_me_table::HasValue(int A, int Z) const {
  // A value of exactly -777 cannot be told from an empty cell.
  return IsCell(A, Z) && values_[Cell(A, Z)] != static_cast<float>(kAbsentValue);
}

double s_me_table::Value(int A, int Z) const {
  return IsCell(A, Z) ? static_cast<double>(values_[Cell(A, Z)]) : kAbsentValue;
}

void s_me_table::Widen(int A, int Z) {
  if (maxA_[Z] == kAbsent || A > maxA_[Z]) maxA_[Z] = A;
  if (minA_[Z] == kAbsent || A < minA_[Z]) minA_[Z] = A;
}

void s_me_table::Store(int A, int Z, double value, double error) {
  if (!IsCell(A, Z)) return;
  if (value == kAbsentValue) {
    value = Extrapolate(A, Z, &error);
    if (keepsTags_) tags_[Cell(A, Z)] = 0;
  } else {
    // One given value is enough for later estimates to lean on the known cells rather than on the
    // formula alone.
    formulaOnly_[Z] = 0;
  }
  SetEntry(A, Z, value, error);
}

void s_me_table::SetNucleus(const Celement& nucleus, double value, double error) {
  Store(nucleus.GetA(), nucleus.GetZ(), value, error);
}

void s_me_table::SetEntry(int A, int Z, double value, double error) {
  if (!IsCell(A, Z)) return;
  Widen(A, Z);
  // The value last: a lookup that finds it finds the error too.
  std::atomic_ref<float>(errors_[Cell(A, Z)]).store(static_cast<float>(error), std::memory_order_relaxed);
  std::atomic_ref<float>(values_[Cell(A, Z)]).store(static_cast<float>(value), std::memory_order_release);
}

void s_me_table::SetEntryTagged(int A, int Z, double value, double error, int tag) {
  Store(A, Z, value, error);
  if (keepsTags_ && IsCell(A, Z) && tag >= 0 && tag <= 127) tags_[Cell(A, Z)] = static_cast<short>(tag);
}

void s_me_table::LoadCell(int A, int Z, double value, double error) {
  if (!IsCell(A, Z)) return;
  SetEntry(A, Z, value, error);
  formulaOnly_[Z] = 0;
  if (keepsTags_) tags_[Cell(A, Z)] = 1;
  // This counts loads, not distinct cells: a key given twice counts twice.
  ++count_;
}

namespace {

// Lookups from several threads: a filled cell is read without waiting (its
// value is published last), filling an empty one is exclusive. The filling
// thread looks up further cells itself without locking.
std::mutex& MassCellLock() {
  static std::mutex lock;
  return lock;
}
// Depth of filling in this thread. A std::mutex must not be locked twice by one thread, so a
// nested lookup at depth 1 or more goes on without locking.
thread_local int tFillingMassCells = 0;

}  // namespace

double s_me_table::LookupAZ(int A, int Z, double* error) {
  double ignored;
  if (!error) error = &ignored;
  const int N = A - Z;
  if (Z == 0) {
    *error = 0;
    return N * kNeutronMassExcess;
  }
  // This return and the next leave *error as the caller set it; MassExcess sets -777 beforehand.
  if (gInitStage < 2) return A;
  if (N > kMassTableMaxN) return 0;
  if (!IsCell(A, Z)) {
    *error = kAbsentValue;
    return kAbsentValue;
  }
  const int cell = Cell(A, Z);
  const bool fills = extrapolate_ && owner_;
  const float value = std::atomic_ref<float>(values_[cell]).load(std::memory_order_acquire);
  if (value != static_cast<float>(kAbsentValue) || !fills) {
    *error = std::atomic_ref<float>(errors_[cell]).load(std::memory_order_relaxed);
    return value;
  }
  std::unique_lock<std::mutex> fill;
  if (tFillingMassCells == 0) fill = std::unique_lock(MassCellLock());
  ++tFillingMassCells;
  // Looked at again under the lock, because another thread may have filled the cell since the
  // first load.
  if (values_[cell] == static_cast<float>(kAbsentValue)) Store(A, Z, kAbsentValue, kAbsentValue);
  --tFillingMassCells;
  *error = errors_[cell];
  return values_[cell];
}

double s_me_table::Lookup(const Celement& nucleus, double* error) {
  return LookupAZ(nucleus.GetA(), nucleus.GetZ(), error);
}

// Method 1 in the code, 10002 for formula 2, makes MassExcess use the formula and not come back to
// a table. A table without an owner uses formula 2.
int s_me_table::FormulaCode() const {
  return s_mass::MakeCode(1, 0, owner_ ? owner_->GetMassFormula() : 2);
}

double s_me_table::FormulaExcess(int A, int Z) const { return MassExcess(A, Z, nullptr, FormulaCode()); }

double s_me_table::Extrapolate(int A, int Z, double* error) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  if (!IsCell(A, Z)) return kAbsentValue;
  if (owner_ && owner_->GetMassMethod() == 1) return MassExcess(A, Z, error, owner_->GetCode());
  // An element without any cell has nothing to extrapolate from; its cells
  // keep the formula, whichever is asked first, until a value is given.
  if (maxA_[Z] == kAbsent || formulaOnly_[Z]) {
    formulaOnly_[Z] = 1;
    return FormulaExcess(A, Z);
  }

  // The cells between the range and A are estimated first, one step at a time, each from those
  // before it. With maxA_ 40 and A = 43 the loop stores 41 and 42; each store widens the range,
  // which ends the loop.
  double chainError = kAbsentValue;
  while (A >= maxA_[Z] + 2) SetEntryTagged(maxA_[Z] + 1, Z, kAbsentValue, chainError, 0);
  while (A <= minA_[Z] - 2) SetEntryTagged(minA_[Z] - 1, Z, kAbsentValue, chainError, 0);

  // Up to three known cells of the element nearest to A (ties: the smaller A).
  int references[3];
  int chosen = 0;
  for (int pass = 0; pass < 3; ++pass) {
    int best = 0, bestDistance = 1000;
    for (int a = minA_[Z]; a <= maxA_[Z]; ++a) {
      if (!HasValue(a, Z) || std::find(references, references + chosen, a) != references + chosen) continue;
      const int distance = std::abs(a - A);
      if (distance < bestDistance) best = a, bestDistance = distance;
    }
    if (bestDistance == 1000) break;
    references[chosen++] = best;
  }

  double x[3], y[3], sigma[3];
  double weightSum = 0, weightedDeviation = 0, weightedSquares = 1e-8;
  int used = 0, given = 0;
  for (int k = 0; k < chosen; ++k) {
    const int a = references[k];
    const double table = values_[Cell(a, Z)];
    const double tableError = errors_[Cell(a, Z)];
    if (table == kAbsentValue) continue;
    // Weights 3, 2, 1 favour the nearest cell: deviations 1.0, 0.4 and 0.1 average to (3 + 0.8 +
    // 0.1) / 6 = 0.65.
    const double weight = 3 - k;
    x[used] = a;
    // What is extrapolated is how far the formula lies above the table; it is subtracted from the
    // formula at A below.
    y[used] = FormulaExcess(a, Z) - table;
    const bool errorKnown = tableError != kAbsentValue;
    // Known errors are held within 0.01..10; an unknown one counts as 1 in the line fit and adds
    // nothing to weightedSquares.
    sigma[used] = errorKnown ? std::clamp(std::abs(tableError), 0.01, 10.0) : 1;
    if (errorKnown) weightedSquares += sigma[used] * sigma[used] * weight;
    weightSum += weight;
    weightedDeviation += weight * y[used];
    if (GetTagAZ(a, Z) == 1) ++given;
    ++used;
  }
  if (weightSum <= 0) weightSum = 1;
  const double formula = FormulaExcess(A, Z);
  const double estimate1 = formula - weightedDeviation / weightSum;
  const double sigma1 = std::sqrt(weightedSquares / weightSum);

  double estimate2 = 0, sigma2 = 0;
  bool fitted = false;
  // A line needs two points; with fewer, or when the fit fails, the weighted mean stands alone.
  if (used >= 2) {
    Extrapolation line(used, x, y, sigma);
    if (line.Fit() == 1) {
      double lineError = 0;
      const double deviation = line.Evaluate(A, lineError);
      sigma2 = std::clamp(lineError, 0.001, 100.0);
      estimate2 = formula - deviation;
      fitted = true;
    }
  }
  const double n = std::max(used, 1);
  // p is the share of the weighted mean, 1 - p that of the line. Three given cells out of three
  // make p = 1/4, one given makes it 3/4, and without given cells or a fit the line gets nothing.
  const double p = fitted && given >= 1 ? (n - given + 1) / (n + 1) : 1;
  *error = std::sqrt(sigma2 * sigma2 * (1 - p) + sigma1 * sigma1 * p);
  return (1 - p) * estimate2 + p * estimate1;
}

// lowN and highN keep the range of the last element that already had cells, so a run of missing
// elements uses the same middle N. After a range of N = 157..171 the missing elements that follow
// get N = 164, each estimated from the one before it.
int s_me_table::FillMissingElements() {
  int filled = 0;
  int lowN = -1, highN = -1;
  for (int Z = 1; Z <= kMassTableMaxZ; ++Z) {
    if (maxA_[Z] != kAbsent) {
      lowN = minA_[Z] - Z;
      highN = maxA_[Z] - Z;
      continue;
    }
    // Before the first element with cells this is -1, which IsCell refuses, so those elements stay
    // empty.
    const int N = (lowN + highN) / 2;
    const int previous = std::max(Z - 1, 1);
    if (!IsCell(Z + N, Z) || !IsCell(previous + N, previous)) continue;
    if (!HasValue(previous + N, previous)) Store(previous + N, previous, kAbsentValue, kAbsentValue);
    const double table = values_[Cell(previous + N, previous)];
    const double tableError = errors_[Cell(previous + N, previous)];
    const double value = FormulaExcess(previous + N, previous) - table + FormulaExcess(Z + N, Z);
    SetEntryTagged(Z + N, Z, value, tableError, 0);
    ++filled;
  }
  return filled;
}

std::string s_me_table::Text(bool givenOnly) const {
  std::string text;
  for (int Z = 1; Z <= kMassTableMaxZ; ++Z) {
    if (maxA_[Z] == kAbsent) continue;
    for (int A = minA_[Z]; A <= maxA_[Z]; ++A) {
      if (!HasValue(A, Z)) continue;
      if (givenOnly && tags_[Cell(A, Z)] == 0) continue;
      // Z = 92, A = 238 has N = 146 and the key 92146.
      text += Format("%d %.6e", Z * 1000 + A - Z, static_cast<double>(values_[Cell(A, Z)]));
      const float error = errors_[Cell(A, Z)];
      if (error != static_cast<float>(kAbsentValue)) text += Format(" %.6e", static_cast<double>(error));
      text += '\n';
    }
  }
  return text;
}

int s_me_table::Write(const std::string& path) const { return WriteFileAtomically(path, Text(keepsTags_)) ? 1 : 0; }

bool s_me_table::WriteAll(const std::string& path) const { return WriteFileAtomically(path, Text(false)); }

void s_me_table::PresetHydrogen() {
  for (const PresetIsotope& h : kHydrogenPresets) {
    // SetEntry instead of LoadCell leaves count_ alone, so Count tells whether the file itself
    // gave cells.
    SetEntry(h.A, 1, h.value, h.error);
    if (keepsTags_) tags_[Cell(h.A, 1)] = 1;
  }
}

int s_me_table::ReadLines(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line[0] == '!') continue;
    int key = 0;
    double value = 0, error = 0;
    if (!ReadTableLine(line, key, value, error)) {
      // Reading has stopped; the rest is only searched for a data line. number is not advanced
      // here, so it still names the line where the table ended.
      while (std::getline(lines, line))
        if (IsDataLine(line)) return number;
      return 0;
    }
    const int Z = key / 1000, N = key % 1000;
    // Key 1002 is Z = 1, N = 2. Keys below 1000 give Z = 0 and are passed over without ending the
    // reading, as are lines whose value is -777.
    if (Z >= 1 && Z <= kMassTableMaxZ && N <= kMassTableMaxN && value != kAbsentValue) LoadCell(Z + N, Z, value, error);
  }
  return 0;
}

bool s_me_table::Read(const std::string& path, std::string* bytes) {
  std::optional<std::string> text = ReadFileText(path);
  if (!text) return false;
  Clear();
  if (owner_) PresetHydrogen();
  cutAtLine_ = ReadLines(*text);
  // A last line without its line end is named; read when it reads whole.
  TableLineNotes notes;
  notes.endlessLine = LastLineWithoutEnd(*text);
  notes.endlessLineRead = cutAtLine_ == 0;
  if (cutAtLine_ > 0)
    User().MessageBox(Format("%s\nThe table ends at line %d; the lines after it were not read.\n%s", path.c_str(),
                             cutAtLine_, notes.Text().c_str()),
                      "Error!", mb::kOk | mb::kIconWarning);
  else
    SayTableLineNotes(path, notes);
  if (bytes) *bytes = std::move(*text);
  return true;
}

// owner_ and the extrapolation switch stay this table's own, so cells that arrive empty are later
// filled under its own owner's formula.
void s_me_table::CopyFrom(const s_me_table& other) {
  maxA_ = other.maxA_;
  minA_ = other.minA_;
  formulaOnly_ = other.formulaOnly_;
  values_ = other.values_;
  errors_ = other.errors_;
  count_ = other.count_;
  if (!keepsTags_) return;
  if (other.keepsTags_) {
    tags_ = other.tags_;
    return;
  }
  for (int cell = 0; cell < kCellCount; ++cell)
    tags_[cell] = values_[cell] != static_cast<float>(kAbsentValue) ? 1 : 0;
}

int s_me_table::GetTagAZ(int A, int Z) const {
  if (!keepsTags_) return kAbsent;
  return IsCell(A, Z) ? tags_[Cell(A, Z)] : 0;
}

int s_me_table::GetTag(const Celement& nucleus) const { return GetTagAZ(nucleus.GetA(), nucleus.GetZ()); }

double FindMassExcess(s_me_table& table, const Celement& nucleus, double* error) {
  return table.Lookup(nucleus, error);
}

}  // namespace zefa
