#pragma once
// The mass model through which every mass excess of the program is looked up.
// It owns three tables: the masses of the nuclide database (0), of the user's
// mass-excess file (1) and the working table the program reads (2).
//
// Mass code = method x 10000 + database x 100 + formula. A code whose method
// part is not 0 means the mass formula (code mod 100); otherwise code / 100
// names the table. 201, the working table, is the default everywhere.

#include <array>
#include <memory>
#include <string>

#include "foundation/mass_table.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

class Celement;

inline constexpr int kWorkingTableCode = 201;

// The parts of a mass code the model holds; others are brought into them.
inline constexpr QuantityRange kMassMethodRange = ChoiceRange(2);
inline constexpr QuantityRange kMassDatabaseRange = ChoiceRange(3);
inline constexpr QuantityRange kMassFormulaRange = ChoiceRange(3);

class s_mass {
 public:
  // method 0 database and calculation, 1 calculation only; database 0 the
  // nuclide database, 1 the user's file; formula 0..2 (mass_formula.h).
  // The user's file is the path table's mass file in the work folder's "bin".
  s_mass(int method, int database, int formula);
  ~s_mass();
  s_mass(const s_mass&) = delete;
  s_mass& operator=(const s_mass&) = delete;

  static int MakeCode(int method, int database, int formula);
  int GetCode() const { return MakeCode(method_, database_, formula_); }
  int GetMassMethod() const { return method_; }
  int GetMassDatabase() const { return database_; }
  int GetMassFormula() const { return formula_; }
  bool IsCode(int method, int database, int formula) const;
  // Stores the requested code; -1 keeps that part of the requested code. Returns it.
  int SetCode(int method, int database, int formula);
  // Switches to the requested code: false when it is the current one.
  bool ApplyCode();
  bool Set(int method, int database, int formula);

  // Loads the database masses into table 0 and the user's file into table 1;
  // a missing user's file is written from the database masses (Created()).
  // The model is then the one whose user's file is followed at each command.
  void LoadDatabaseMasses();
  // Reads the user's file again as LoadDatabaseMasses does (under the hold);
  // true when table 1 changed: counted, and the working table rebuilt when
  // made from it.
  bool ReadUserFileAgain();
  // Fills the working table from table 0 or 1, or from the formula for every
  // nucleus of the nuclide chart (method 1).
  void Rebuild();

  // Mass excess in MeV (its error in *error when asked) from table 0..2
  // (outside 0..2: table 0).
  double GetMassExcess(const Celement& nucleus, double* error = nullptr, int table = kWorkingTable);
  double LookupAZ(int A, int Z, double* error, int table);
  int GetTag(const Celement& nucleus, int table) const;
  int GetTagAZ(int A, int Z, int table) const;
  void SetUserEntry(int A, int Z, double value, double error, int tag, bool alsoWorking);
  // Writes the user table to its file; with method 0 and database 1 the
  // working table takes it over. 1 written, 0 not.
  int SaveUserTable();

  bool Created() const { return created_; }
  // The creation has been reported to the user.
  void ClearCreated() { created_ = false; }
  const std::string& Path() const { return path_; }
  s_me_table& Table(int index) { return *tables_[ValidTable(index)]; }

  static constexpr int kDatabaseTable = 0;
  static constexpr int kUserTable = 1;
  static constexpr int kWorkingTable = 2;

 private:
  static int ValidTable(int table) { return table >= 0 && table <= 2 ? table : 0; }
  void ReadUserFile();

  bool created_ = false;
  std::string path_;
  std::array<std::unique_ptr<s_me_table>, 3> tables_;
  int method_;
  int database_;
  int formula_;
  int code_;
};

extern s_mass* gMassModel;

// The number of changes made to the tables of any mass model (loads, rebuilds,
// user entries) since start: equal counts, masses as they were.
unsigned MassTableChanges();

// Mass excess (MeV) of (A, Z) under the mass code (below 0: 201); 0 with
// error 0 for A <= 0; -777 when unknown.
double MassExcess(double A, double Z, double* error, int code = kWorkingTableCode);
double NucleusMassExcess(const Celement& nucleus, double* error, int code = kWorkingTableCode);
// Binding energy Z x M(1H) + N x M(n) - mass excess (MeV) under the mass code.
double BindingEnergy(double A, double Z, double* error, int code = kWorkingTableCode);
double BindingEnergyOfNucleus(const Celement& nucleus, double* error, int code = kWorkingTableCode);

}  // namespace zefa
