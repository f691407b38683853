/*
 * Keeps mass excesses in three tables and turns a mass code into either a table lookup or a
 * formula value. Loading fills the database table, then the user table from its file, and Rebuild
 * makes the working table from one of these or from the formula, so a new model needs a load and a
 * rebuild before its lookups mean anything. MassExcess and BindingEnergy reach the tables through
 * gMassModel. Loads, rebuilds and user entries raise one shared counter, and the model loaded last
 * is remembered so that its user file can be followed.
 */
#include "foundation/mass_model.h"

#include <algorithm>
#include <atomic>

#include "foundation/background_work.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/followed_table_files.h"
#include "foundation/mass_formula.h"
#include "foundation/nucleus.h"
#include "foundation/nuclide_database.h"
#include "foundation/paths.h"
#include "settings/program_paths.h"
#include "settings/databases.h"

namespace zefa {

s_mass* gMassModel = nullptr;

namespace {

std::atomic<unsigned> gMassTableChanges{0};

// 10102 splits into method 1, database 1 and formula 2; 201 into method 0, database 2 and formula
// 1.
int CodeMethod(int code) { return code / 10000; }
int CodeDatabase(int code) { return code % 10000 / 100; }
int CodeFormula(int code) { return code % 100; }

int Within(int value, const QuantityRange& range) {
  return std::clamp(value, static_cast<int>(range.lo), static_cast<int>(range.hi));
}

// The model whose masses were loaded last, and its user's file as it was when
// its table was last read: followed while that model is the program's.
const s_mass* gFollowedMassModel = nullptr;
FollowedFiles<1> gUserMassFiles;

bool FollowedModelInUse() { return gMassModel != nullptr && gMassModel == gFollowedMassModel; }

bool FollowUserMassFile() {
  return FollowedModelInUse() && gUserMassFiles.Follow([](std::size_t) { return gMassModel->Path(); },
                                                       [](std::size_t) { return gMassModel->ReadUserFileAgain(); });
}

// The user's file is in force while the working table is made from it.
void NameUnreadableUserMassFile(std::vector<std::string>& names) {
  gUserMassFiles.NameUnreadable(
      [](std::size_t) {
        return FollowedModelInUse() && gMassModel->GetMassMethod() == 0 && gMassModel->GetMassDatabase() == 1 &&
               gUserMassFiles.HeldFromItsFile(0);
      },
      names);
}

const TableFileFollower kUserMassFile(FollowUserMassFile, NameUnreadableUserMassFile);

bool SameMasses(s_me_table& a, s_me_table& b) {
  for (int Z = 0; Z <= kMassTableMaxZ; ++Z)
    for (int A = std::max(Z, 1); A <= Z + kMassTableMaxN; ++A) {
      if (a.HasValue(A, Z) != b.HasValue(A, Z) || a.GetTagAZ(A, Z) != b.GetTagAZ(A, Z)) return false;
      // Empty cells are skipped before LookupAZ because looking one up would extrapolate and store
      // a value, which changes the very table being compared.
      if (!a.HasValue(A, Z)) continue;
      double errorA = 0, errorB = 0;
      if (a.LookupAZ(A, Z, &errorA) != b.LookupAZ(A, Z, &errorB) || errorA != errorB) return false;
    }
  return true;
}

}  // namespace

s_mass::~s_mass() {
  // A new model allocated at the same address would otherwise pass for the one whose file is
  // followed.
  if (gFollowedMassModel == this) gFollowedMassModel = nullptr;
}

unsigned MassTableChanges() { return gMassTableChanges; }

s_mass::s_mass(int method, int database, int formula)
    : method_(Within(method, kMassMethodRange)),
      database_(Within(database, kMassDatabaseRange)),
      formula_(Within(formula, kMassFormulaRange)),
      code_(MakeCode(method, database, formula)) {
  path_ = gMassTableFile;
  MakeAbsolutePath(path_, JoinPath(gWorkDir, "bin"));
  for (int i = 0; i < 3; ++i) tables_[i] = std::make_unique<s_me_table>(this, i, true);
}

// Each part is clamped first, so that it cannot spill into the digits of its neighbour: 1, 0, 2
// gives 10002.
int s_mass::MakeCode(int method, int database, int formula) {
  return Within(method, kMassMethodRange) * 10000 + Within(database, kMassDatabaseRange) * 100 +
         Within(formula, kMassFormulaRange);
}

bool s_mass::IsCode(int method, int database, int formula) const {
  return MakeCode(method, database, formula) == GetCode();
}

// Only the request changes here. With 2 requested, the arguments 1, -1, -1 make it 10002, while
// GetCode and the tables stay as they are until ApplyCode.
int s_mass::SetCode(int method, int database, int formula) {
  if (method == -1) method = CodeMethod(code_);
  if (database == -1) database = CodeDatabase(code_);
  if (formula == -1) formula = CodeFormula(code_);
  code_ = MakeCode(method, database, formula);
  return code_;
}

bool s_mass::ApplyCode() {
  if (GetCode() == code_) return false;
  method_ = CodeMethod(code_);
  database_ = CodeDatabase(code_);
  // Estimated cells in tables 0 and 1 were computed with the old formula, so a change of formula
  // reloads both. formula_ is set first because FillMissingElements reads it during the load.
  if (CodeFormula(code_) != formula_) {
    formula_ = CodeFormula(code_);
    LoadDatabaseMasses();
  }
  Rebuild();
  return true;
}

bool s_mass::Set(int method, int database, int formula) {
  method_ = Within(method, kMassMethodRange);
  database_ = Within(database, kMassDatabaseRange);
  formula_ = Within(formula, kMassFormulaRange);
  code_ = GetCode();
  LoadDatabaseMasses();
  Rebuild();
  return true;
}

void s_mass::LoadDatabaseMasses() {
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the masses
  ExpectBackgroundWorkHeld();
  ++gMassTableChanges;
  s_me_table& database = *tables_[kDatabaseTable];
  database.Clear();
  if (IsDatabaseOpen(gNuclideDatabase)) {
    // Record by record, the current record and buffer of a window left as they are.
    const DBF& table = *gNuclideDatabase;
    for (int number = 1; number <= table.table.RecordCount(); ++number) {
      const std::string record = table.table.Record(number);
      double excess = 0, error = kAbsentValue, A = 0, Z = 0;
      if (!ReadRecordNumber(table, record, kFieldMassExcess, excess)) continue;
      ReadRecordNumber(table, record, kFieldMassExcessError, error);
      ReadRecordNumber(table, record, kFieldA, A);
      ReadRecordNumber(table, record, kFieldZ, Z);
      database.LoadCell(static_cast<int>(A), static_cast<int>(Z), excess, error);
    }
  }
  // The gaps are filled before the user's file is read because ReadUserFile may copy this table.
  database.FillMissingElements();

  gFollowedMassModel = this;
  ReadUserFile();
}

void s_mass::ReadUserFile() {
  gUserMassFiles.marks[0] = MarkOfFile(path_);
  s_me_table& user = *tables_[kUserTable];
  std::string text;
  if (user.Read(path_, &text)) {
    // The preset hydrogen cells are not counted, so a file that gave no cell has count 0 here even
    // though the table is not empty.
    const bool readable = user.Count() > 0;
    gUserMassFiles.Read(0, readable);
    user.FillMissingElements();
    // The table holds what these bytes give until an entry is set (SetUserEntry).
    if (readable) gUserMassFiles.KeepText(0, std::move(text));
    return;
  }
  // Read left the table untouched, so the database masses stand in for the file. Write puts out
  // cells with a tag other than 0, which keeps estimates out of the new file.
  user.CopyFrom(*tables_[kDatabaseTable]);
  created_ = user.Write(path_) == 1;
  if (created_) gUserMassFiles.marks[0] = MarkOfFile(path_);
  gUserMassFiles.Read(0, created_);
}

bool s_mass::ReadUserFileAgain() {
  const BackgroundWorkHold hold;  // the Monte Carlo windows' workers read the masses
  s_me_table held(this, kUserTable, true);
  held.CopyFrom(*tables_[kUserTable]);
  ReadUserFile();
  if (SameMasses(held, *tables_[kUserTable])) return false;
  ++gMassTableChanges;
  if (method_ == 0 && database_ == 1) Rebuild();
  return true;
}

void s_mass::Rebuild() {
  const BackgroundWorkHold hold;
  ExpectBackgroundWorkHeld();
  ++gMassTableChanges;
  s_me_table& working = *tables_[kWorkingTable];
  working.Clear();
  if (method_ == 0) {
    working.CopyFrom(*tables_[database_ == 0 ? kDatabaseTable : kUserTable]);
    return;
  }
  const int code = GetCode();
  for (int Z = 1; Z <= kMassTableMaxZ; ++Z)
    for (int N = 0; N <= kMassTableMaxN; ++N) {
      // Nuclei passed over here stay empty; a later lookup still gets the formula, since
      // Extrapolate goes straight to it under method 1.
      if (NuclideStateAt(Z, N) <= 0) continue;
      double error = kAbsentValue;
      // Method 1 makes this code 10000 or more, so MassExcess takes the formula and never reads
      // the table being filled.
      const double excess = MassExcess(Z + N, Z, &error, code);
      working.SetEntryTagged(Z + N, Z, excess, error, 0);
    }
}

double s_mass::GetMassExcess(const Celement& nucleus, double* error, int table) {
  return LookupAZ(nucleus.GetA(), nucleus.GetZ(), error, table);
}

double s_mass::LookupAZ(int A, int Z, double* error, int table) {
  return tables_[ValidTable(table)]->LookupAZ(A, Z, error);
}

int s_mass::GetTag(const Celement& nucleus, int table) const {
  return GetTagAZ(nucleus.GetA(), nucleus.GetZ(), table);
}

int s_mass::GetTagAZ(int A, int Z, int table) const { return tables_[ValidTable(table)]->GetTagAZ(A, Z); }

void s_mass::SetUserEntry(int A, int Z, double value, double error, int tag, bool alsoWorking) {
  ++gMassTableChanges;
  if (this == gFollowedMassModel) gUserMassFiles.marks[0].text.reset();  // it no longer holds the file's bytes
  // A value of -777 makes each table extrapolate from its own cells, so the two may then store
  // different numbers.
  tables_[kUserTable]->SetEntryTagged(A, Z, value, error, tag);
  if (alsoWorking) tables_[kWorkingTable]->SetEntryTagged(A, Z, value, error, tag);
}

int s_mass::SaveUserTable() {
  const int written = tables_[kUserTable]->Write(path_);
  if (written == 1 && this == gFollowedMassModel) gUserMassFiles.marks[0] = MarkOfFile(path_);
  if (written == 1 && method_ == 0 && database_ == 1) {
    ++gMassTableChanges;
    tables_[kWorkingTable]->CopyFrom(*tables_[kUserTable]);
  }
  return written;
}

double MassExcess(double A, double Z, double* error, int code) {
  double ignored;
  if (!error) error = &ignored;
  if (A <= 0) {
    *error = 0;
    return 0;
  }
  *error = kAbsentValue;
  if (code < 0) code = kWorkingTableCode;
  if (CodeMethod(code) != 0) {
    const double B = FormulaBindingEnergy(A, Z, CodeFormula(code), true);
    // The -777 is passed on as it is; put into the sum below it would give a plausible but false
    // excess.
    if (B == kAbsentValue) return kAbsentValue;
    *error = 0;
    return Z * kHydrogenMassExcess + (A - Z) * kNeutronMassExcess - B;
  }
  if (!gMassModel) return kAbsentValue;
  // Dividing by 100 leaves the table index: 201 gives 2, 100 gives 1 and 2 gives 0. Fractions of A
  // and Z are cut off.
  return gMassModel->LookupAZ(static_cast<int>(A), static_cast<int>(Z), error, code / 100);
}

double NucleusMassExcess(const Celement& nucleus, double* error, int code) {
  return MassExcess(nucleus.GetA(), nucleus.GetZ(), error, code);
}

double BindingEnergy(double A, double Z, double* error, int code) {
  double ignored;
  if (!error) error = &ignored;
  // The formula gives the binding energy directly, so the detour through the excess is skipped.
  // The error is reported as unknown (-777) here, while MassExcess reports 0 for the same code.
  if (A > 0 && CodeMethod(code) != 0) {
    *error = kAbsentValue;
    return FormulaBindingEnergy(A, Z, CodeFormula(code), true);
  }
  const double excess = MassExcess(A, Z, error, code);
  // Tested after the call so that *error has already been set to 0.
  if (A <= 0) return 0;
  if (excess == kAbsentValue) return kAbsentValue;
  return Z * kHydrogenMassExcess + (A - Z) * kNeutronMassExcess - excess;
}

double BindingEnergyOfNucleus(const Celement& nucleus, double* error, int code) {
  return BindingEnergy(nucleus.GetA(), nucleus.GetZ(), error, code);
}

}  // namespace zefa
