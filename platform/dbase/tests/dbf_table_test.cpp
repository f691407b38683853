/*
 * Tests DbfTable without the d_ layer: which structures and texts it accepts, how it aligns them,
 * the file image it writes and reads, and the sort. SampleTable supplies a valid three-record
 * table with a field of every type. Its image is what tests cut, alter or mutate, and its records
 * are what a refused Create, Parse or Load must leave in place. Files are also written and read
 * with rawdbf, which checks the format independently of DbfTable.
 */
#include "platform/dbase/dbf_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbase/dbf_status.h"
#include "platform/dbase/tests/raw_dbf.h"
#include "testing/temp_folder.h"
#include "testing/mutated_inputs.h"

namespace zefa {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

std::vector<DbfField> SampleFields() {
  return {{"KEY", kDbfNumeric, 7, 0},
          {"SYMBOL", kDbfCharacter, 2, 0},
          {"MASSEXCESS", kDbfNumeric, 12, 4},
          {"MEASURED", kDbfDate, 8, 0},
          {"STABLE", kDbfLogical, 1, 0}};
}

// EXPECT is used since ASSERT cannot stand in a function that returns a value. Carbon's date is
// left empty on purpose, so that a blank date goes through the file tests as well.
DbfTable SampleTable() {
  DbfTable table;
  EXPECT_EQ(table.Create(SampleFields()), kDbfOk);
  EXPECT_EQ(table.AddRecord({"1000", "H", "7.2890", "20200101", "T"}), kDbfOk);
  EXPECT_EQ(table.AddRecord({"6006", "C", "0.0000", "", "Y"}), kDbfOk);
  EXPECT_EQ(table.AddRecord({"82126", "Pb", "-21.7485", "19990630", "?"}), kDbfOk);
  return table;
}

TEST(DbfTable, CreateRefusesStructuresNoDbaseTableCanHold) {
  // The field under test follows a valid KEY, so a refusal can be put down to that field alone.
  const auto withField = [](DbfField field) { return std::vector<DbfField>{{"KEY", 'N', 7, 0}, field}; };
  const auto manyFields = [](int count, int width) {
    std::vector<DbfField> fields;
    for (int i = 0; i < count; ++i) fields.push_back({"F" + std::to_string(i), 'C', width, 0});
    return fields;
  };
  // Most cases break one rule. N 6 with 5 decimals exceeds width - 2, which is 4; N 19 with 16
  // would fit that rule but exceeds the limit of 15 decimals. The 129 fields of width 1 make a
  // short record, so their number alone is what is refused.
  const std::vector<std::vector<DbfField>> cases = {
      {},
      withField({"ELEVENCHARS", 'C', 5, 0}),
      withField({"1ST", 'C', 5, 0}),
      withField({"MASS-EXC", 'C', 5, 0}),
      withField({"", 'C', 5, 0}),
      withField({"key", 'C', 5, 0}),  // same name as field 1
      withField({"MEMO", 'M', 10, 0}),
      withField({"TEXT", 'C', 0, 0}),
      withField({"TEXT", 'C', 255, 0}),
      withField({"TEXT", 'C', 10, 2}),
      withField({"VALUE", 'N', 20, 0}),
      withField({"VALUE", 'N', 6, 5}),
      withField({"VALUE", 'N', 19, 16}),
      withField({"DAY", 'D', 7, 0}),
      withField({"FLAG", 'L', 2, 0}),
      manyFields(129, 1),
      manyFields(16, 250),  // 4001 bytes a record
  };
  // The table starts filled, so that a refused Create can be seen to leave its five fields and
  // three records.
  DbfTable table = SampleTable();
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(table.Create(cases[i]), kDbfBadStructure) << "case " << i;
    EXPECT_EQ(table.FieldCount(), 5) << "case " << i;
    EXPECT_EQ(table.RecordCount(), 3) << "case " << i;
  }

  std::vector<DbfField> widest = manyFields(15, 254);
  // 15 fields of 254 take 3810 bytes, which leaves 189 for the last one. With the deletion flag
  // that makes 4000, the longest record accepted.
  widest.push_back({"LAST", 'C', 3999 - 15 * 254, 0});
  EXPECT_EQ(table.Create(widest), kDbfOk);
  EXPECT_EQ(table.RecordLength(), 4000);
  EXPECT_EQ(table.RecordCount(), 0);
}

TEST(DbfTable, FieldTextsAreCheckedAndAlignedByType) {
  DbfTable table;
  ASSERT_EQ(table.Create({{"NAME", 'C', 6, 0},
                          {"VALUE", 'N', 8, 3},
                          {"DAY", 'D', 8, 0},
                          {"FLAG", 'L', 1, 0}}),
            kDbfOk);
  struct Case {
    int field;
    std::string text;
    const char* stored;  // nullptr: refused with kDbfBadValue
  };
  // Numbers are kept as typed, not rounded or filled to the field's 3 decimals: "12.5" stays
  // "12.5". Blanks around a number are dropped before it is right-aligned, while leading blanks of
  // a character text are part of it. The text with a zero byte needs its length given, as the
  // literal would otherwise end at "a".
  const Case cases[] = {
      {1, "abc", "abc   "},         {1, "abcdef", "abcdef"},
      {1, "abcdefg", nullptr},      {1, "abc       ", "abc   "},
      {1, "  ab", "  ab  "},        {1, "", "      "},
      {1, std::string("a\0b", 3), nullptr},
      {2, "12.5", "    12.5"},      {2, " -3 ", "      -3"},
      {2, "+7", "      +7"},        {2, ".5", "      .5"},
      {2, "", "        "},          {2, "12345678", "12345678"},
      {2, "123456789", nullptr},    {2, "1e5", nullptr},
      {2, "*", nullptr},            {2, "1.2.3", nullptr},
      {2, "-", nullptr},            {2, "12 5", nullptr},
      {3, "20240131", "20240131"},  {3, "2024-01-31", nullptr},
      {3, "", "        "},          {4, "T", "T"},
      {4, "n", "n"},                {4, "?", "?"},
      {4, "x", nullptr},            {4, "", " "},
  };
  for (const Case& c : cases) {
    std::string record = table.BlankRecord();
    // An empty text is valid for each of the four types and leaves the field blank, so every case
    // starts from a blank record.
    for (int field = 1; field <= 4; ++field) ASSERT_EQ(table.SetFieldText(record, field, ""), kDbfOk);
    const std::string before = record;
    const int status = table.SetFieldText(record, c.field, c.text);
    if (c.stored == nullptr) {
      EXPECT_EQ(status, kDbfBadValue) << c.field << " '" << c.text << "'";
      EXPECT_EQ(record, before);
    } else {
      EXPECT_EQ(status, kDbfOk) << c.field << " '" << c.text << "'";
      EXPECT_EQ(table.FieldText(record, c.field), c.stored);
    }
  }

  std::string record = table.BlankRecord();
  EXPECT_EQ(table.SetFieldText(record, 0, "x"), kDbfBadField);
  EXPECT_EQ(table.SetFieldText(record, 5, "x"), kDbfBadField);
  EXPECT_EQ(table.FieldText(record, 5), "");
  // A record shorter than the table's fields is refused as a whole, even though field 1 could take
  // part of it.
  std::string shortRecord = "abc";
  EXPECT_EQ(table.SetFieldText(shortRecord, 1, "x"), kDbfBadValue);
  EXPECT_EQ(table.FieldText(shortRecord, 1), "");
}

TEST(DbfTable, AddRecordAddsNothingWhenATextIsRefused) {
  DbfTable table = SampleTable();
  // The first two texts fit and the third does not, which would show a record added before all its
  // texts were checked.
  EXPECT_EQ(table.AddRecord({"1", "Xx", "not a number"}), kDbfBadValue);
  // Six texts for five fields fail on the field number that does not exist, not on a value.
  EXPECT_EQ(table.AddRecord({"1", "H", "0", "", "T", "extra"}), kDbfBadField);
  EXPECT_EQ(table.RecordCount(), 3);
  EXPECT_EQ(table.AddRecord({"2"}), kDbfOk);
  // KEY fills its 7 places and the other four fields stay blank: 2 + 12 + 8 + 1 = 23 blanks.
  EXPECT_EQ(table.Record(4), "      2" + std::string(2 + 12 + 8 + 1, ' '));
  EXPECT_EQ(table.Record(5), "");
  EXPECT_EQ(table.Record(0), "");
}

// What our layer writes, read back by the tests' own reader of the format.
TEST(DbfTable, SavedFileIsAWellFormedDbaseIIIFile) {
  TempFolder folder;
  const std::string path = folder / "nuclides.dbf";
  ASSERT_EQ(SampleTable().Save(path), kDbfOk);

  rawdbf::File file;
  ASSERT_TRUE(rawdbf::Read(ReadBytes(path), file));
  EXPECT_EQ(file.version, 3);
  // The header carries the date of writing, so the year, month and day can be tested only for
  // being plausible.
  EXPECT_GE(file.year, 2020);
  EXPECT_TRUE(file.month >= 1 && file.month <= 12);
  EXPECT_TRUE(file.day >= 1 && file.day <= 31);
  EXPECT_EQ(file.recordCount, 3u);
  // 32 bytes of header, five descriptors of 32 and the terminator make 193; a record takes 31 with
  // its flag.
  EXPECT_EQ(file.headerLength, 32u + 5 * 32 + 1);
  EXPECT_EQ(file.recordLength, 1u + 7 + 2 + 12 + 8 + 1);
  const std::vector<DbfField> fields = SampleFields();
  ASSERT_EQ(file.fields.size(), fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(file.fields[i].name, fields[i].name);
    EXPECT_EQ(file.fields[i].type, fields[i].type);
    EXPECT_EQ(file.fields[i].width, fields[i].width);
    EXPECT_EQ(file.fields[i].decimals, fields[i].decimals);
  }
  const std::vector<std::vector<std::string>> values = {
      {"   1000", "H ", "      7.2890", "20200101", "T"},
      {"   6006", "C ", "      0.0000", "        ", "Y"},
      {"  82126", "Pb", "    -21.7485", "19990630", "?"}};
  ASSERT_EQ(file.records.size(), values.size());
  for (size_t r = 0; r < values.size(); ++r) {
    EXPECT_EQ(file.records[r].flag, ' ');
    EXPECT_EQ(file.records[r].values, values[r]);
  }
}

TEST(DbfTable, ReadsFilesOfOtherWritersAndLeavesDeletedRecordsOut) {
  const std::vector<rawdbf::Field> fields = {{"KEY", 'N', 5, 0}, {"NAME", 'C', 4, 0}};
  const std::vector<rawdbf::Record> records = {
      {' ', {"    1", "one "}}, {'*', {"    2", "two "}}, {' ', {"    3", "thre"}}};
  struct Case {
    size_t extraHeaderBytes;
    bool endMarker;
  };
  // The final 0x1A may be absent, and a header may be longer than its descriptors need, so records
  // have to be found by the header length stored in the file.
  for (const Case c : {Case{0, true}, Case{0, false}, Case{263, true}}) {
    DbfTable table;
    ASSERT_EQ(table.Parse(rawdbf::Write(fields, records, c.extraHeaderBytes, c.endMarker)), kDbfOk);
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.FieldText(table.Record(1), 2), "one ");
    // The record flagged '*' was skipped, so number 2 is the file's third record.
    EXPECT_EQ(table.FieldText(table.Record(2), 1), "    3");
    EXPECT_EQ(table.Fields()[1].name, "NAME");
  }
}

TEST(DbfTable, DamagedFilesAreReportedAndLeaveTheTableAsItWas) {
  const std::string good = SampleTable().Serialize();
  const size_t headerLength = 32 + 5 * 32 + 1;
  const auto changed = [&](size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // The offsets follow the header layout. Byte 4 is the low byte of the record count, and 4 claims
  // one record more than there is. Bytes 8 and 9 hold the header length of 193: 64 would end among
  // the descriptors, and 0x7F as high byte makes 32705, far past the end. Byte 10 says 30 where
  // the fields add up to 31. Bytes 11 and 16 of the first descriptor are its type and width.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"header cut", good.substr(0, 20)},
      {"descriptors cut", good.substr(0, 100)},
      {"last record cut", good.substr(0, good.size() - 5)},
      {"version", changed(0, 0x30)},
      {"record count", changed(4, 4)},
      {"header length short", changed(8, 64)},
      {"header length past end", changed(9, 0x7F)},
      {"record length", changed(10, 30)},
      {"terminator", changed(headerLength - 1, 'X')},
      {"field type", changed(32 + 11, 'Q')},
      {"field width", changed(32 + 16, 0)},
      {"deletion flag", changed(headerLength, '?')},
  };
  DbfTable table = SampleTable();
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(table.Parse(bytes), kDbfCorrupt) << name;
    EXPECT_EQ(table.RecordCount(), 3) << name;
  }
  // Every cut short of the final 0x1A is reported.
  for (size_t length = 0; length < good.size(); ++length)
    EXPECT_EQ(table.Parse(good.substr(0, length)), length + 1 == good.size() ? kDbfOk : kDbfCorrupt)
        << length;
}

TEST(DbfTable, RecordsTheHeaderDoesNotCountAreKept) {
  const std::string good = SampleTable().Serialize();
  // A count below the real number is tolerated, while one above it is corrupt.
  for (const char count : {0, 1, 2}) {
    std::string bytes = good;
    bytes[4] = count;
    DbfTable table;
    ASSERT_EQ(table.Parse(bytes), kDbfOk) << int{count};
    EXPECT_EQ(table.RecordCount(), 3) << int{count};
    // The comparison starts behind the first 32 bytes, which hold the date and the count.
    EXPECT_EQ(table.Serialize().substr(32), good.substr(32)) << int{count};
  }
}

TEST(DbfTable, ContentsThatAreNoValueOfTheirFieldReadAsItsEmptyValue) {
  const std::vector<rawdbf::Field> fields = {
      {"KEY", 'N', 5, 0}, {"NAME", 'C', 4, 0}, {"WHEN", 'D', 8, 0}, {"OK", 'L', 1, 0}};
  const std::vector<rawdbf::Record> records = {{' ', {"1e999", "x1e9", "2020ab01", "X"}},
                                               {' ', {"  -12", "name", "20200101", "T"}}};
  DbfTable table;
  ASSERT_EQ(table.Parse(rawdbf::Write(fields, records, 0, true)), kDbfOk);
  // "1e999", "2020ab01" and "X" are no values of their types and turn into 5, 8 and 1 blanks.
  // "x1e9" is in a character field and stays as it is.
  EXPECT_EQ(table.Record(1), "     x1e9         ");
  EXPECT_EQ(table.Record(2), "  -12name20200101T");
}

TEST(DbfTable, LoadReportsFilesThatCannotBeRead) {
  TempFolder folder;
  DbfTable table = SampleTable();
  EXPECT_EQ(table.Load(folder / "absent.dbf"), kDbfCannotRead);
  EXPECT_EQ(table.Load(folder / ""), kDbfCannotRead);  // the folder itself
  // This device never reaches an end, so loading it must stop with an error and not read on.
  EXPECT_EQ(table.Load("/dev/zero"), kDbfCannotRead);
  EXPECT_EQ(table.RecordCount(), 3);
  ASSERT_EQ(table.Save(folder / "t.dbf"), kDbfOk);
  DbfTable loaded;
  ASSERT_EQ(loaded.Load(folder / "t.dbf"), kDbfOk);
  EXPECT_EQ(loaded.Serialize(), table.Serialize());
  // A table that was never given fields has no valid file image.
  EXPECT_EQ(DbfTable().Save(folder / "nofields.dbf"), kDbfBadStructure);
  EXPECT_EQ(table.Save(folder.Path()), kDbfProtected);  // a folder in the way
}

TEST(DbfTable, SortsByTheNumberInFieldOneKeepingTheOrderOfEqualKeys) {
  DbfTable table;
  // A character key lets texts that are no numbers into field 1; AddRecord would refuse them in a
  // numeric one.
  ASSERT_EQ(table.Create({{"KEY", 'C', 6, 0}, {"TAG", 'C', 1, 0}}), kDbfOk);
  const char* rows[][2] = {{"10", "a"}, {" 2", "b"}, {"2", "c"},  {"-1.5", "d"},
                           {"abc", "e"}, {"", "f"},  {"+3", "g"}, {"nan", "h"}};
  for (const auto& row : rows) ASSERT_EQ(table.AddRecord({row[0], row[1]}), kDbfOk);
  const std::vector<int> order = table.SortByFirstField();
  // "abc", "" and "nan" all count as 0 and so follow -1.5 in their old order 5, 6, 8. Records 2
  // and 3 are both 2 in spite of the leading blank. Reading "nan" as a real NaN would leave the
  // comparison without a consistent order.
  EXPECT_EQ(order, (std::vector<int>{4, 5, 6, 8, 2, 3, 7, 1}));
  std::string tags;
  for (int r = 1; r <= table.RecordCount(); ++r) tags += table.FieldText(table.Record(r), 2);
  EXPECT_EQ(tags, "defhbcga");
}

TEST(DbfTable, MutatedFilesAreRefusedWholeOrWrittenBackAsRead) {
  const std::string sound = SampleTable().Serialize();
  for (const std::string& bytes : testing::MutatedInputs(sound, 1000)) {
    DbfTable table = SampleTable();
    // Some mutations still make a readable file, so both outcomes are allowed; what counts is that
    // a refusal changes nothing.
    if (table.Parse(bytes) != kDbfOk) {
      ASSERT_EQ(table.Serialize().substr(32), sound.substr(32));  // unchanged
      continue;
    }
    // Parse may drop deleted records and blank invalid values, so the image can differ from the
    // mutated bytes. It must be stable from here on: read and written once more, it comes out the
    // same.
    const std::string first = table.Serialize();
    DbfTable again;
    ASSERT_EQ(again.Parse(first), kDbfOk);
    // The first four bytes are the version and the date of writing, which could change between the
    // two calls.
    ASSERT_EQ(again.Serialize().substr(4), first.substr(4));
  }
}

}  // namespace
}  // namespace zefa
