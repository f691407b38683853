#include "engine/program_databases.h"

#include <string>

#include "engine/result_registry.h"
#include "foundation/background_work.h"
#include "foundation/followed_table_files.h"
#include "foundation/mass_model.h"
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

// An isomer table lacks the fields the calculations read.
bool WrongIsomerStructure(const DBF& table) { return IsDatabaseOpen(&table) && table.fieldCount != kIsomerFieldCount; }

// What was last derived from each database: the table and its rereads (the
// masses once for the program, the isomer entries and the answer of a change
// per thread, each thread with its own registry), and the unreadable files.
// A table not seen before was derived from as it was opened.
struct DerivedFrom {
  const DBF* table = nullptr;
  unsigned rereads = 0;
  // Whether the contents changed since; noted as derived now.
  bool Moved(const DBF* now) {
    const unsigned count = now ? now->rereads : 0;
    const bool moved = count != (table == now ? rereads : 0);
    table = now;
    rereads = count;
    return moved;
  }
};
DerivedFrom gMassesFrom;
thread_local DerivedFrom tNuclidesSeen;
thread_local DerivedFrom tIsomersFrom;
constexpr std::size_t kNuclides = 0, kIsomers = 1;
FollowedFiles<2> gDatabaseFiles;

// Reads a database's file again where it changed (before a write does too);
// an isomer table that cannot be read, or lacks the isomer fields, is closed,
// as a new process leaves it; the nuclide table stays as last read, since a
// new process would not start without it.
void ReadAgain(std::size_t i, DBF* table) {
  if (table == nullptr) return;
  if (FileMayDifferFromText(table->mark)) {
    const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the databases
    ExpectBackgroundWorkHeld();
    d_reread(*table, i == kIsomers);
    if (i == kIsomers && WrongIsomerStructure(*table)) {
      d_close(*table);
      table->unreadable = true;
    }
  }
  gDatabaseFiles.marks[i] = table->mark;
  gDatabaseFiles.Read(i, !table->unreadable);
}

// Where a command begins: the masses read from the nuclide database and the
// isomer entries are made again from a table whose contents changed.
bool FollowProgramDatabases() {
  ReadAgain(kNuclides, gNuclideDatabase);
  ReadAgain(kIsomers, gIsomerDatabase);
  if (gMassesFrom.Moved(gNuclideDatabase) && gMassModel) {
    const BackgroundWorkHold hold;
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
  }
  const bool isomersChanged = tIsomersFrom.Moved(gIsomerDatabase);
  if (isomersChanged) CollectIsomers();
  return tNuclidesSeen.Moved(gNuclideDatabase) || isomersChanged;
}

// The isomer table closed as unreadable goes by the message of the tables;
// the nuclide table held has its own.
void NameUnreadableDatabases(std::vector<std::string>& names) {
  gDatabaseFiles.NameUnreadable([](std::size_t i) { return i == kIsomers; }, names);
  std::vector<std::string> nuclides;
  gDatabaseFiles.NameUnreadable([](std::size_t i) { return i == kNuclides; }, nuclides);
  for (const std::string& path : nuclides)
    User().MessageBox("The nuclide database\n" + path +
                          "\ncannot be read (missing, damaged, not a regular file or not readable).\n"
                          "The program keeps the records it read last until the file is mended.",
                      kUnreadableTablesCaption, mb::kIconWarning);
}

const TableFileFollower kProgramDatabases(FollowProgramDatabases, NameUnreadableDatabases);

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
  } else if (WrongIsomerStructure(table)) {
    User().MessageBox("Wrong database structure!", path, mb::kIconError);
    d_close(table);
  }
  CollectIsomers();
  tIsomersFrom.Moved(&table);
}

}  // namespace zefa
