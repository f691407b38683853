/*
 * Checks reading, validating, writing and adding nuclide records in a small carbon table. A lookup
 * makes a nucleus's record current, the reader turns its fields into dialog cells plus a unit
 * code, and the writer puts edited cells back. A leading asterisk in a field marks either no value
 * or, with a private unit, free text, so the same character has to be stripped on reading and
 * restored on writing.
 */
#include "tools/nucleardata/nuclide_record.h"

#include <gtest/gtest.h>

#include "foundation/half_lives.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"

namespace zefa {
namespace {

using testing::OpenedTable;
using testing::Records;

// Fields 2..22 of a carbon record with the half-life, its unit and error.
std::vector<std::string> CarbonFields(int A, const char* halfLife, const char* unit, const char* error) {
  // The list starts at field 2 because the key, field 1, is given separately in the table rows.
  // Fields not set below keep "*", meaning no value.
  std::vector<std::string> fields(kNuclideFieldCount - 1, "*");
  // Field numbers map to list positions by subtracting 2, so field 17 lands at index 15; a number
  // below 2 would fall outside the list.
  const auto set = [&fields](int field, std::string text) { fields[field - 2] = std::move(text); };
  set(kFieldA, std::to_string(A));
  set(kFieldSymbol, "C");
  set(kFieldZ, "6");
  set(kFieldMassExcess, " 3.1250");
  set(kFieldQBetaMinus, "0.156");
  set(kFieldHalfLife, halfLife);
  set(kFieldHalfLifeUnit, unit);
  set(kFieldHalfLifeError, error);
  set(kFieldMassExcessError, "0.0001");
  set(17, "0.00001");
  return fields;
}

class NuclideRecordTable : public ::testing::Test {
 protected:
  // Keys are 1000 Z + N, so 14C with six protons and eight neutrons is 6008. The rows are listed
  // in ascending key order.
  OpenedTable table_{gNuclideDatabase, kNuclideFieldCount, 7,
                     Records{{6006, CarbonFields(12, "98.93", "stable", "0.08")},
                             {6008, CarbonFields(14, "5.70", "ky", "0.03")},
                             {6010, CarbonFields(16, "*user note", "private", "*from a talk")},
                             {6011, CarbonFields(17, "193", "fortnights", "6")}}};
  DBF& dbf_ = table_.Dbf();

  NuclideRecordCells Cells(int N) {
    // The lookup moves the table to the record that the next line reads, so direct field reads
    // after Cells see the same nucleus. ASSERT_TRUE cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(FindInNuclideDatabase(Celement(6, N)));
    return ReadNuclideRecord(dbf_);
  }
};

TEST_F(NuclideRecordTable, ReadsCellsUnitsAndPrivateTexts) {
  struct Case {
    int N;
    int unit;
    const char* halfLife;
    const char* error;
  };
  // "ky" reads as unit 13. The private row loses the asterisk from both texts, and a unit name
  // that is not recognised gives the unknown code while its number is still shown.
  const Case cases[] = {{6, kUnitStable, "98.93", "0.08"},
                        {8, 13, "5.70", "0.03"},
                        {10, kUnitPrivate, "user note", "from a talk"},
                        {11, kUnitUnknown, "193", "6"}};
  for (const Case& c : cases) {
    const NuclideRecordCells cells = Cells(c.N);
    EXPECT_EQ(cells.unit, c.unit) << c.N;
    EXPECT_EQ(cells.texts.at(kHalfLifeCell), c.halfLife) << c.N;
    EXPECT_EQ(cells.texts.at(kHalfLifeErrorCell), c.error) << c.N;
  }
  const NuclideRecordCells carbon = Cells(6);
  // The field is stored with a leading blank, which the cell text drops.
  EXPECT_EQ(carbon.texts.at(16684), "3.1250");
  EXPECT_EQ(carbon.texts.at(16285), "0.0001");
  EXPECT_EQ(carbon.texts.at(16691), "*");
}

TEST(NuclideRecordChecks, HalfLifeCells) {
  struct Case {
    int unit;
    const char* value;
    const char* error;
    const char* complaint;  // null: accepted
    const char* caption;
  };
  const char* abundance = "Check abundance cell!";
  const char* halfLife = "Check half-life cell!";
  // Checks depend on the unit: a stable nuclide needs an abundance above 0 and up to 100, a timed
  // one accepts 0, and private or unknown units take any text. Malformed digits such as "9a" get
  // the format message, while "*" passes the format as no value and then fails the abundance
  // range.
  const Case cases[] = {
      {kUnitStable, "100", "*", nullptr, nullptr},
      {kUnitStable, "*", "", "Abundance must be a number above 0 and at most 100 %; \"*\" was typed.", abundance},
      {kUnitStable, "0", "", "Abundance must be a number above 0 and at most 100 %; \"0\" was typed.", abundance},
      {kUnitStable, "100.5", "", "Abundance must be a number above 0 and at most 100 %; \"100.5\" was typed.",
       abundance},
      {kUnitStable, "9a", "",
       "Abundance must be a number at least 0 in digits and a decimal point, without an exponent (\"*\": no "
       "value); \"9a\" was typed.",
       abundance},
      {8, "1e-7", "0.1",
       "T_1/2 must be a number at least 0 in digits and a decimal point, without an exponent (\"*\": no value); "
       "\"1e-7\" was typed.",
       halfLife},
      {8, "15", "0.1a",
       "dT_1/2 must be a number at least 0 in digits and a decimal point, without an exponent (\"*\": no value); "
       "\"0.1a\" was typed.",
       halfLife},
      {kUnitStable, "", "", "Abundance must be a number above 0 and at most 100 %; nothing was typed.", abundance},
      {8, "0", "", nullptr, nullptr},
      {kUnitPrivate, "any text", "", nullptr, nullptr},
      {kUnitUnknown, "x", "y", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<CellComplaint> complaint = CheckHalfLifeCells(c.unit, c.value, c.error);
    // Stops before the dereference below if the presence of a complaint is not as expected.
    ASSERT_EQ(complaint.has_value(), c.complaint != nullptr) << c.value << " " << c.error;
    if (!complaint) continue;
    EXPECT_EQ(complaint->message, c.complaint);
    EXPECT_EQ(complaint->caption, c.caption);
  }
}

TEST_F(NuclideRecordTable, WritesTheNucleusRecordOnlyAndKeepsTheOtherFields) {
  NuclideRecordCells cells = Cells(8);
  cells.texts[16684] = "3.0199";
  // The other error cell, 16284, still holds the old 0.0001 at this point, so reading 0.0002 there
  // afterwards shows that 16285 supplies the stored value.
  cells.texts[16285] = "0.0002";
  cells.texts[kHalfLifeCell] = "5.73";
  ASSERT_EQ(WriteNuclideRecord(Celement(6, 8), cells), kDbfOk);
  EXPECT_EQ(Cells(8).texts.at(16684), "3.0199");
  EXPECT_EQ(Cells(8).texts.at(kHalfLifeCell), "5.73");
  EXPECT_EQ(Cells(8).texts.at(16284), "0.0002");  // field 16, shown in both error cells
  // Compares the beginning of the field, because a stored field may be padded with blanks. Neither
  // this field nor field 17 was edited.
  EXPECT_EQ(d_getfld(dbf_, kFieldQBetaMinus).find("0.156"), 0u);
  EXPECT_EQ(d_getfld(dbf_, 17).find("0.00001"), 0u);

  // Unknown time: the half-life becomes "*", its error stays.
  cells.unit = kUnitUnknown;
  // The typed 9 is not stored; the record still gives 0.03 afterwards.
  cells.texts[kHalfLifeErrorCell] = "9";
  ASSERT_EQ(WriteNuclideRecord(Celement(6, 8), cells), kDbfOk);
  EXPECT_EQ(Cells(8).texts.at(kHalfLifeCell), "*");
  EXPECT_EQ(Cells(8).texts.at(kHalfLifeErrorCell), "0.03");
  cells.unit = kUnitPrivate;
  cells.texts[kHalfLifeCell] = "my own value";
  ASSERT_EQ(WriteNuclideRecord(Celement(6, 8), cells), kDbfOk);
  // The asterisk is put back in front of private text. The comparison stops after 12 characters
  // including it, so a field that cuts the last letter also passes.
  EXPECT_EQ(d_getfld(dbf_, kFieldHalfLife).rfind("*my own valu", 0), 0u);

  // No record: nothing is written anywhere.
  EXPECT_EQ(WriteNuclideRecord(Celement(6, 9), cells), kDbfBadRecord);
  EXPECT_EQ(WriteNuclideRecord(Celement(130, 9), cells), kDbfBadRecord);
  // Key 6009 would lie between 6008 and 6010, so reading neighbouring records shows that a missing
  // nucleus is not written into one of them.
  EXPECT_EQ(Cells(6).texts.at(16684), "3.1250");
  EXPECT_EQ(Cells(10).texts.at(16684), "3.1250");
}

TEST_F(NuclideRecordTable, AddsADefaultRecordInKeyOrder) {
  ASSERT_EQ(AddNuclideRecord(Celement(6, 7)), kDbfOk);
  EXPECT_EQ(dbf_.recordCount, 5);
  ASSERT_TRUE(FindInNuclideDatabase(Celement(6, 7)));
  // Key 6007 falls between 6006 and 6008, so the new record becomes the second and later ones move
  // down.
  EXPECT_EQ(dbf_.currentRecord, 2);
  EXPECT_EQ(d_getfld(dbf_, kFieldA).find("13"), 0u);
  EXPECT_EQ(d_getfld(dbf_, kFieldSymbol).find("C"), 0u);
  EXPECT_EQ(d_getfld(dbf_, kFieldHalfLife).find("0"), 0u);
  EXPECT_EQ(d_getfld(dbf_, kFieldHalfLifeUnit).find("ky"), 0u);
  // From the mass excess on, a new record holds no values except the half-life "0" with its unit
  // "ky".
  for (int field = kFieldMassExcess; field <= kNuclideFieldCount; ++field) {
    if (field == kFieldHalfLife || field == kFieldHalfLifeUnit) continue;
    EXPECT_EQ(d_getfld(dbf_, field).find('*'), 0u) << field;
  }
}

}  // namespace
}  // namespace zefa
