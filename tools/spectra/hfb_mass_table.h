#pragma once
// The outside HFB mass table: binding energies and pairing gaps of even-even
// nuclei, one nucleus per line ("Z N BE gapP gapN", MeV, BE negative; "!" or
// ";" starts a comment line), turned into the program's mass-excess file
// (".zme") with the odd nuclei formed from their even-even neighbours.

#include <string>

#include "foundation/mass_table.h"

namespace zefa {

// Line counts of a table; -1 while not counted.
struct HfbTableCounts {
  int comments = -1;
  int dataRows = -1;
  int total = -1;
  int refused = -1;  // data rows with a binding energy out of range (see IsBindingEnergy)
};

// Binding energies, proton and neutron pairing gaps by (A, Z); empty cells -777.
struct HfbTables {
  s_me_table binding{nullptr, 0, false};
  s_me_table protonGap{nullptr, 0, false};
  s_me_table neutronGap{nullptr, 0, false};
};

// Counts the lines of the table and, with `store`, keeps its data rows; a row
// with a binding energy not below 0 or beyond 10 MeV per nucleon, or a gap that
// is not finite, is refused: nothing of it is kept.
// Returns the data rows, or -1 (counts unchanged) when the file cannot be read.
int ReadHfbMassTable(const std::string& path, HfbTableCounts& counts, HfbTables* store);

// Forms the odd-N, odd-Z and odd-odd nuclei from their even-even neighbours.
void FillOddNuclei(HfbTables& tables);

// Mass excesses (MeV) of the nuclei of Z 2..199 with a binding energy below 0;
// `skipped` receives the number of binding energies not below 0, which are
// not converted.
s_me_table MassExcessesFromBinding(const s_me_table& binding, int& skipped);

// The output beside the input: its extension replaced by (or, without one,
// followed by) ".zme".
std::string ZmeFileFor(const std::string& input);

struct HfbConversion {
  bool read = false;     // the input could be read
  bool written = false;  // the output was written
  int skipped = 0;       // refused rows and derived binding energies not below 0
};

// Reads the table, fills the odd nuclei and writes the mass excesses to output.
HfbConversion ConvertHfbMassTable(const std::string& input, const std::string& output);

}  // namespace zefa
