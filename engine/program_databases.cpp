#include "engine/program_databases.h"

#include <string>

#include "engine/result_registry.h"
#include "foundation/background_work.h"
#include "foundation/nuclide_database.h"
#include "foundation/paths.h"
#include "platform/system/user_channel.h"
#include "settings/databases.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

void CloseIfOpen(DBF* table) {
  if (IsDatabaseOpen(table)) d_close(*table);
}

}  // namespace

ProgramDatabases::ProgramDatabases() {
  nuclides_.path = gProgramDir + "bin/zefa2016.dbf";
  isomers_.path = gProgramDir + "bin/isomer.dbf";
  gNuclideDatabase = &nuclides_;
  gIsomerDatabase = &isomers_;
}

ProgramDatabases::~ProgramDatabases() {
  CloseIfOpen(gNuclideDatabase);
  CloseIfOpen(gIsomerDatabase);
  gNuclideDatabase = nullptr;
  gIsomerDatabase = nullptr;
}

int OpenNuclideDatabase() {
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the databases
  ExpectBackgroundWorkHeld();
  return gNuclideDatabase ? d_open(*gNuclideDatabase) : kDbfNotOpen;
}

void OpenIsomerDatabase() {
  if (gIsomerDatabase == nullptr) return;
  const BackgroundWorkHold hold;
  ExpectBackgroundWorkHeld();
  DBF& table = *gIsomerDatabase;
  CloseIfOpen(&table);
  std::string path = gIsomerDatabaseFile;
  MakeAbsolutePath(path, gProgramDir + "bin");
  table.path = path;
  if (const int status = d_open(table); status != kDbfOk) {
    User().MessageBox("Isomer database error! [code=" + std::to_string(status) + "]", path, mb::kIconInformation);
  } else if (table.fieldCount != kIsomerFieldCount) {
    User().MessageBox("Wrong database structure!", path, mb::kIconError);
    d_close(table);
  }
  CollectIsomers();
}

}  // namespace zefa
