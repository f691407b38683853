#pragma once
// Status codes of the dBase table operations: 0 success, negative failure.
// -1 to -4 are the codes the database windows show after deleting a record.

#include "platform/system/file_text.h"

namespace zefa {

enum DbfStatus : int {
  kDbfOk = 0,
  kDbfProtected = -1,     // the table file may not be written
  kDbfWriteFailed = -2,   // the new file could not be written; the old one is intact
  kDbfRenameFailed = -3,  // the new file could not replace the old one, which is intact
  kDbfNotOpen = -4,       // the table is not open
  kDbfBadRecord = -5,     // no such record
  kDbfBadField = -6,      // no such field
  kDbfBadValue = -7,      // a text does not fit its field's type or width
  kDbfCannotRead = -8,    // the file is absent or cannot be read
  kDbfCorrupt = -9,       // not a dBase III table, or cut short
  kDbfBadStructure = -10, // a field list no dBase III table can hold
  kDbfChangedOnDisk = -11, // another program changed the record in the file: read again, nothing written
};

// The status of writing a table or listing file with ReplaceFileContents: a
// target that may not be written is kDbfProtected.
int DbfStatusOf(FileReplaceResult result);

}  // namespace zefa
