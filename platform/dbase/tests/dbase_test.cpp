/*
 * Drives the d_ functions against a real .dbf file in a temporary folder and compares what the DBF
 * shows with what the file holds. SetUp saves a three-record table and sets the path, but leaves
 * opening to the test. Edits go through the record buffer: d_getrec loads it, d_putfld changes it,
 * d_putrec puts it in the file. The file is mostly read back with rawdbf, so that a mistake made
 * alike in the library's reading and writing still shows. A second DBF on the same path plays the
 * part of another program.
 */
#include "platform/dbase/dbase.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbase/tests/raw_dbf.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Makes writes of files beyond a size fail, as on a full disk.
class FileSizeLimit {
 public:
  // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write returns an error instead, which is what the library has to cope with.
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without special rights.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The old limit returns before the old signal handler, so no write can meet the limit with the
  // default handler in place.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler a second time, possibly in the middle of
  // another object's life.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

// A small nuclide table as the program keeps it: key Z*1000 + N, sorted by key.
class DbaseTest : public ::testing::Test {
 protected:
  // The file is made with DbfTable directly, so a failure in the d_ functions cannot spoil the
  // starting point. The keys follow from the other columns: for lead, Z 82 and A 208 give N 126
  // and the key 82126.
  void SetUp() override {
    DbfTable table;
    ASSERT_EQ(table.Create({{"KEY", kDbfNumeric, 7, 0},
                            {"A", kDbfNumeric, 3, 0},
                            {"SYMBOL", kDbfCharacter, 2, 0},
                            {"Z", kDbfNumeric, 3, 0},
                            {"MASSEXCESS", kDbfCharacter, 13, 0},
                            {"UNIT", kDbfCharacter, 8, 0}}),
              kDbfOk);
    ASSERT_EQ(table.AddRecord({"1000", "1", "H", "1", "7.2890", "stable"}), kDbfOk);
    ASSERT_EQ(table.AddRecord({"6006", "12", "C", "6", "0.0000", "stable"}), kDbfOk);
    ASSERT_EQ(table.AddRecord({"82126", "208", "Pb", "82", "-21.7485", "stable"}), kDbfOk);
    ASSERT_EQ(table.Save(path_), kDbfOk);
    db_.path = path_;
  }
  // The result is ignored because some tests end with the table already closed, where d_close
  // answers kDbfNotOpen.
  void TearDown() override { d_close(db_); }

  // The keys of the records in the file, read by the tests' own reader.
  std::vector<int> FileKeys() const {
    rawdbf::File file;
    EXPECT_TRUE(rawdbf::Read(ReadBytes(path_), file));
    std::vector<int> keys;
    for (const rawdbf::Record& record : file.records) {
      EXPECT_EQ(record.flag, ' ');
      // stoi skips the blanks that right-align the number: "   1000" becomes 1000.
      keys.push_back(std::stoi(record.values[0]));
    }
    return keys;
  }

  // folder_ has to be declared before path_, whose initializer uses it.
  TempFolder folder_;
  std::string path_ = folder_ / "zefa2016.dbf";
  DBF db_;
};

TEST_F(DbaseTest, OpenMakesRecordOneCurrentAndCloseForgetsTheTable) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  EXPECT_NE(db_.handle, 0);
  EXPECT_EQ(db_.fieldCount, 6);
  EXPECT_EQ(db_.recordCount, 3);
  EXPECT_EQ(db_.currentRecord, 1);
  EXPECT_EQ(db_.accessMode, kDbfWritable);
  // KEY is numeric and so right-aligned in its 7 places. MASSEXCESS, checked below, is a character
  // field in this table, so its number stands left with blanks up to 13.
  EXPECT_EQ(d_getfld(db_, 1), "   1000");
  EXPECT_EQ(d_getfld(db_, 3), "H ");
  EXPECT_EQ(d_getfld(db_, 5), "7.2890       ");

  ASSERT_EQ(d_getrec(db_, 3), kDbfOk);
  EXPECT_EQ(db_.currentRecord, 3);
  EXPECT_EQ(d_getfld(db_, 3), "Pb");

  EXPECT_EQ(d_close(db_), kDbfOk);
  EXPECT_EQ(db_.handle, 0);
  EXPECT_EQ(db_.recordCount, 0);
  EXPECT_EQ(db_.currentRecord, 0);
  // The path outlives the close, so the same DBF can be opened again without setting it.
  EXPECT_EQ(db_.path, path_);
  EXPECT_EQ(d_close(db_), kDbfNotOpen);
}

TEST_F(DbaseTest, EveryOperationOnATableThatIsNotOpenAnswersNotOpen) {
  const std::vector<std::pair<const char*, std::function<int(DBF&)>>> operations = {
      {"d_getrec", [](DBF& t) { return d_getrec(t, 1); }},
      {"d_putfld", [](DBF& t) { return d_putfld(t, 1, "1"); }},
      {"d_putrec", [](DBF& t) { return d_putrec(t, 1); }},
      {"d_addrec", [](DBF& t) { return d_addrec(t); }},
      {"d_blank", [](DBF& t) { return d_blank(t); }},
      {"d_delrec", [](DBF& t) { return d_delrec(t); }},
      {"d_sorting", [](DBF& t) { return d_sorting(t); }},
      {"d_copy", [this](DBF& t) { return d_copy(t, folder_ / "copy.dbf"); }},
      {"d_stat", [this](DBF& t) { return d_stat(t, folder_ / "stat.lst"); }},
      {"d_close", [](DBF& t) { return d_close(t); }},
  };
  db_.handle = 1;  // a handle alone does not make a table open
  for (const auto& [name, operation] : operations) EXPECT_EQ(operation(db_), kDbfNotOpen) << name;
  int status = kDbfOk;
  EXPECT_EQ(d_getfld(db_, 1, &status), "");
  EXPECT_EQ(status, kDbfNotOpen);
  // The listing shows that the refused d_copy and d_stat did not create their output files either.
  EXPECT_EQ(folder_.Listing(), "zefa2016.dbf;");
}

TEST_F(DbaseTest, OpenReportsAbsentAndDamagedFilesAndLeavesTheTableClosed) {
  const std::string good = ReadBytes(path_);
  // The image ends with one 0x1A, so dropping 10 bytes takes 9 from the 37-byte last record while
  // the header still counts three.
  WriteBytes(folder_ / "cut.dbf", good.substr(0, good.size() - 10));
  WriteBytes(folder_ / "text.dbf", "Z A symbol\n1 1 H\n");
  const std::pair<const char*, int> cases[] = {
      {"absent.dbf", kDbfCannotRead}, {"cut.dbf", kDbfCorrupt}, {"text.dbf", kDbfCorrupt}};
  for (const auto& [name, status] : cases) {
    // A good table is opened before each damaged one, to show that a failed open also gives up the
    // table that was open before.
    db_.path = path_;
    ASSERT_EQ(d_open(db_), kDbfOk);
    db_.path = folder_ / name;
    EXPECT_EQ(d_open(db_), status) << name;
    EXPECT_EQ(db_.handle, 0) << name;
    EXPECT_EQ(db_.recordCount, 0) << name;
    EXPECT_EQ(d_getrec(db_, 1), kDbfNotOpen) << name;
  }
}

TEST_F(DbaseTest, RecordAndFieldNumbersOutOfRangeAreRefused) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  ASSERT_EQ(d_getrec(db_, 2), kDbfOk);
  db_.recordCount = 1000;  // the library keeps its own count
  // With three records, 4 is the first number past the end: d_putrec does not append there unless
  // d_addrec came first. 1000 would pass if the public recordCount were believed.
  for (int record : {0, -1, 4, 1000}) {
    EXPECT_EQ(d_getrec(db_, record), kDbfBadRecord) << record;
    EXPECT_EQ(d_putrec(db_, record), kDbfBadRecord) << record;
  }
  // The refused calls have moved neither the current record nor the buffer, which still holds
  // carbon.
  EXPECT_EQ(db_.currentRecord, 2);
  EXPECT_EQ(d_getfld(db_, 1), "   6006");
  for (int field : {0, 7}) {
    int status = kDbfOk;
    EXPECT_EQ(d_getfld(db_, field, &status), "") << field;
    EXPECT_EQ(status, kDbfBadField) << field;
    EXPECT_EQ(d_putfld(db_, field, "1"), kDbfBadField) << field;
  }
}

TEST_F(DbaseTest, PutRecWritesTheRecordBufferToTheFile) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  ASSERT_EQ(d_getrec(db_, 2), kDbfOk);
  ASSERT_EQ(d_putfld(db_, 5, "0.0001"), kDbfOk);
  ASSERT_EQ(d_putfld(db_, 6, "y"), kDbfOk);
  ASSERT_EQ(d_putrec(db_, 2), kDbfOk);
  EXPECT_EQ(db_.currentRecord, 2);

  rawdbf::File file;
  ASSERT_TRUE(rawdbf::Read(ReadBytes(path_), file));
  ASSERT_EQ(file.records.size(), 3u);
  EXPECT_EQ(file.records[1].values,
            (std::vector<std::string>{"   6006", " 12", "C ", "  6", "0.0001       ", "y       "}));
  // The whole file is written anew for one record, so a neighbour is checked for being carried
  // over unchanged.
  EXPECT_EQ(file.records[2].values[4], "-21.7485     ");

  // A fresh DBF has no buffer or table in common with db_, so the value it shows must come from
  // the file.
  DBF other;
  other.path = path_;
  ASSERT_EQ(d_open(other), kDbfOk);
  ASSERT_EQ(d_getrec(other, 2), kDbfOk);
  EXPECT_EQ(d_getfld(other, 5), "0.0001       ");
}

TEST_F(DbaseTest, ARefusedFieldMakesTheNextPutRecWriteNothing) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  const std::string before = ReadBytes(path_);
  // Field 2 is numeric and refuses "abc". The refusal is remembered: the valid text put into field
  // 5 next does not lift it, so d_putrec fails and a half-applied edit stays out of the file.
  EXPECT_EQ(d_putfld(db_, 2, "abc"), kDbfBadValue);
  EXPECT_EQ(d_putfld(db_, 5, "1.5"), kDbfOk);
  EXPECT_EQ(d_putrec(db_, 1), kDbfBadValue);
  EXPECT_EQ(ReadBytes(path_), before);

  // A valid text for the refused field clears the way. The 1.5 put in earlier is still in the
  // buffer and is written along with it.
  ASSERT_EQ(d_putfld(db_, 2, "2"), kDbfOk);
  ASSERT_EQ(d_putrec(db_, 1), kDbfOk);
  ASSERT_EQ(d_getrec(db_, 1), kDbfOk);
  EXPECT_EQ(d_getfld(db_, 2), "  2");
  EXPECT_EQ(d_getfld(db_, 5), "1.5          ");
}

// The editors add a record with d_addrec, d_blank, d_putfld, d_putrec, d_sorting.
TEST_F(DbaseTest, AnAddedRecordIsWrittenByPutRecAndSortedIntoPlace) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  ASSERT_EQ(d_addrec(db_), kDbfOk);
  EXPECT_EQ(db_.recordCount, 4);
  EXPECT_EQ(db_.currentRecord, 4);
  // The new record counts in recordCount and is current, but the file has three records until
  // d_putrec.
  EXPECT_EQ(FileKeys().size(), 3u);
  ASSERT_EQ(d_blank(db_), kDbfOk);
  // The "*" is accepted since field 5 holds characters; a numeric field would refuse it.
  const char* texts[] = {"8008", "16", "O", "8", "*", "ky"};
  for (int field = 1; field <= 6; ++field) ASSERT_EQ(d_putfld(db_, field, texts[field - 1]), kDbfOk);
  ASSERT_EQ(d_putrec(db_, db_.currentRecord), kDbfOk);
  // d_putrec appends at the end whatever the key; bringing 8008 into its place is left to
  // d_sorting.
  EXPECT_EQ(FileKeys(), (std::vector<int>{1000, 6006, 82126, 8008}));

  ASSERT_EQ(d_sorting(db_), kDbfOk);
  EXPECT_EQ(FileKeys(), (std::vector<int>{1000, 6006, 8008, 82126}));
  // The current record follows its contents through the sort, from number 4 to number 3, so an
  // editor still shows what was just entered.
  EXPECT_EQ(db_.currentRecord, 3);
  EXPECT_EQ(d_getfld(db_, 1), "   8008");
  EXPECT_EQ(db_.recordCount, 4);
}

TEST_F(DbaseTest, AnAddedRecordThatIsNeverWrittenLeavesNoTrace) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  ASSERT_EQ(d_addrec(db_), kDbfOk);
  // Moving to another record drops the added one, and the count falls back from 4 to 3.
  ASSERT_EQ(d_getrec(db_, 1), kDbfOk);
  EXPECT_EQ(db_.recordCount, 3);

  ASSERT_EQ(d_addrec(db_), kDbfOk);
  EXPECT_EQ(d_putfld(db_, 1, "key"), kDbfBadValue);
  EXPECT_EQ(d_putrec(db_, 4), kDbfBadValue);
  // The added record could not be written, as its key was refused. Sorting drops it, and the
  // current number 4, which no longer exists, becomes 3.
  ASSERT_EQ(d_sorting(db_), kDbfOk);
  EXPECT_EQ(db_.recordCount, 3);
  EXPECT_EQ(db_.currentRecord, 3);

  ASSERT_EQ(d_addrec(db_), kDbfOk);
  // Deleting an added record that was not yet written succeeds and takes nothing from the file;
  // the last stored record becomes current.
  ASSERT_EQ(d_delrec(db_), kDbfOk);
  EXPECT_EQ(db_.recordCount, 3);
  EXPECT_EQ(db_.currentRecord, 3);
  ASSERT_EQ(d_addrec(db_), kDbfOk);
  // Closing with an added record pending is the last way to leave it, checked by opening the file
  // again.
  d_close(db_);
  ASSERT_EQ(d_open(db_), kDbfOk);
  EXPECT_EQ(db_.recordCount, 3);
  EXPECT_EQ(FileKeys(), (std::vector<int>{1000, 6006, 82126}));
}

TEST_F(DbaseTest, DelRecRemovesTheCurrentRecordFromTheFile) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  ASSERT_EQ(d_getrec(db_, 2), kDbfOk);
  ASSERT_EQ(d_delrec(db_), kDbfOk);
  EXPECT_EQ(db_.recordCount, 2);
  // Record 3 has moved up to number 2, so the current number stays while the buffer now shows
  // lead.
  EXPECT_EQ(db_.currentRecord, 2);
  EXPECT_EQ(d_getfld(db_, 1), "  82126");
  EXPECT_EQ(FileKeys(), (std::vector<int>{1000, 82126}));

  ASSERT_EQ(d_delrec(db_), kDbfOk);
  // This time the deleted record was the last one, so the current number steps back to 1, and
  // after the next deletion to 0, which stands for an empty table.
  EXPECT_EQ(db_.currentRecord, 1);
  ASSERT_EQ(d_delrec(db_), kDbfOk);
  EXPECT_EQ(db_.currentRecord, 0);
  EXPECT_EQ(db_.recordCount, 0);
  EXPECT_EQ(d_delrec(db_), kDbfBadRecord);
  EXPECT_TRUE(FileKeys().empty());

  // The empty table opens and takes records again.
  d_close(db_);
  ASSERT_EQ(d_open(db_), kDbfOk);
  EXPECT_EQ(db_.currentRecord, 0);
  // With no record to load, the buffer is a blank one: 7 blanks for KEY.
  EXPECT_EQ(d_getfld(db_, 1), "       ");
  EXPECT_EQ(d_getrec(db_, 1), kDbfBadRecord);
  ASSERT_EQ(d_addrec(db_), kDbfOk);
  ASSERT_EQ(d_putfld(db_, 1, "2002"), kDbfOk);
  ASSERT_EQ(d_putrec(db_, 1), kDbfOk);
  EXPECT_EQ(FileKeys(), (std::vector<int>{2002}));
}

TEST_F(DbaseTest, RecordsDeletedByAnotherWriterAreSkippedAndGoneAfterTheNextWrite) {
  // The file is replaced before it is opened, with other fields and with its second record flagged
  // '*' as deleted.
  WriteBytes(path_, rawdbf::Write({{"KEY", 'N', 5, 0}, {"NAME", 'C', 4, 0}},
                                  {{' ', {"    1", "one "}}, {'*', {"    2", "two "}},
                                   {' ', {"    3", "thre"}}}));
  ASSERT_EQ(d_open(db_), kDbfOk);
  // Flagged records get no number, so the file's third record is number 2 here.
  EXPECT_EQ(db_.recordCount, 2);
  ASSERT_EQ(d_getrec(db_, 2), kDbfOk);
  EXPECT_EQ(d_getfld(db_, 2), "thre");
  ASSERT_EQ(d_putfld(db_, 2, "tri"), kDbfOk);
  ASSERT_EQ(d_putrec(db_, 2), kDbfOk);
  // The file is written from the records the table holds, so the flagged one disappears with this
  // write.
  EXPECT_EQ(FileKeys(), (std::vector<int>{1, 3}));
}

TEST_F(DbaseTest, AFileMarkedReadOnlyIsNeverChanged) {
  const std::string before = ReadBytes(path_);
  const std::vector<std::pair<const char*, std::function<int(DBF&)>>> changes = {
      {"d_putrec", [](DBF& t) { return d_putrec(t, 1); }},
      {"d_addrec", [](DBF& t) { return d_addrec(t); }},
      {"d_delrec", [](DBF& t) { return d_delrec(t); }},
      {"d_sorting", [](DBF& t) { return d_sorting(t); }},
  };
  ::chmod(path_.c_str(), 0444);
  ASSERT_EQ(d_open(db_), kDbfOk);
  EXPECT_EQ(db_.accessMode, kDbfReadOnly);
  EXPECT_EQ(d_getrec(db_, 3), kDbfOk);
  // d_putfld is allowed on a read-only table because it changes the buffer and not the file.
  EXPECT_EQ(d_putfld(db_, 1, "1"), kDbfOk);
  for (const auto& [name, change] : changes) EXPECT_EQ(change(db_), kDbfProtected) << name;

  // Marked read-only while open.
  ::chmod(path_.c_str(), 0644);
  ASSERT_EQ(d_open(db_), kDbfOk);
  ASSERT_EQ(db_.accessMode, kDbfWritable);
  ::chmod(path_.c_str(), 0444);
  // The access mode found on opening is not relied on: the write looks at the file again, is
  // refused, and accessMode is corrected to match.
  EXPECT_EQ(d_putrec(db_, 1), kDbfProtected);
  EXPECT_EQ(db_.accessMode, kDbfReadOnly);
  EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(DbaseTest, AFailedWriteLeavesTheOldFileAndTheOpenTableIntact) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  // The key 90000 in record 1 puts the table out of order, which gives d_sorting a real change to
  // write below.
  ASSERT_EQ(d_putfld(db_, 1, "90000"), kDbfOk);
  ASSERT_EQ(d_putrec(db_, 1), kDbfOk);  // the table is now out of order
  const std::string before = ReadBytes(path_);
  ASSERT_EQ(d_getrec(db_, 2), kDbfOk);
  ASSERT_EQ(d_putfld(db_, 5, "1.2345"), kDbfOk);
  {
    // Half the old size lets a write begin but not finish. The limit ends with this block, so the
    // d_sorting further down can succeed.
    FileSizeLimit diskFull(before.size() / 2);
    EXPECT_EQ(d_putrec(db_, 2), kDbfWriteFailed);
    EXPECT_EQ(d_delrec(db_), kDbfWriteFailed);
    EXPECT_EQ(d_sorting(db_), kDbfWriteFailed);
  }
  EXPECT_EQ(ReadBytes(path_), before);
  // No temporary file is left behind by the three failed writes.
  EXPECT_EQ(folder_.Listing(), "zefa2016.dbf;");
  EXPECT_EQ(db_.recordCount, 3);
  EXPECT_EQ(db_.currentRecord, 2);
  // Loading the record again replaces the edited buffer and shows the table's own copy, which must
  // not have kept the 1.2345 that never reached the file.
  ASSERT_EQ(d_getrec(db_, 2), kDbfOk);
  EXPECT_EQ(d_getfld(db_, 5), "0.0000       ");
  ASSERT_EQ(d_getrec(db_, 1), kDbfOk);
  EXPECT_EQ(d_getfld(db_, 1), "  90000");

  ASSERT_EQ(d_sorting(db_), kDbfOk);
  EXPECT_EQ(FileKeys(), (std::vector<int>{6006, 82126, 90000}));
  // Record 1, with key 90000, was current before the sort and has gone to the end.
  EXPECT_EQ(db_.currentRecord, 3);
}

TEST_F(DbaseTest, StatWritesTheFieldList) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  const std::string listing = folder_ / "zefadbf.lst";
  ASSERT_EQ(d_stat(db_, listing), kDbfOk);
  // The record length of 37 is the deletion flag and the field widths: 1 + 7 + 3 + 2 + 3 + 13 + 8.
  EXPECT_EQ(ReadBytes(listing), "Table: " + path_ +
                                    "\nRecords: 3\nRecord length: 37\n"
                                    "Field  Name        Type  Width  Dec\n"
                                    "    1  KEY         N         7    0\n"
                                    "    2  A           N         3    0\n"
                                    "    3  SYMBOL      C         2    0\n"
                                    "    4  Z           N         3    0\n"
                                    "    5  MASSEXCESS  C        13    0\n"
                                    "    6  UNIT        C         8    0\n");
  EXPECT_LT(d_stat(db_, folder_ / "absent/zefadbf.lst"), 0);
}

// Another program (another table on the same file) changes the file between
// the moment the table's buffer is loaded and the write: the write goes onto
// the file as the other program left it, and never puts back what it changed.
struct WriteAfterOtherProgram {
  const char* name;
  std::function<void(DBF&)> prepare;  // the buffer loaded and edited, before the other program writes
  std::function<void(DBF&)> other;    // the other program's change
  // The operation under test, run on the first table after the other program's write.
  std::function<int(DBF&)> write;
  int status;
  std::vector<int> keys;      // the file's keys afterwards
  // "" skips this check, as for the appended 7007, whose excess was left blank.
  const char* lastExcess;     // the file's last record's mass excess afterwards
};

// Leaves the edit in the buffer, with no write. A failed ASSERT here returns from this helper
// only; the calling test records the failure and goes on.
void EditRecord(DBF& table, int record, const char* excess) {
  ASSERT_EQ(d_getrec(table, record), kDbfOk);
  ASSERT_EQ(d_putfld(table, 5, excess), kDbfOk);
}
// Leaves the new record pending, so the caller decides when it goes to the file.
void Append(DBF& table, const char* key) {
  ASSERT_EQ(d_addrec(table), kDbfOk);
  ASSERT_EQ(d_putfld(table, 1, key), kDbfOk);
}
void OtherEditsLead(DBF& other) {
  EditRecord(other, 3, "-20.0000");
  ASSERT_EQ(d_putrec(other, 3), kDbfOk);
}
// 5005 lies between 1000 and 6006, so the "sorted" case can tell a merged and sorted file from one
// where it was just appended.
void OtherAppends(DBF& other) {
  Append(other, "5005");
  ASSERT_EQ(d_putrec(other, other.currentRecord), kDbfOk);
}

TEST_F(DbaseTest, AWriteAfterAnotherProgramsChangeKeepsThatChange) {
  // In the append case both tables hold their new record as number 4. The other program's 5005
  // gets there first, and 7007 goes behind it as the fifth rather than over it.
  const WriteAfterOtherProgram cases[] = {
      {"another record written", [](DBF& t) { EditRecord(t, 1, "7.3000"); }, OtherEditsLead,
       [](DBF& t) { return d_putrec(t, 1); }, kDbfOk, {1000, 6006, 82126}, "-20.0000     "},
      // The buffer's record is no longer the one it was loaded from: the
      // other program's record stands, and the buffer shows it.
      {"the same record written", [](DBF& t) { EditRecord(t, 3, "-30.0000"); }, OtherEditsLead,
       [](DBF& t) { return d_putrec(t, 3); }, kDbfChangedOnDisk, {1000, 6006, 82126}, "-20.0000     "},
      // Read again before the edit reached the buffer, as where a command begins.
      {"the same record written after it was read again", [](DBF& t) { ASSERT_EQ(d_getrec(t, 3), kDbfOk); },
       OtherEditsLead,
       [](DBF& t) {
         // Reading again brings the other program's record into the table but does not renew the
         // loaded buffer. The edit is thus still based on the old record, and d_putrec has to
         // refuse it.
         d_reread(t);
         d_putfld(t, 6, "y");
         return d_putrec(t, 3);
       },
       kDbfChangedOnDisk, {1000, 6006, 82126}, "-20.0000     "},
      {"a record appended", [](DBF& t) { Append(t, "7007"); }, OtherAppends,
       [](DBF& t) { return d_putrec(t, t.currentRecord); }, kDbfOk, {1000, 6006, 82126, 5005, 7007}, ""},
      {"another record removed", [](DBF& t) { ASSERT_EQ(d_getrec(t, 2), kDbfOk); }, OtherEditsLead, d_delrec, kDbfOk,
       {1000, 82126}, "-20.0000     "},
      {"the same record removed", [](DBF& t) { ASSERT_EQ(d_getrec(t, 3), kDbfOk); }, OtherEditsLead, d_delrec,
       kDbfChangedOnDisk, {1000, 6006, 82126}, "-20.0000     "},
      {"sorted", [](DBF&) {}, OtherAppends, d_sorting, kDbfOk, {1000, 5005, 6006, 82126}, "-21.7485     "},
  };
  const std::string original = ReadBytes(path_);
  for (const WriteAfterOtherProgram& c : cases) {
    // Restoring the same bytes makes the cases independent of each other and of their order.
    WriteBytes(path_, original);
    ASSERT_EQ(d_open(db_), kDbfOk) << c.name;
    c.prepare(db_);
    DBF other;
    other.path = path_;
    ASSERT_EQ(d_open(other), kDbfOk) << c.name;
    c.other(other);
    // Taken after the other program's write, so the difference covers c.write alone: 2 for reading
    // the file again and writing it, 1 when the write is refused after the reading.
    const unsigned changes = d_changes();
    EXPECT_EQ(c.write(db_), c.status) << c.name;
    EXPECT_EQ(FileKeys(), c.keys) << c.name;
    rawdbf::File file;
    ASSERT_TRUE(rawdbf::Read(ReadBytes(path_), file));
    if (*c.lastExcess) {
      EXPECT_EQ(file.records.back().values[4], c.lastExcess) << c.name;
    }
    EXPECT_EQ(d_changes(), changes + (c.status == kDbfOk ? 2 : 1)) << c.name << ": read again, then written";
    // This holds for refused writes too, as the table has by then taken over the other program's
    // version.
    EXPECT_EQ(db_.table.Serialize(), ReadBytes(path_)) << c.name << ": the table is the file";
    if (c.status == kDbfChangedOnDisk) {
      EXPECT_EQ(d_getfld(db_, 5), "-20.0000     ") << c.name;
    }
  }
}

TEST_F(DbaseTest, AFileThatCannotBeReadBeforeAWriteIsNotWrittenOver) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  EditRecord(db_, 1, "7.3000");
  std::filesystem::remove(path_);
  EXPECT_EQ(d_putrec(db_, 1), kDbfCannotRead);
  // The second try must fail like the first: a failed reading may not leave the table believing
  // that it is up to date.
  EXPECT_EQ(d_putrec(db_, 1), kDbfCannotRead) << "again, the file as it was";
  // The removed file was not created again from the copy in memory.
  EXPECT_EQ(folder_.Listing(), "");
  EXPECT_EQ(db_.recordCount, 3) << "the table held";
}

// The table's own writes are no change from outside; another program's are,
// once; the buffer of a record the other program left alone stays.
TEST_F(DbaseTest, ReadAgainTakesOnlyAnotherProgramsChange) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  EditRecord(db_, 2, "0.0001");
  ASSERT_EQ(d_putrec(db_, 2), kDbfOk);
  const unsigned changes = d_changes();
  // The d_putrec above changed the file, but the table knows it as its own write and reads
  // nothing.
  EXPECT_EQ(d_reread(db_), 0);
  EditRecord(db_, 1, "7.3000");
  DBF other;
  other.path = path_;
  ASSERT_EQ(d_open(other), kDbfOk);
  OtherEditsLead(other);
  EXPECT_EQ(d_reread(db_), 1);
  EXPECT_EQ(d_reread(db_), 0);
  // The sum is 1 for the other table's d_putrec and 1 for the first d_reread that found it. Edits
  // in a buffer and a d_reread that finds nothing new add nothing.
  EXPECT_EQ(d_changes(), changes + 2) << "the other program's write, the reading of it";
  EXPECT_EQ(db_.rereads, 1u);
  EXPECT_EQ(d_getfld(db_, 5), "7.3000       ") << "the edit of record 1 kept";
  // The table has taken the new lead record although the buffer of record 1 was kept.
  EXPECT_EQ(db_.table.Record(3), other.table.Record(3));
}

TEST_F(DbaseTest, CopyWritesTheTableAsAnotherFile) {
  ASSERT_EQ(d_open(db_), kDbfOk);
  const std::string copy = folder_ / "copy.dbf";
  ASSERT_EQ(d_copy(db_, copy), kDbfOk);
  rawdbf::File original, copied;
  ASSERT_TRUE(rawdbf::Read(ReadBytes(path_), original));
  ASSERT_TRUE(rawdbf::Read(ReadBytes(copy), copied));
  ASSERT_EQ(copied.records.size(), original.records.size());
  for (size_t i = 0; i < original.records.size(); ++i)
    EXPECT_EQ(copied.records[i].values, original.records[i].values);
  // The target folder does not exist, so there is nowhere to write the copy.
  EXPECT_EQ(d_copy(db_, folder_ / "absent/copy.dbf"), kDbfWriteFailed);
}

}  // namespace
}  // namespace zefa
