#pragma once
// The mass model through which every mass excess of the program is looked up.
// Until the mass tables are loaded it knows no nucleus and answers 0.

namespace zefa {

class Celement;

class s_mass {
 public:
  // method 0 database and calculation, 1 calculation only; database 0 the
  // nuclide database, 1 the user mass-excess file; formula 0..2.
  explicit s_mass(int method = 0, int database = 0, int formula = 2);

  int GetMassMethod() const { return method_; }
  int GetMassDatabase() const { return database_; }
  int GetMassFormula() const { return formula_; }
  // The combined code method x 10000 + database x 100 + formula, each part
  // clamped (method 0..1, database 0..2, formula 0..2).
  static int MakeCode(int method, int database, int formula);
  int GetCode() const { return MakeCode(method_, database_, formula_); }
  // Stores the requested code (-1 keeps that part of the stored request) and returns it.
  int SetCode(int method, int database, int formula);
  // Switches to the requested code; false when it is the current one.
  bool ApplyCode();

  // Mass excess in MeV (its error in *error when asked) from table 0..2.
  double GetMassExcess(const Celement& nucleus, double* error = nullptr, int table = 0) const;

 private:
  int method_;
  int database_;
  int formula_;
  int code_;  // the requested code
};

extern s_mass* gMassModel;

}  // namespace zefa
