/*
 * Checks lookups of nuclides, isomers and half-lives against small tables that the tests fill
 * themselves. The lookups take a nucleus and no table, so a table reaches them through
 * gNuclideDatabase or gIsomerDatabase, the pointer its class hands to OpenedTable.
 * FindInNuclideDatabase and FindIsomerRecords move the current record of the table.
 * DatabaseHalfLife, ReadNuclideDatabaseField and NuclideRecordNumber must leave it and its buffer
 * alone, also when several threads call them. The last tests cover the choice of a half-life unit
 * and the run of isomer records of one nucleus.
 */
#include "foundation/nuclide_database.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/nucleus.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"

namespace zefa {
namespace {

using testing::OpenedTable;
using testing::Records;

// A nuclide table: one record per key, its fields from field 2 as given.
class NuclideTable : public OpenedTable {
 public:
  explicit NuclideTable(const Records& records) : OpenedTable(gNuclideDatabase, kNuclideFieldCount, 7, records) {}
  int Key() {
    // Reads from the current record, so a lookup or d_getrec must have placed the table first.
    double key = 0;
    ReadDatabaseNumber(Dbf(), kFieldKey, key);
    return static_cast<int>(key);
  }
};

// A key is Z * 1000 + N: 26030 gives Z 26 and N 30, so A is 56. The third argument repeats Z.
Celement Nucleus(int key) { return Celement(key / 1000, key % 1000, key / 1000, true); }

TEST(FindInNuclideDatabase, FindsEveryRecordFromTheFirstMiddleAndLastRecord) {
  for (int count = 1; count <= 40; ++count) {
    Records records;
    // Keys ascend with gaps between them: 1000, 2002, 3004 and so on.
    for (int i = 0; i < count; ++i) records.push_back({(i + 1) * 1000 + 2 * i, {}});
    NuclideTable table(records);
    // With 40 records the starts are 1, 20 and 40; with one record all three are 1.
    for (const int start : {1, (count + 1) / 2, count}) {
      for (const auto& [key, fields] : records) {
        // A successful search leaves the table on the record it found, so the start is set again
        // before each one.
        ASSERT_EQ(d_getrec(table.Dbf(), start), 0);
        ASSERT_TRUE(FindInNuclideDatabase(Nucleus(key))) << count << " records, start " << start << ", key " << key;
        EXPECT_EQ(table.Key(), key);
      }
      // Key 1 lies before the first record and the second value is the key that would come next
      // after the last. 1002 falls between 1000 and 2002, or just past the end when there is one
      // record.
      for (const int absent : {1, (count + 1) * 1000 + 2 * count, 1001 + 1}) {
        ASSERT_EQ(d_getrec(table.Dbf(), start), 0);
        EXPECT_FALSE(FindInNuclideDatabase(Nucleus(absent))) << count << " " << start << " " << absent;
      }
    }
  }
}

TEST(FindInNuclideDatabase, RefusesZOf130AndAClosedTable) {
  // The record exists under this key, so the refusal comes from Z and not from a failed search.
  NuclideTable table(Records{{130010, {}}});
  EXPECT_FALSE(FindInNuclideDatabase(Nucleus(130010)));
  // The pointer is cleared while the table object is still alive, so the lookup has to test the
  // pointer itself.
  gNuclideDatabase = nullptr;
  EXPECT_FALSE(FindInNuclideDatabase(Nucleus(130010)));
}

std::vector<std::string> EnergyFields(const char* excess, const char* binding, const char* sn, const char* snError) {
  // The key is field 1 and is given apart, so the list is one shorter than the field count and
  // entry k - 2 holds field k.
  std::vector<std::string> f(kNuclideFieldCount - 1, "*");
  f[kFieldA - 2] = "56";
  f[kFieldZ - 2] = "26";
  f[kFieldMassExcess - 2] = excess;
  f[kFieldBindingEnergy - 2] = binding;
  f[kFieldSn - 2] = sn;
  f[21 - 2] = snError;
  f[kFieldMassExcessError - 2] = "0.003";
  return f;
}

TEST(ReadNuclideDatabaseField, ReadsValuesErrorsAndAbsentMarks) {
  // Both records carry A 56 from EnergyFields, and the binding energy per nucleon is asked of the
  // first one.
  NuclideTable table(Records{{26030, EnergyFields("-60.6", "492.2", "Absent!", "0.1")}, {26031, EnergyFields("*", "100", "7.6", "*")}});
  double error = 0;
  EXPECT_DOUBLE_EQ(ReadNuclideDatabaseField(Nucleus(26030), kPropertyMassExcess, &error), -60.6);
  EXPECT_DOUBLE_EQ(error, 0.003);
  // The table holds the whole binding energy, and the property divides it by A: 492.2 / 56 is
  // about 8.79. It has no error, so the 0.003 left by the previous call must be overwritten with
  // the absent mark.
  EXPECT_DOUBLE_EQ(ReadNuclideDatabaseField(Nucleus(26030), kPropertyBindingPerNucleon, &error), 492.2 / 56);
  EXPECT_EQ(error, kAbsentValue);
  // A text that is no number reads as absent, even with a number in its error field.
  EXPECT_EQ(ReadNuclideDatabaseField(Nucleus(26030), kPropertySn, &error), kAbsentValue);
  EXPECT_EQ(ReadNuclideDatabaseField(Nucleus(26031), kPropertyMassExcess), kAbsentValue);
  EXPECT_DOUBLE_EQ(ReadNuclideDatabaseField(Nucleus(26031), kPropertySn, &error), 7.6);
  EXPECT_EQ(error, kAbsentValue);
  // A plain field number gives the error column as the value itself: 19 returns the 0.003 stored
  // under kFieldMassExcessError.
  EXPECT_DOUBLE_EQ(ReadNuclideDatabaseField(Nucleus(26031), 19), 0.003);
  EXPECT_EQ(ReadNuclideDatabaseField(Nucleus(26031), 21), kAbsentValue);
  // No record has this key, and the result is the same mark as for an empty field.
  EXPECT_EQ(ReadNuclideDatabaseField(Nucleus(26032), kPropertySn), kAbsentValue);
}

std::vector<std::string> HalfLifeFields(const char* value, const char* unit, const char* error) {
  std::vector<std::string> f(kNuclideFieldCount - 1, "*");
  f[kFieldHalfLife - 2] = value;
  // The unit stands in the field right after the value, hence - 1 where the value has - 2.
  f[kFieldHalfLife - 1] = unit;
  f[kFieldHalfLifeError - 2] = error;
  return f;
}

TEST(DatabaseHalfLife, ConvertsUnitsAndMarks) {
  // Blanks inside a unit do not count, but "min" is unknown and makes the whole half-life absent.
  // "stable" gives kStableHalfLife whatever the value, and a positive value is kept as the limit.
  // Zero counts as no half-life. For "private" the text after the '*' is handed back.
  const struct {
    const char* value;
    const char* unit;
    double seconds;
    double stableLimit;
    bool privateUnit;
  } cases[] = {
      {"2.5", "ms", 0.0025, kAbsentValue, false},  {"2.5", " m s", 0.0025, kAbsentValue, false},
      {"2.5", "min", kAbsentValue, kAbsentValue, false}, {"5.70", "ky", 5700 * kSecondsPerYear, kAbsentValue, false},
      {"1e25", "stable", kStableHalfLife, 1e25, false}, {"-5", "stable", kStableHalfLife, kAbsentValue, false},
      {"*", "stable", kStableHalfLife, kAbsentValue, false}, {"0", "sec", kAbsentValue, kAbsentValue, false},
      {"3", "unbound", kAbsentValue, kAbsentValue, false}, {"*user", "private", kAbsentValue, kAbsentValue, true},
  };
  Records records;
  int key = 1000;
  // The keys run from 1000 to 1009, already in ascending order, one for each case.
  for (const auto& c : cases) records.push_back({key++, HalfLifeFields(c.value, c.unit, "0.5")});
  NuclideTable table(records);
  key = 1000;
  for (const auto& c : cases) {
    std::string text;
    const double seconds = DatabaseHalfLife(Nucleus(key++), nullptr, &text);
    EXPECT_NEAR(seconds, c.seconds, std::abs(c.seconds) * 1e-12) << c.value << " " << c.unit;
    // The note is global and describes the latest lookup: the limit 1e25 of one case must be gone
    // in the next, which expects none.
    EXPECT_EQ(gHalfLifeNote.StableLimit, c.stableLimit) << c.value << " " << c.unit;
    EXPECT_EQ(gHalfLifeNote.PrivateUnit, c.privateUnit) << c.value << " " << c.unit;
    if (c.privateUnit) {
      EXPECT_EQ(text, "user");
    }
  }
  double error = 0;
  // The error is converted with the unit of the value: 0.5 ms becomes 0.0005 s.
  DatabaseHalfLife(Nucleus(1000), &error);
  EXPECT_DOUBLE_EQ(error, 0.0005);
}

// Equal keys: the lookups take the first record of the key; a window stepped
// onto a later one, or onto a record out of order, keeps it and its edit.
TEST(NuclideRecordNumber, TakesTheFirstOfEqualKeysAndLeavesAWindowOnItsRecord) {
  // Records 2 to 4 share key 2000 and differ in half-life, so the value read tells which one was
  // taken. Record 6 has key 1500 but stands after 3000.
  NuclideTable table(Records{{1000, HalfLifeFields("1", "ms", "0")},
                             {2000, HalfLifeFields("2", "ms", "0")},
                             {2000, HalfLifeFields("3", "ms", "0")},
                             {2000, HalfLifeFields("4", "ms", "0")},
                             {3000, HalfLifeFields("5", "ms", "0")},
                             {1500, HalfLifeFields("6", "ms", "0")}});
  EXPECT_EQ(NuclideRecordNumber(Nucleus(2000)), 2);
  EXPECT_DOUBLE_EQ(DatabaseHalfLife(Nucleus(2000)), 0.002);
  for (const int record : {4, 6}) {
    ASSERT_EQ(d_getrec(table.Dbf(), record), 0);
    // The 99 marks the buffer: a lookup that read the record again would bring back the stored
    // half-life.
    ASSERT_EQ(d_putfld(table.Dbf(), kFieldHalfLife, "99"), 0);
    const std::string buffer = table.Dbf().record;
    EXPECT_TRUE(FindInNuclideDatabase(Nucleus(table.Key()))) << record;
    EXPECT_EQ(table.Dbf().currentRecord, record);
    EXPECT_EQ(table.Dbf().record, buffer);
  }
  // The table now stands on record 6, whose key differs, so the search really runs and ends on the
  // first record of 2000.
  ASSERT_TRUE(FindInNuclideDatabase(Nucleus(2000)));
  EXPECT_EQ(table.Dbf().currentRecord, 2);
}

// The calculations look up half-lives and properties on the workers of a
// parallel run while a window keeps its record: a lookup neither moves the
// current record nor touches its buffer, and lookups on several threads give
// what one thread gives.
class NuclideLookups : public ::testing::Test {
 protected:
  static constexpr int kNuclei = 64;
  // Eight values of N for each Z from 10 to 17, in ascending order: i = 40 gives 15012.
  static int KeyOf(int i) { return (i / 8 + 10) * 1000 + i % 8 + 12; }
  static Records TableRecords() {
    Records records;
    for (int i = 0; i < kNuclei; ++i) {
      // The values name their record: nucleus i has a half-life of i + 1 ms and a mass excess
      // error of i + 100, so i = 40 must read 0.041 s.
      std::vector<std::string> fields = HalfLifeFields(std::to_string(i + 1).c_str(), "ms", "0.5");
      fields[kFieldMassExcessError - 2] = std::to_string(i + 100);
      records.push_back({KeyOf(i), fields});
    }
    return records;
  }
  NuclideTable table_{TableRecords()};
};

TEST_F(NuclideLookups, LeaveTheCurrentRecordAndItsBuffer) {
  ASSERT_EQ(d_getrec(table_.Dbf(), 5), 0);
  ASSERT_EQ(d_putfld(table_.Dbf(), kFieldHalfLife, "99"), 0);
  const std::string buffer = table_.Dbf().record;
  EXPECT_DOUBLE_EQ(DatabaseHalfLife(Nucleus(KeyOf(40))), 0.041);
  EXPECT_DOUBLE_EQ(ReadNuclideDatabaseField(Nucleus(KeyOf(50)), kPropertyHalfLife), 0.051);
  EXPECT_DOUBLE_EQ(ReadNuclideDatabaseField(Nucleus(KeyOf(60)), 19), 160);
  EXPECT_EQ(NuclideRecordNumber(Nucleus(KeyOf(30))), 31);
  // Z 13 with N 118 is not in the table. Record numbers start at 1, so 0 can mean not found.
  EXPECT_EQ(NuclideRecordNumber(Nucleus(KeyOf(30) + 100)), 0);
  EXPECT_EQ(table_.Dbf().currentRecord, 5);
  EXPECT_EQ(table_.Dbf().record, buffer);
  // The window finding its own record keeps its edit.
  ASSERT_TRUE(FindInNuclideDatabase(Nucleus(KeyOf(4))));
  EXPECT_EQ(table_.Dbf().record, buffer);
}

TEST_F(NuclideLookups, OnSeveralThreadsGiveTheOneThreadValues) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  // One counter per thread, so the threads share no variable that they write here.
  std::vector<int> wrong(kThreads, 0);
  {
    // The threads join when this vector leaves the inner block, before the counters are compared.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t, &wrong] {
        for (int round = 0; round < kRounds; ++round)
          for (int i = t; i < kNuclei; i += kThreads)
            if (DatabaseHalfLife(Nucleus(KeyOf(i))) != (i + 1) * 0.001) ++wrong[t];
      });
  }
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

TEST(HalfLifeInUnits, ChoosesTheLargestUnitNotAboveTheValue) {
  // A value equal to a unit takes that unit, as 1e-21 gives 1 zs. Outside the range of units the
  // value becomes a mark: -776 below it and -777 above it, where the text is "stable".
  const struct {
    double seconds;
    const char* unit;
    double value;
  } cases[] = {
      {90, "m", 1.5},      {5e-22, "ys", -776}, {1e21, "stable", -777},
      {1e-21, "zs", 1},    {31556926, "y", 1},  {0.5, "ms", 500},
  };
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_STREQ(HalfLifeInUnits(c.seconds, value), c.unit) << c.seconds;
    EXPECT_NEAR(value, c.value, 1e-9) << c.seconds;
  }
}

TEST(FindHalfLifeUnit, ComparesWithoutBlanks) {
  EXPECT_EQ(FindHalfLifeUnit(" s e c "), 8);
  EXPECT_EQ(FindHalfLifeUnit("Py"), 17);
  // The unit count, one past the last index, means that no unit matched.
  EXPECT_EQ(FindHalfLifeUnit("min"), kHalfLifeUnitCount);
}

// An isomer table of keys A*1000000 + Z*10000 + E.
class IsomerTable : public OpenedTable {
 public:
  explicit IsomerTable(const std::vector<int>& keys)
      : OpenedTable(gIsomerDatabase, kIsomerFieldCount, 10, [&keys] {
          Records records;
          for (int key : keys) records.push_back({key, {}});
          return records;
        }()) {}
};

TEST(FindIsomerRecords, FindsTheRunOfANucleus) {
  // 178720500 is A 178, Z 72 and E 500. Records 2 to 4 are the run of hafnium, with another
  // nucleus on either side.
  IsomerTable table({178710100, 178720500, 178721100, 178722400, 180730075, 208820000});
  const Celement hafnium(72, 106, 72, true), lead(82, 126, 82, true), gold(79, 99, 79, true);
  // Level 2 of a run that starts at record 2 is record 3.
  int level = 2;
  EXPECT_EQ(FindIsomerRecords(hafnium, level), 3);
  EXPECT_EQ(table.Dbf().currentRecord, 3);
  // A level beyond the three of the run is set back to 1, and the table goes to the first record
  // of the run.
  level = 7;
  EXPECT_EQ(FindIsomerRecords(hafnium, level), 3);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(table.Dbf().currentRecord, 2);
  ASSERT_EQ(d_getrec(table.Dbf(), 4), 0);
  // With no level given, it is taken from the current record: record 4 is the third of the run.
  level = kAbsent;
  EXPECT_EQ(FindIsomerRecords(hafnium, level), 3);
  EXPECT_EQ(level, 3);
  level = 1;
  EXPECT_EQ(FindIsomerRecords(lead, level), 1);
  EXPECT_EQ(FindIsomerRecords(gold, level), -1);
}

}  // namespace
}  // namespace zefa
