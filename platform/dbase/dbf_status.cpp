/*
 * Translates the outcome of replacing a file into a table status; a value outside the enumerators
 * counts as a failed write.
 */
#include "platform/dbase/dbf_status.h"

namespace zefa {

int DbfStatusOf(FileReplaceResult result) {
  switch (result) {
    case FileReplaceResult::kWritten: return kDbfOk;
    case FileReplaceResult::kNotWritable: return kDbfProtected;
    case FileReplaceResult::kWriteFailed: return kDbfWriteFailed;
    case FileReplaceResult::kRenameFailed: return kDbfRenameFailed;
  }
  return kDbfWriteFailed;
}

}  // namespace zefa
