/*
 * Looks up nuclides and isomer levels in two sorted database tables and turns their text fields
 * into numbers. Nuclide lookups search by Z x 1000 + N and can read a record without changing the
 * table's current one, whereas FindInNuclideDatabase and FindIsomerRecords load the record they
 * find as the current one. Missing data is reported as kAbsentValue, a record number of 0, false
 * or a negative count, depending on the function.
 */
#include "foundation/nuclide_database.h"

#include <cstdlib>
#include <string_view>

#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/nucleus.h"
#include "settings/databases.h"

namespace zefa {

namespace {

constexpr int kMaxDatabaseZ = 130;

bool ReadKey(const DBF& table, double& key) { return ReadDatabaseNumber(table, kFieldKey, key); }

// Value field and error field (0: none) of each property; a divided property
// is divided by A.
struct PropertyFields {
  int value;
  int error;
  bool perNucleon;
};

// Indexed by property number, so the order of the rows matters. Rows 11 to 17 and 19 return as
// their value the error field of the row 11 places earlier: row 11 reads field 21, the error of
// row 0.
constexpr PropertyFields kPropertyFields[] = {
    {kFieldSn, 21, false},           {kFieldS2n, 18, false},          {kFieldSp, 22, false},
    {kFieldS2p, 19, false},          {kFieldQAlpha, 20, false},       {kFieldQBetaMinus, 17, false},
    {kFieldQBetaMinus, 17, false},   {kFieldHalfLife, 15, false},     {kFieldMassExcess, 16, false},
    {kFieldBindingEnergy, 16, false}, {kFieldBindingEnergy, 0, true}, {21, 0, false},
    {18, 0, false},                  {22, 0, false},                  {19, 0, false},
    {20, 0, false},                  {17, 0, false},                  {17, 0, false},
    {0, 0, false},                   {16, 0, false},                  {16, 0, true},
};
constexpr int kPropertyCount = sizeof(kPropertyFields) / sizeof(kPropertyFields[0]);

// The number a field text starts with, as ReadDatabaseNumber reads it.
bool ParseDatabaseNumber(std::string_view text, double& value) {
  // Blank, starred, "Absent!" and non-numeric texts fail and leave value untouched, which callers
  // rely on for their preset defaults.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos || text[first] == '*') return false;
  if (text.substr(first, 7) == "Absent!") return false;
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string rest(text.substr(first));
  char* end = nullptr;
  const double number = std::strtod(rest.c_str(), &end);
  if (end == rest.c_str()) return false;
  value = number;
  return true;
}

}  // namespace

bool ReadDatabaseNumber(const DBF& table, int field, double& value) {
  return ParseDatabaseNumber(d_getfld(table, field), value);
}

bool ReadRecordNumber(const DBF& table, std::string_view record, int field, double& value) {
  return ParseDatabaseNumber(table.table.FieldText(record, field), value);
}

int NuclideRecordNumber(const Celement& nucleus) {
  if (nucleus.GetZ() >= kMaxDatabaseZ || !IsDatabaseOpen(gNuclideDatabase)) return 0;
  const DbfTable& table = gNuclideDatabase->table;
  // The table must be sorted by this key for the halving to work; Z 28 with N 30 searches for
  // 28030.
  const double key = nucleus.GetZNCode();
  // The first record whose key is not below the nucleus's, in the order d_sorting keeps.
  int low = 1, high = table.RecordCount() + 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (table.FirstFieldKey(table.Record(middle)) < key)
      low = middle + 1;
    else
      high = middle;
  }
  // low is one past the last record when every key is smaller, so the count is tested before the
  // record is read.
  return low <= table.RecordCount() && table.FirstFieldKey(table.Record(low)) == key ? low : 0;
}

std::string NuclideRecordText(const Celement& nucleus) {
  const int number = NuclideRecordNumber(nucleus);
  return number > 0 ? gNuclideDatabase->table.Record(number) : std::string();
}

bool FindInNuclideDatabase(const Celement& nucleus) {
  if (nucleus.GetZ() >= kMaxDatabaseZ || !IsDatabaseOpen(gNuclideDatabase)) return false;
  DBF& table = *gNuclideDatabase;
  // A current record of the nucleus stays, with what a window put into its buffer.
  if (table.currentRecord >= 1 && table.table.FirstFieldKey(table.record) == nucleus.GetZNCode()) return true;
  const int number = NuclideRecordNumber(nucleus);
  return number > 0 && d_getrec(table, number) == 0;
}

double ReadNuclideDatabaseField(const Celement& nucleus, int property, double* error) {
  double ignored;
  // Lets the code below write the error without testing the pointer each time.
  if (!error) error = &ignored;
  *error = kAbsentValue;
  if (property < 0 || property >= kPropertyCount) return kAbsentValue;
  if (property == kPropertyHalfLife) return DatabaseHalfLife(nucleus, error);
  const PropertyFields& fields = kPropertyFields[property];
  if (fields.value == 0) return kAbsentValue;
  const std::string record = NuclideRecordText(nucleus);
  double value = 0;
  if (record.empty() || !ReadRecordNumber(*gNuclideDatabase, record, fields.value, value)) return kAbsentValue;
  // An unreadable error does not invalidate the value; only the error is reported absent.
  if (fields.error != 0 && !ReadRecordNumber(*gNuclideDatabase, record, fields.error, *error)) *error = kAbsentValue;
  if (fields.perNucleon && nucleus.GetA() > 0) {
    value /= nucleus.GetA();
    // The absent marker must not be divided, or callers could no longer recognise it.
    if (*error != kAbsentValue) *error /= nucleus.GetA();
  }
  return value;
}

int FindIsomerRecords(const Celement& nucleus, int& levelIndex) {
  constexpr int kReadFailure = -7;
  if (!IsDatabaseOpen(gIsomerDatabase)) return -1;
  DBF& table = *gIsomerDatabase;
  // Isomer keys hold A x 1000000 + Z x 10000 plus a level part below 10000. For A 178 and Z 72 low
  // is 178719999 and high 178729999, so whole keys above low and up to high belong to this
  // nucleus.
  const double low = nucleus.GetA() * 1000000.0 + nucleus.GetZ() * 10000.0 - 1;
  const double high = low + 10000;
  // Saved before the search, whose d_getrec calls move the current record.
  const int remembered = table.currentRecord;

  // The first record whose key is above low.
  int first = 1, last = table.recordCount + 1;
  while (first < last) {
    const int middle = (first + last) / 2;
    // A key that cannot be read counts as 0, which for a real nucleus sends the search on to later
    // records.
    double key = 0;
    if (d_getrec(table, middle) != 0) return kReadFailure;
    ReadKey(table, key);
    if (key > low) last = middle;
    else first = middle + 1;
  }
  // The search ends one past the last record when no key is above low.
  if (first > table.recordCount) return -1;
  double key = 0;
  if (d_getrec(table, first) != 0) return kReadFailure;
  ReadKey(table, key);
  if (key > high) return -1;

  int count = 0;
  for (int record = first; record <= table.recordCount; ++record) {
    if (d_getrec(table, record) != 0) return kReadFailure;
    ReadKey(table, key);
    if (key > high) break;
    ++count;
    // A levelIndex of kAbsent asks for the level that was current on entry, if it belongs to this
    // nucleus.
    if (levelIndex == kAbsent && record == remembered) levelIndex = count;
  }
  // An index outside 1..count falls back to the first level, and the caller's variable is changed
  // to match.
  if (levelIndex < 1 || levelIndex > count) levelIndex = 1;
  // The scan has run past the chosen level, so its record is loaded again and left current; with
  // first 40 and level 3 that is record 42.
  if (d_getrec(table, first + levelIndex - 1) != 0) return kReadFailure;
  return count;
}

}  // namespace zefa
