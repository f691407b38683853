#pragma once
// What the ion mass calculator shows for a nucleus: the title line, three rows
// of ion masses with the electron binding energies included (charge 0, the
// chosen charge and Z), and one list row per charge state with its ionization
// and total binding energies.

#include <string>
#include <vector>

namespace zefa {

class Celement;

struct IonMassRow {
  std::string configuration;  // ground shells of the ion
  std::string bindingKeV;     // TBE(q) of the electrons left, "%.3f"
  std::string massAmu;        // "%.5f"
  std::string massGeV;        // "%.6f"
};

// "\"C\"      ----      Z = 6      ----      Carbon".
std::string IonTitleLine(const Celement& nucleus);
// The row of charge state q (cut to 0..Z), computed with the binding energies
// included whatever the program-wide flag says; the flag is left as it was.
IonMassRow IonMassRowTexts(const Celement& nucleus, int q);
// Columns 1..5 of the list row of charge state q of element Z: "%d+", the
// symbol of the isoelectronic element, the configuration, the ionization
// energy and TBE(q) in keV.
std::vector<std::string> IonListCells(int Z, int q);

}  // namespace zefa
