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

// The smallest power of two not below n (at least 1).
int PowerOfTwoAtLeast(int n) {
  int f = 1;
  while (f < n) f *= 2;
  return f;
}

}  // namespace

bool ReadDatabaseNumber(const DBF& table, int field, double& value) {
  const std::string text = d_getfld(table, field);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos || text[first] == '*') return false;
  if (std::string_view(text).substr(first, 7) == "Absent!") return false;
  const char* start = text.c_str() + first;
  char* end = nullptr;
  const double number = std::strtod(start, &end);
  if (end == start) return false;
  value = number;
  return true;
}

bool FindInNuclideDatabase(const Celement& nucleus) {
  if (nucleus.GetZ() >= kMaxDatabaseZ || !IsDatabaseOpen(gNuclideDatabase)) return false;
  DBF& table = *gNuclideDatabase;
  const double key = nucleus.GetZNCode();
  double current = 0;
  if (table.currentRecord < 1 || !ReadKey(table, current)) return false;
  if (current == key) return true;

  int direction = key < current ? -1 : 1;
  // The steps f, f/2, .. 1 reach every record up to 2f - 1 away.
  const int distance = direction < 0 ? table.currentRecord - 1 : table.recordCount - table.currentRecord;
  for (int f = PowerOfTwoAtLeast((distance + 2) / 2); f > 0; f /= 2) {
    int target = table.currentRecord + f * direction;
    if (target < 2) target = 1;
    if (target >= table.recordCount) target = table.recordCount;
    if (d_getrec(table, target) != 0 || !ReadKey(table, current)) return false;
    direction = key < current ? -1 : 1;
    if (current == key) return true;
  }
  return false;
}

double ReadNuclideDatabaseField(const Celement& nucleus, int property, double* error) {
  double ignored;
  if (!error) error = &ignored;
  *error = kAbsentValue;
  if (property < 0 || property >= kPropertyCount) return kAbsentValue;
  if (property == kPropertyHalfLife) return DatabaseHalfLife(nucleus, error);
  const PropertyFields& fields = kPropertyFields[property];
  if (fields.value == 0 || !FindInNuclideDatabase(nucleus)) return kAbsentValue;
  double value = 0;
  if (!ReadDatabaseNumber(*gNuclideDatabase, fields.value, value)) return kAbsentValue;
  if (fields.error != 0 && !ReadDatabaseNumber(*gNuclideDatabase, fields.error, *error)) *error = kAbsentValue;
  if (fields.perNucleon && nucleus.GetA() > 0) {
    value /= nucleus.GetA();
    if (*error != kAbsentValue) *error /= nucleus.GetA();
  }
  return value;
}

int FindIsomerRecords(const Celement& nucleus, int& levelIndex) {
  constexpr int kReadFailure = -7;
  if (!IsDatabaseOpen(gIsomerDatabase)) return -1;
  DBF& table = *gIsomerDatabase;
  const double low = nucleus.GetA() * 1000000.0 + nucleus.GetZ() * 10000.0 - 1;
  const double high = low + 10000;
  const int remembered = table.currentRecord;

  // The first record whose key is above low.
  int first = 1, last = table.recordCount + 1;
  while (first < last) {
    const int middle = (first + last) / 2;
    double key = 0;
    if (d_getrec(table, middle) != 0) return kReadFailure;
    ReadKey(table, key);
    if (key > low) last = middle;
    else first = middle + 1;
  }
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
    if (levelIndex == kAbsent && record == remembered) levelIndex = count;
  }
  if (levelIndex < 1 || levelIndex > count) levelIndex = 1;
  if (d_getrec(table, first + levelIndex - 1) != 0) return kReadFailure;
  return count;
}

}  // namespace zefa
