#pragma once
// Readers of the public evaluated tables the installation data are made from:
// the AME2020 mass table and reaction-energy tables, NUBASE2020 and the NIST
// ionization energies and the NIST elemental materials. Energies are kept in keV
// as published.

#include <map>
#include <string>
#include <vector>

namespace zefa::data {

// What is wrong with lines of a source file or records of a made table, one
// text each ("line 12: Z -3 out of range"); the generator fails on any.
using SourceProblems = std::vector<std::string>;

// A published number with its uncertainty; absent where the table has "*" or nothing.
struct Measured {
  bool known = false;
  double value = 0;
  double error = 0;
  bool errorKnown = false;
  bool estimated = false;  // from systematics ("#" in place of the decimal point)
};

// The number in a fixed-width field: "#" read as the decimal point, "*" or
// blanks as absent.
Measured ReadMeasured(const std::string& line, std::size_t start, std::size_t width, std::size_t errorStart,
                      std::size_t errorWidth);

// One nucleus of AME2020 (keV).
struct AmeNuclide {
  int Z = 0, N = 0, A = 0;
  std::string symbol;
  Measured massExcess, bindingPerNucleon, betaMinus;
  Measured s2n, s2p, qAlpha;  // reaction file 1
  Measured sn, sp;            // reaction file 2
};
using AmeTable = std::map<int, AmeNuclide>;  // by Z*1000 + N

// Fills the table from the mass file text; the reaction files add their values
// to the nuclei already there. Lines that are no data lines are skipped; a
// data line whose numbers form no nucleus, or whose values are no numbers
// within +-1e6 keV, is a problem and left out.
void ReadAmeMasses(const std::string& text, AmeTable& table, SourceProblems* problems = nullptr);
void ReadAmeReactions(const std::string& text, AmeTable& table, bool secondFile, SourceProblems* problems = nullptr);

// One state of NUBASE2020.
struct NubaseState {
  int A = 0, Z = 0;
  int level = 0;       // 0 ground state, 1.. isomers, levels, resonances, isobaric analogue states
  char kind = ' ';     // m, n (isomers), p, q (levels), r (resonance), i, j (IAS), x
  std::string symbol;  // element symbol
  Measured massExcess;      // keV
  Measured excitation;      // keV
  std::string halfLife;     // value text as published ("stbl", "p-unst", "12.32", "300#", ">1.2")
  std::string unit;         // NUBASE unit ("s", "ms", "y", "Ey", ...)
  std::string halfLifeError;
  std::string spinParity;   // "1/2+*", "(3/2-)"
  int discoveryYear = 0;
  std::string decayModes;   // "B-=100;B-n=0.5"
  double abundance = -1;    // % from "IS=", -1 when none

  int N() const { return A - Z; }
  int Key() const { return Z * 1000 + A - Z; }
};
// A line whose Z or A lies outside the tables (Z 0..200, 1 <= A, Z <= A) is a problem.
std::vector<NubaseState> ReadNubase(const std::string& text, SourceProblems* problems = nullptr);

// One decay mode of a NUBASE state: its name and branch in %, -1 when not given.
struct DecayBranch {
  std::string mode;
  double percent = -1;
  char relation = '=';     // '=', '~', '<', '>' or '?' as published
  bool estimated = false;  // from systematics ("#")
};
std::vector<DecayBranch> ParseDecayModes(const std::string& text);

// The half-life in seconds: -1 unknown, 0 particle-unstable, 1e30 stable.
double HalfLifeSeconds(const NubaseState& state);

// One ionization energy of NIST ASD.
struct IonizationEnergy {
  int Z = 0;
  int ionCharge = 0;  // charge of the ion being ionized
  double energy = 0;  // eV
  bool theoretical = false;
  bool semiEmpirical = false;
  std::string groundShells;  // of the ion being ionized, e.g. "1s2.2s2.2p2"
  std::string references;
};
// A data line (14 fields or more, a number first, an energy given) whose Z lies
// outside 1..200, whose ion charge is not a whole number in 0..Z-1 or whose
// energy is not a number in 0..1e7 eV is a problem and left out.
std::vector<IonizationEnergy> ReadIonizationEnergies(const std::string& csvText, SourceProblems* problems = nullptr);

// One elemental material of the NIST material set: its density (g/cm3; gases
// at 20 C and 1 atm) and state.
struct ElementalMaterial {
  int Z = 0;
  std::string symbol;
  double density = 0;
  bool gas = false;
};
// Lines "Z symbol name density I state ..." after '#' comment lines; "-" for a
// density means none (the element is left out). A line whose Z lies outside
// 1..200, whose symbol is not one or two letters or whose density is not a
// positive number is a problem and left out.
std::vector<ElementalMaterial> ReadElementalMaterials(const std::string& text, SourceProblems* problems = nullptr);

}  // namespace zefa::data
