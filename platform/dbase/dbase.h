#pragma once
// The dBase table library: the program allocates one DBF record per table, puts
// the file path into it and passes it to every operation. Records and fields are
// numbered from 1 and carried as text. Every operation that changes the table
// writes the whole file anew (ReplaceFileContents): a write that fails leaves both
// the file and the open table as they were. A record that d_addrec appends
// reaches the file with the d_putrec that follows; until then it exists only in
// the open table and is dropped by d_getrec, d_sorting, d_delrec or d_close.
// Another program may change the file too: d_reread takes its contents where
// it changed, and every write reads a changed file again first, so that a
// write never puts back what the other program changed.
//
// Status codes are those of dbf_status.h.

#include <string>
#include <string_view>

#include "platform/dbase/dbf_status.h"
#include "platform/dbase/dbf_table.h"
#include "platform/system/file_system.h"

namespace zefa {

inline constexpr int kDbfReadOnly = 0;
inline constexpr int kDbfWritable = 2;

struct DBF {
  // Written by the program before d_open.
  std::string path;

  // Kept by the library for the program to read.
  int currentRecord = 0;  // from 1; 0 when no record is current
  int handle = 0;         // nonzero while the table is open
  int fieldCount = 0;
  int recordCount = 0;    // with a record appended by d_addrec and not yet written
  int accessMode = kDbfReadOnly;  // kDbfWritable when the file may be written

  // The library's own state.
  DbfTable table;               // the records as in the file
  std::string record;           // the record buffer
  bool appending = false;       // the current record is d_addrec's, not yet written
  bool fieldRejected = false;   // a d_putfld was refused since the buffer was loaded or written
  bool bufferReread = false;    // d_reread loaded the buffer: its record changed in the file
  // Kept by d_close as the path is.
  FileMark mark;                // the file as it was when last read (or tried) or written
  bool unreadable = false;      // the file could not be read when last read again (d_reread)
  unsigned rereads = 0;         // the changes d_reread made: other contents taken, or closed
};

// Opens the file named by path and makes record 1 current (none for an empty
// table). kDbfCannotRead, kDbfCorrupt on failure, the table then closed.
int d_open(DBF& table);
// Closes; the handle becomes 0 (the path, the mark and the rereads stay).
// kDbfNotOpen when it was not open.
int d_close(DBF& table);
// Loads a record into the buffer and makes it current; kDbfBadRecord leaves everything as it was.
int d_getrec(DBF& table, int record);
// A field of the record buffer, blank-padded as stored; "" for a table that is
// not open or a field out of range, with the status in *status when given.
std::string d_getfld(const DBF& table, int field, int* status = nullptr);
// Sets a field of the record buffer (C texts left-aligned, N right-aligned).
// A text that does not fit is refused with kDbfBadValue, and the next d_putrec
// then writes nothing and answers kDbfBadValue.
int d_putfld(DBF& table, int field, std::string_view text);
// Writes the record buffer as that record (1..count) and makes it current.
// Every write (d_putrec, d_addrec, d_delrec, d_sorting) reads a file changed
// since the table was read or written again first (d_reread) and goes onto
// its contents; it writes nothing when that file cannot be read (its status,
// until the file is read again), or answers kDbfChangedOnDisk when the record
// it would replace or remove is no longer the one the buffer was loaded from,
// or was loaded by d_reread since d_getrec (once: a second write goes ahead).
int d_putrec(DBF& table, int record);
// Appends a blank record to the open table and makes it current.
int d_addrec(DBF& table);
// Blanks every field of the record buffer.
int d_blank(DBF& table);
// Removes the current record from the file; the record with the same number
// (or the last) becomes current. kDbfProtected, kDbfWriteFailed, kDbfRenameFailed, kDbfNotOpen.
int d_delrec(DBF& table);
// The number of changes (records written or removed, sorts, a file read again
// with other contents, a table closed because its file cannot be read) of any
// table since start: equal counts, tables as they were.
unsigned d_changes();
// Reads the file again when it may have changed since the table was last
// read or written (FileMayDifferFromText: an open table keeps the bytes it was
// read from, which decide where only the contents could), a table that is not open too (opened
// when its file can be read). 1 when the contents differ from those held,
// which the table then takes (counted in d_changes and in rereads): the current
// record stays by its number, with the buffer as it was when that record is
// the same in the file, else loaded from the file (a record appended by
// d_addrec and not yet written stays the one appended). 0 when nothing
// changed. The status when the file cannot be read: the table stays as it
// was, or is closed (a change, counted as one) with closeUnreadable.
int d_reread(DBF& table, bool closeUnreadable = false);
// Writes the table as a new table file at path.
int d_copy(const DBF& table, const std::string& path);
// Sorts the file by the number in field 1, ascending; the record that was
// current stays current under its new number.
int d_sorting(DBF& table);
// Writes a text description of the table's fields to the file at path.
int d_stat(const DBF& table, const std::string& path);

}  // namespace zefa
