/*
 * Checks the isomer record editor: the mapping from dialog rows to database fields, the record
 * key, and adding and rewriting records in a small table. The table is kept sorted by key, and the
 * key contains the gamma energy, so adding a record or changing its energy can alter record
 * numbers. The functions work on the table's current record, which is why the tests select one
 * before reading or saving.
 */
#include "tools/nucleardata/isomer_record.h"

#include <gtest/gtest.h>

#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"

namespace zefa {
namespace {

using testing::IsomerFields;
using testing::OpenedTable;
using testing::Records;

TEST(IsomerRows, FieldsFollowTheRowsAndKeysTruncateTheEnergy) {
  const int values[kIsomerRowCount] = {4, 6, 8, 10, 12, 13, 15, 16, 18, 20, 21};
  // A zero marks a row without an error field. The fields otherwise run in pairs: 4 and 5 for the
  // first row, 6 and 7 for the second.
  const int errors[kIsomerRowCount] = {5, 7, 9, 11, 0, 14, 0, 17, 19, 0, 0};
  for (int row = 0; row < kIsomerRowCount; ++row) {
    EXPECT_EQ(IsomerValueField(row), values[row]) << row;
    EXPECT_EQ(IsomerErrorField(row), errors[row]) << row;
  }
  EXPECT_EQ(IsomerValueField(kIsomerRowCount - 1), kIsomerFieldCount);
  // The key is A, two digits of Z and four digits of whole energy: 178, 72 and 1234, with the .9
  // cut off and not rounded up.
  EXPECT_EQ(IsomerKey(178, 72, 1234.9), 178721234u);
  EXPECT_EQ(AbsentIsomerIndex(Celement(82, 127)), "20982****");
}

class IsomerTable : public ::testing::Test {
 protected:
  // 178Hf with two lines, 180Hf with one.
  OpenedTable table_{gIsomerDatabase, kIsomerFieldCount, 10,
                     Records{{178720088, IsomerFields("88.9", "1", "4e9", "60")},
                             {178720213, IsomerFields("213.4", "1", "4e9", "80")},
                             {180720057, IsomerFields("57.5", "1", "5.5", "50")}}};
  DBF& dbf_ = table_.Dbf();
  Celement hafnium178_{72, 106};

  // The key of the current record without the blanks of its numeric field.
  std::string Key() {
    // The numeric field is padded with leading blanks. A field of nothing but blanks would make
    // substr throw.
    const std::string key = d_getfld(dbf_, kIsomerFieldKey);
    return key.substr(key.find_first_not_of(' '));
  }
};

TEST_F(IsomerTable, AddWritesTheDefaultsAndSorts) {
  ASSERT_EQ(AddIsomerRecord(dbf_, hafnium178_), kDbfOk);
  EXPECT_EQ(dbf_.recordCount, 4);
  EXPECT_EQ(dbf_.currentRecord, 1);  // key 178720050 sorts first
  EXPECT_EQ(Key(), "178720050");
  const std::map<int, std::string> cells = ReadIsomerRecord(dbf_);
  const char* expected[][2] = {{"50", "AP"}, {"10", "AP"}, {"1", "AP"}, {"50", "AP"}, {"", ""}, {"100", "AP"},
                               {"", ""},     {"", ""},     {"", ""},    {"ZEFA", ""}, {"", ""}};
  for (int row = 0; row < kIsomerRowCount; ++row) {
    EXPECT_EQ(cells.at(IsomerValueCell(row)), expected[row][0]) << row;
    // Rows without an error have no error cell to look up, so their second expected text is not
    // compared.
    if (kIsomerRows[row].hasError) {
      EXPECT_EQ(cells.at(IsomerErrorCell(row)), expected[row][1]) << row;
    }
  }
}

TEST_F(IsomerTable, SaveWithANewEnergyMovesTheRecord) {
  ASSERT_EQ(d_getrec(dbf_, 1), kDbfOk);
  std::map<int, std::string> cells = ReadIsomerRecord(dbf_);
  // Raising the energy from 88.9 to 1234.9 turns key 178720088 into 178721234. That sorts after
  // 178720213, so the saved record moves from first to second place and stays current.
  cells[IsomerValueCell(kIsomerGammaEnergyRow)] = "1234.9";
  cells[IsomerValueCell(kIsomerDataSourceRow)] = "a new source";
  ASSERT_EQ(WriteIsomerRecord(dbf_, hafnium178_, cells), kDbfOk);
  EXPECT_EQ(dbf_.currentRecord, 2);
  EXPECT_EQ(Key(), "178721234");
  EXPECT_EQ(ReadIsomerRecord(dbf_).at(IsomerValueCell(kIsomerDataSourceRow)), "a new source");
  ASSERT_EQ(d_getrec(dbf_, 1), kDbfOk);
  EXPECT_EQ(Key(), "178720213");
}

TEST(IsomerDeleteFailure, NamesTheFourCodes) {
  EXPECT_EQ(IsomerDeleteFailure(-1), "-1: Database file is protected");
  EXPECT_EQ(IsomerDeleteFailure(-2), "-2: Error to remove a file");
  EXPECT_EQ(IsomerDeleteFailure(-3), "-3: Error to rename a file");
  EXPECT_EQ(IsomerDeleteFailure(-4), "-4: Error to open a database");
  EXPECT_EQ(IsomerDeleteFailure(0), "");
}

}  // namespace
}  // namespace zefa
