/*
 * Turns a table of even-even nuclei into a mass-excess file in three steps: the rows are parsed
 * into three tables sharing the key (A, Z), the odd nuclei are interpolated into those same
 * tables, and the binding energies are converted to mass excesses and written. Interpolation needs
 * the complete input, since each new cell rests on neighbours on both sides. Rejected values are
 * counted along the way, and an unreadable input ends the conversion before any output is written.
 */
#include "tools/spectra/hfb_mass_table.h"

#include <optional>
#include <sstream>

#include "foundation/constants.h"
#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"

namespace zefa {

namespace {

constexpr std::size_t kHfbLinePiece = 999;
constexpr double kNeutronExcessMeV = 8.0713171;
constexpr double kHydrogenExcessMeV = 7.2889705;

struct HfbRow {
  int Z = kAbsent, N = kAbsent;
  double binding = kAbsentValue, protonGap = kAbsentValue, neutronGap = kAbsentValue;
  // A row that fails this test is passed over silently: it adds to the total but not to the
  // refused rows. The last column stands for the row being filled in, as it must differ from its
  // absent default.
  bool IsData() const {
    return Z >= 1 && Z <= kMassTableMaxZ && N >= 0 && N <= kMassTableMaxN && neutronGap != kAbsentValue;
  }
};

HfbRow ParseRow(const std::string& line) {
  HfbRow row;
  const char* p = ReadIntToken(row.Z, line.c_str());
  p = ReadIntToken(row.N, p);
  p = ReadDoubleToken(row.binding, p);
  p = ReadDoubleToken(row.protonGap, p);
  ReadDoubleToken(row.neutronGap, p);
  return row;
}

bool Present(const s_me_table& table, int A, int Z) { return table.HasValue(A, Z); }

// A odd cell between two even-even neighbours a and b, their binding energies
// averaged plus the mean gap; the gap of the odd cell is that mean.
bool FormBetween(HfbTables& t, s_me_table& gaps, int aA, int aZ, int bA, int bZ, int A, int Z) {
  // Both neighbours need a binding energy and a gap; otherwise nothing is written, and later
  // passes find the cell empty.
  if (!Present(t.binding, aA, aZ) || !Present(t.binding, bA, bZ) || !Present(gaps, aA, aZ) || !Present(gaps, bA, bZ))
    return false;
  // With bindings -100 and -110 and gaps 1.0 and 1.4, the gap is 1.2 and the new binding -105 +
  // 1.2 = -103.8, less bound than the plain mean.
  const double gap = (gaps.Value(aA, aZ) + gaps.Value(bA, bZ)) / 2;
  t.binding.SetEntry(A, Z, (t.binding.Value(aA, aZ) + t.binding.Value(bA, bZ)) / 2 + gap, 0);
  gaps.SetEntry(A, Z, gap, 0);
  return true;
}

// Walks A over the isotopes of every even Z in steps of 2 (the top re-read at each step).
template <class Step>
void WalkEvenElements(const s_me_table& binding, Step step) {
  // Stopping at kMassTableMaxZ - 2 keeps the Z + 2 neighbour used by the steps inside the table. A
  // keeps the parity of MinA(Z), so the walk meets the even-even nuclei only if that lowest A is
  // even.
  for (int Z = 2; Z <= kMassTableMaxZ - 2; Z += 2) {
    if (binding.MaxA(Z) == kAbsent) continue;
    for (int A = binding.MinA(Z); A <= binding.MaxA(Z); A += 2) step(A, Z);
  }
}

}  // namespace

int ReadHfbMassTable(const std::string& path, HfbTableCounts& counts, HfbTables* store) {
  const std::optional<std::string> text = ReadFileText(path, kMassTableFileLimit);
  if (!text) return -1;
  counts = HfbTableCounts{0, 0, 0, 0};
  std::istringstream lines(*text);
  std::string whole;
  while (std::getline(lines, whole)) {
    if (!whole.empty() && whole.back() == '\r') whole.pop_back();
    // An overlong line is handled as several lines of up to 999 characters, each parsed and
    // counted on its own: 2500 characters add 3 to the total. The at == 0 case lets an empty line
    // through once, so that it is counted too.
    for (std::size_t at = 0; at == 0 || at < whole.size(); at += kHfbLinePiece) {
      const std::string line = whole.substr(at, kHfbLinePiece);
      ++counts.total;
      if (!line.empty() && (line.front() == '!' || line.front() == ';')) {
        ++counts.comments;
        continue;
      }
      const HfbRow row = ParseRow(line);
      if (!row.IsData()) continue;
      // Counted before the refusal check, so the returned number includes refused rows.
      ++counts.dataRows;
      if (!IsBindingEnergy(row.binding, row.Z + row.N) || !IsFiniteValue(row.protonGap) ||
          !IsFiniteValue(row.neutronGap)) {
        ++counts.refused;
        continue;
      }
      // Tested only after the checks, so a call that merely counts reports the same numbers as one
      // that stores.
      if (store == nullptr) continue;
      const int A = row.Z + row.N;
      store->binding.SetEntry(A, row.Z, row.binding, 0);
      store->protonGap.SetEntry(A, row.Z, row.protonGap, 0);
      store->neutronGap.SetEntry(A, row.Z, row.neutronGap, 0);
    }
  }
  return counts.dataRows;
}

// The order of the passes matters. From (100, 50) and its neighbours, the first forms (101, 50)
// and, one element pair up, (103, 52); the second forms (101, 51); the third takes the two cells
// of the first to form (102, 51).
void FillOddNuclei(HfbTables& t) {
  // Odd N between the isotopes A and A + 2; the proton gap is averaged when both have one.
  WalkEvenElements(t.binding, [&t](int A, int Z) {
    if (!FormBetween(t, t.neutronGap, A, Z, A + 2, Z, A + 1, Z)) return;
    // The odd-odd pass looks up proton gaps in these odd-N cells and forms nothing where they are
    // missing.
    if (Present(t.protonGap, A, Z) && Present(t.protonGap, A + 2, Z))
      t.protonGap.SetEntry(A + 1, Z, (t.protonGap.Value(A, Z) + t.protonGap.Value(A + 2, Z)) / 2, 0);
  });
  // Odd Z between the isotones (A, Z) and (A + 2, Z + 2).
  WalkEvenElements(t.binding, [&t](int A, int Z) { FormBetween(t, t.protonGap, A, Z, A + 2, Z + 2, A + 1, Z + 1); });
  // Odd-odd between the odd-N cells (A + 1, Z) and (A + 3, Z + 2).
  WalkEvenElements(t.binding, [&t](int A, int Z) { FormBetween(t, t.protonGap, A + 1, Z, A + 3, Z + 2, A + 2, Z + 1); });
}

s_me_table MassExcessesFromBinding(const s_me_table& binding, int& skipped) {
  s_me_table excesses(nullptr, 0, false);
  excesses.SetStateByte(false);
  skipped = 0;
  for (int Z = 2; Z < kMassTableMaxZ; ++Z) {
    if (binding.MaxA(Z) == kAbsent) continue;
    for (int A = binding.MinA(Z); A <= binding.MaxA(Z); ++A) {
      if (!binding.HasValue(A, Z)) continue;
      const double energy = binding.Value(A, Z);
      // Interpolated energies can get here although refused rows were never stored: a mean of -0.5
      // plus a gap of 1 gives 0.5.
      if (energy >= 0) {
        ++skipped;
        continue;
      }
      // Adds the excesses of the A - Z neutrons and Z hydrogen atoms to the negative binding
      // energy: for A = 4, Z = 2 and -28.3 MeV, -28.3 + 16.143 + 14.578 gives about 2.42 MeV.
      excesses.SetEntry(A, Z, energy + (A - Z) * kNeutronExcessMeV + Z * kHydrogenExcessMeV, kAbsentValue);
    }
  }
  return excesses;
}

std::string ZmeFileFor(const std::string& input) {
  std::string output = input;
  RemoveExtension(output);
  return output + ".zme";
}

HfbConversion ConvertHfbMassTable(const std::string& input, const std::string& output) {
  HfbConversion result;
  HfbTables tables;
  for (s_me_table* table : {&tables.binding, &tables.protonGap, &tables.neutronGap}) table->SetStateByte(false);
  HfbTableCounts counts;
  result.read = ReadHfbMassTable(input, counts, &tables) >= 0;
  if (!result.read) return result;
  FillOddNuclei(tables);
  int derived = 0;
  result.written = MassExcessesFromBinding(tables.binding, derived).WriteAll(output);
  // The two counts never overlap, since a refused row does not enter the tables that the second
  // count is taken from.
  result.skipped = counts.refused + derived;
  return result;
}

}  // namespace zefa
