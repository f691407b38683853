#pragma once
// The installation's nuclide and isomer tables (gNuclideDatabase and
// gIsomerDatabase): the records the application keeps for them, opened by
// start-up and closed at the end.

#include "platform/dbase/dbase.h"

namespace zefa {

class ProgramDatabases {
 public:
  // Points gNuclideDatabase and gIsomerDatabase at these records, with the
  // paths "bin/zefa2016.dbf" and "bin/isomer.dbf" of the program directory.
  ProgramDatabases();
  // Closes the tables that are open and forgets them.
  ~ProgramDatabases();
  ProgramDatabases(const ProgramDatabases&) = delete;
  ProgramDatabases& operator=(const ProgramDatabases&) = delete;

 private:
  DBF nuclides_;
  DBF isomers_;
};

// Opens the nuclide table; 0, or the status of the failure.
int OpenNuclideDatabase();

// (Re)opens the isomer table from the configured file (gIsomerDatabaseFile,
// a relative name under the program directory's "bin") and rebuilds the
// isomer entries of the registry. A table that does not open, or lacks the
// isomer fields, is reported to the user and left closed.
void OpenIsomerDatabase();

}  // namespace zefa
