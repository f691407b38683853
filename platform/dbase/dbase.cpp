#include "platform/dbase/dbase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/system/file_text.h"

namespace zefa {
namespace {

constexpr int kOpenHandle = 1;

bool IsOpen(const DBF& table) { return table.handle != 0 && table.table.FieldCount() > 0; }

// The file may be written when it has a write permission bit (a file marked
// read-only stays protected even for the superuser) and both it and its folder,
// where the replacement file is made, are writable.
bool MayWrite(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || (status.st_mode & 0222) == 0) return false;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return ::access(path.c_str(), W_OK) == 0 &&
         ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

void PublishCounts(DBF& table) {
  table.fieldCount = table.table.FieldCount();
  table.recordCount = table.table.RecordCount() + (table.appending ? 1 : 0);
}

// Loads a record of the file (0: none) into the buffer and makes it current.
void MakeCurrent(DBF& table, int record) {
  table.appending = false;
  table.fieldRejected = false;
  table.bufferReread = false;
  table.currentRecord = record;
  table.record = record > 0 ? table.table.Record(record) : table.table.BlankRecord();
  PublishCounts(table);
}

// The changes of any table's contents (d_changes).
std::atomic<unsigned> gChanges{0};

// Whether the file may be written, with a file another program changed read
// again first; the record to be replaced or removed (0: none) must be the
// one in the file.
int CheckWritable(DBF& table, int replaced = 0) {
  if (!IsOpen(table)) return kDbfNotOpen;
  const std::string held = table.table.Record(replaced);
  const int reread = d_reread(table);
  if (reread < 0) return reread;
  if (table.unreadable) return kDbfCannotRead;
  // Another program's record in the buffer, read again before the program
  // put its edit there (at a command's start), is not written over unseen either.
  const bool bufferReread =
      replaced > 0 && replaced == table.currentRecord && std::exchange(table.bufferReread, false);
  const bool recordChanged = reread > 0 && replaced > 0 && table.table.Record(replaced) != held;
  if (recordChanged || bufferReread) return kDbfChangedOnDisk;
  if (table.accessMode != kDbfWritable || !MayWrite(table.path)) {
    table.accessMode = kDbfReadOnly;
    return kDbfProtected;
  }
  return kDbfOk;
}

// Writes the changed table to the file; only then is it the open table, and
// the file as written is the one read.
int Commit(DBF& table, DbfTable changed) {
  const int status = changed.Save(table.path);
  if (status != kDbfOk) return status;
  table.table = std::move(changed);
  table.mark = MarkOfFile(table.path);
  ++gChanges;
  return status;
}

std::string Describe(const DBF& table) {
  const DbfTable& data = table.table;
  std::string text = "Table: " + table.path + "\nRecords: " + std::to_string(data.RecordCount()) +
                     "\nRecord length: " + std::to_string(data.RecordLength()) +
                     "\nField  Name        Type  Width  Dec\n";
  char line[80];
  for (int i = 0; i < data.FieldCount(); ++i) {
    const DbfField& field = data.Fields()[static_cast<size_t>(i)];
    std::snprintf(line, sizeof line, "%5d  %-10s  %c     %5d  %3d\n", i + 1, field.name.c_str(),
                  field.type, field.width, field.decimals);
    text += line;
  }
  return text;
}

}  // namespace

unsigned d_changes() { return gChanges; }

int d_open(DBF& table) {
  FileMark mark = MarkOfFile(table.path);
  DbfTable loaded;
  std::string bytes;
  const int status = loaded.Load(table.path, &bytes);
  d_close(table);
  table.mark = std::move(mark);
  if (status != kDbfOk) return status;
  table.mark.text = std::make_shared<const std::string>(std::move(bytes));  // the table's records
  table.unreadable = false;
  table.table = std::move(loaded);
  table.handle = kOpenHandle;
  table.accessMode = MayWrite(table.path) ? kDbfWritable : kDbfReadOnly;
  MakeCurrent(table, table.table.RecordCount() > 0 ? 1 : 0);
  return kDbfOk;
}

int d_close(DBF& table) {
  const bool wasOpen = IsOpen(table);
  DBF closed;
  closed.path = std::move(table.path);
  closed.mark = std::move(table.mark);
  closed.mark.text.reset();  // a closed table holds no records
  closed.unreadable = table.unreadable;
  closed.rereads = table.rereads;
  table = std::move(closed);
  return wasOpen ? kDbfOk : kDbfNotOpen;
}

int d_reread(DBF& table, bool closeUnreadable) {
  if (table.path.empty() || !FileMayDifferFromText(table.mark)) return 0;
  if (!IsOpen(table)) {
    const int status = d_open(table);
    table.unreadable = status != kDbfOk;
    if (status != kDbfOk) return status;
    ++table.rereads;
    ++gChanges;
    return 1;
  }
  FileMark mark = MarkOfFile(table.path);
  DbfTable loaded;
  std::string bytes;
  const int status = loaded.Load(table.path, &bytes);
  table.mark = std::move(mark);
  table.unreadable = status != kDbfOk;
  // The table held from here on is the one these bytes give (the same when it is kept).
  if (status == kDbfOk) table.mark.text = std::make_shared<const std::string>(std::move(bytes));
  if (status != kDbfOk) {
    if (!closeUnreadable) return status;
    d_close(table);
    ++table.rereads;
    ++gChanges;
    return status;
  }
  if (loaded == table.table) return 0;
  // The buffer stays while its record is the same in the file.
  const bool sameFields = loaded.Fields() == table.table.Fields();
  const int current = table.currentRecord;
  const bool appending = table.appending && sameFields;
  const bool recordKept =
      !table.appending && sameFields && current >= 1 && loaded.Record(current) == table.table.Record(current);
  std::string buffer = std::move(table.record);
  const bool rejected = table.fieldRejected;
  table.table = std::move(loaded);
  ++table.rereads;
  ++gChanges;
  if (appending || recordKept) {
    table.record = std::move(buffer);
    table.fieldRejected = rejected;
    table.appending = appending;
    table.currentRecord = appending ? table.table.RecordCount() + 1 : current;
    PublishCounts(table);
  } else {
    MakeCurrent(table, std::clamp(current, std::min(1, table.table.RecordCount()), table.table.RecordCount()));
    table.bufferReread = table.currentRecord >= 1;
  }
  return 1;
}

int d_getrec(DBF& table, int record) {
  if (!IsOpen(table)) return kDbfNotOpen;
  if (record < 1 || record > table.table.RecordCount()) return kDbfBadRecord;
  MakeCurrent(table, record);
  return kDbfOk;
}

std::string d_getfld(const DBF& table, int field, int* status) {
  const int result = !IsOpen(table)                                  ? kDbfNotOpen
                     : field < 1 || field > table.table.FieldCount() ? kDbfBadField
                                                                     : kDbfOk;
  if (status != nullptr) *status = result;
  return result == kDbfOk ? table.table.FieldText(table.record, field) : std::string();
}

int d_putfld(DBF& table, int field, std::string_view text) {
  if (!IsOpen(table)) return kDbfNotOpen;
  const int status = table.table.SetFieldText(table.record, field, text);
  if (status != kDbfOk) table.fieldRejected = true;
  return status;
}

int d_putrec(DBF& table, int record) {
  const bool rejected = std::exchange(table.fieldRejected, false);
  const bool appended = table.appending && record == table.currentRecord;
  int status = CheckWritable(table, appended ? 0 : record);
  if (status != kDbfOk) return status;
  if (appended) record = table.currentRecord;  // after the records another program added
  if (record < 1 || record > table.table.RecordCount() + (table.appending ? 1 : 0))
    return kDbfBadRecord;
  if (rejected) return kDbfBadValue;
  DbfTable changed = table.table;
  status = changed.PutRecord(record, table.record);
  if (status == kDbfOk) status = Commit(table, std::move(changed));
  if (status != kDbfOk) return status;
  table.appending = false;
  table.currentRecord = record;
  PublishCounts(table);
  return kDbfOk;
}

int d_addrec(DBF& table) {
  const int status = CheckWritable(table);
  if (status != kDbfOk) return status;
  MakeCurrent(table, 0);
  table.appending = true;
  table.currentRecord = table.table.RecordCount() + 1;
  PublishCounts(table);
  return kDbfOk;
}

int d_blank(DBF& table) {
  if (!IsOpen(table)) return kDbfNotOpen;
  table.record = table.table.BlankRecord();
  table.fieldRejected = false;
  return kDbfOk;
}

int d_delrec(DBF& table) {
  int status = CheckWritable(table, table.appending ? 0 : table.currentRecord);
  if (status != kDbfOk) return status;
  if (table.appending) {
    MakeCurrent(table, table.table.RecordCount());
    return kDbfOk;
  }
  DbfTable changed = table.table;
  status = changed.RemoveRecord(table.currentRecord);
  if (status == kDbfOk) status = Commit(table, std::move(changed));
  if (status != kDbfOk) return status;
  MakeCurrent(table, std::min(table.currentRecord, table.table.RecordCount()));
  return kDbfOk;
}

int d_copy(const DBF& table, const std::string& path) {
  if (!IsOpen(table)) return kDbfNotOpen;
  return table.table.Save(path);
}

int d_sorting(DBF& table) {
  int status = CheckWritable(table);
  if (status != kDbfOk) return status;
  DbfTable changed = table.table;
  const std::vector<int> order = changed.SortByFirstField();
  if (!std::is_sorted(order.begin(), order.end())) {
    status = Commit(table, std::move(changed));
    if (status != kDbfOk) return status;
  }
  const auto moved = std::find(order.begin(), order.end(), table.currentRecord);
  MakeCurrent(table, moved != order.end() ? static_cast<int>(moved - order.begin()) + 1
                                          : std::min(table.currentRecord, table.table.RecordCount()));
  return kDbfOk;
}

int d_stat(const DBF& table, const std::string& path) {
  if (!IsOpen(table)) return kDbfNotOpen;
  return DbfStatusOf(ReplaceFileContents(path, Describe(table)));
}

}  // namespace zefa
