/*
 * Holds tables of display texts indexed by parameter type, ray file field id or separator setting,
 * and adapts a field's name to the chosen length unit.
 */
#include "montecarlo/parameter_names.h"

namespace zefa {

// The position is the parameter type, shared with the short names and units below, so an entry
// must move in all three tables together. A missing entry would still compile and leave a null
// pointer at the end.
const std::array<const char*, kMCParameterCount> gMCParameterNames = {
    "X [mm]",
    "X'(Theta) [mrad]",
    "Y [mm]",
    "Y'(Phi) [mrad]",
    "dP/P [%]",
    "Radial [mm]",
    "Angle [mrad]",
    "Energy [MeV/u]",
    "TKE [MeV]",
    "Momentum [MeV/c]",
    "Brho [T*m]",
    "Erho [MJ/C]",
    "Energy Loss [MeV]",
    "Range [mm]",
    "Length [m]",
    "Z [mm]",
    "Time of flight [ns]",
    "Length [m]",
    "Velocity   [cm/ns]",
    "Velocity_Z [cm/ns]",
    "Velocity_X [cm/ns]",
    "Velocity_Y [cm/ns]",
    "Velocity_XY [cm/ns]",
    "Mass (amu)",
    "A (mass number)",
    "Z (atomic number)",
    "N (neutron number)",
    "q (ion charge)",
    "Z-q",
    "A/q",
    "A-2q",
    "A-3q",
};

const std::array<const char*, kMCParameterCount> gMCParameterShortNames = {
    "X",  "X'", "Y",  "Y'", "dP", "Rad", "Ang", "E",   "TKE", "P",   "Br",  "Er",  "dE",   "Rng",  "L",    "Z",
    "ToF", "L", "V", "Vz", "Vx", "Vy",  "Vxy", "M",   "A",   "Z",   "N",   "q",   "Z-q", "A/q", "A-2q", "A-3q",
};

const std::array<const char*, kMCParameterCount> gMCParameterUnits = {
    "mm", "mrad", "mm", "mrad", "%",  "mm", "mrad", "MeV/u", "MeV", "MeV/c", "T*m", "MJ/C", "MeV", "mm", "m",  "mm",
    "ns", "m",    "cm/ns", "cm/ns", "cm/ns", "cm/ns", "cm/ns", " ", " ",   " ",     " ",   " ",    " ",   " ",  " ", " ",
};

// Field ids are not parameter types: 12 to 17 name other quantities here, and some units differ,
// such as GeV/c for the momentum.
const std::array<const char*, kRayFileFieldNameCount> gRayFileFieldNames = {
    "X [cm]",
    "X'(Theta) [mrad]",
    "Y [cm]",
    "Y'(Phi) [mrad]",
    "dP/P [%]",
    "Radial [cm]",
    "Angle [mrad]",
    "Energy [MeV/u]",
    "TKE [MeV]",
    "Momentum [GeV/c]",
    "Brho [T*m]",
    "Erho [MJ/C]",
    "Length from Target [m]",
    "Time from Target [ns]",
    "Energy Loss (MeV)",
    "Range (mm)",
    "Reaction",
    "Cross Section (mb)",
    "Velocity   [cm/ns]",
    "Velocity_Z [cm/ns]",
    "Velocity_X [cm/ns]",
    "Velocity_Y [cm/ns]",
    "Velocity_XY [cm/ns]",
    "Mass (amu)",
    "A (mass number)",
    "Z (atomic number)",
    "N  (neutron number)",
    "q (ion charge)",
    "Z-q",
    "A/q",
    "A-2q",
    "A-3q",
    "0 (empty)",
};

std::string RayFileFieldName(int id, int spatialUnit) {
  std::string name = gRayFileFieldNames[id];
  // Only the first letter of the unit changes: "X [cm]" with unit 0 becomes "X [mm]", and "Range
  // (mm)" with unit 1 becomes "Range (cm)". The id must lie in 0..32, as the lookup does not check
  // it.
  if (id == 0 || id == 2 || id == 5 || id == 15) name[name.find_last_of("[(") + 1] = spatialUnit == 1 ? 'c' : 'm';
  return name;
}

// The order matches the separator setting of s_RayFileData, 0 to 3.
const std::array<RayFileSeparator, 4> gRayFileSeparators = {{
    {'\t', "tab"},
    {';', "semicolon"},
    {',', "comma"},
    {' ', "space"},
}};

}  // namespace zefa
