/*
 * Parses the fixed-column, comma-separated and blank-separated source tables into plain records.
 * Most readers work in the same order: split the text into lines, pass silently over lines that do
 * not look like data, report data lines with impossible values, and store the rest. Nuclei are
 * keyed by Z*1000 + N, and ReadAmeReactions only fills in nuclei that ReadAmeMasses has already
 * stored, so the mass file must be read first. The strict checks run before the lenient number
 * reading, which would otherwise accept a number followed by stray characters. Problems are
 * collected only if the caller passes a list; bad lines are left out either way.
 */
#include "data/evaluated_tables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "foundation/constants.h"
#include "foundation/text_format.h"

namespace zefa::data {

namespace {

// Columns count from 0. A field that starts beyond the end of the line is empty and one that runs
// past it is cut short, so short lines need no special handling by the callers.
std::string Field(const std::string& line, std::size_t start, std::size_t width) {
  if (start >= line.size()) return "";
  std::string text = line.substr(start, width);
  const std::size_t first = text.find_first_not_of(" \r");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \r");
  return text.substr(first, last - first + 1);
}

// A whole number filling the field (blanks around it); false otherwise.
bool ReadInteger(const std::string& line, std::size_t start, std::size_t width, int& value) {
  const std::string text = Field(line, start, width);
  if (text.empty()) return false;
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  // Only a minus sign is allowed, and it needs digits after it; "+5", "-" and "1 2" all fail. On
  // failure value is left untouched, so a default set by the caller survives.
  if (digits == text.size() || !std::all_of(text.begin() + digits, text.end(), ::isdigit)) return false;
  value = std::atoi(text.c_str());
  return true;
}

// A number with '#' for the decimal point of an estimated value.
bool ParseNumber(std::string text, double& value, bool* estimated) {
  // More lenient than NumberFillingText: a leading number is enough and the rest is ignored.
  // "12#5" is read as 12.5 and "300#" as 300, both marked as estimated.
  if (text.empty() || text == "*") return false;
  const std::size_t hash = text.find('#');
  if (hash != std::string::npos) {
    text[hash] = '.';
    if (estimated) *estimated = true;
  }
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str();
}

constexpr int kLargestZ = 200;
constexpr double kLargestEnergy = 1e6;  // keV: above any mass excess or reaction energy of the tables

// A number filling its text ('#' as the decimal point), finite and within
// +-limit (0..limit when it must not be negative).
bool NumberFillingText(std::string text, double limit, bool nonNegative) {
  // Replacing every '#' is harmless, because a second point as in "1#2#" stops strtod before the
  // end and the text is rejected.
  std::replace(text.begin(), text.end(), '#', '.');
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value) &&
         std::fabs(value) <= limit && (!nonNegative || value >= 0);
}

// A field of a measured value and its uncertainty is absent ("*" or blank) or
// holds whole numbers within the energy limit, the uncertainty not negative.
bool SoundMeasuredFields(const std::string& line, std::size_t start, std::size_t width, std::size_t errorStart,
                         std::size_t errorWidth) {
  const std::string value = Field(line, start, width);
  // With no value the uncertainty is not examined, which matches ReadMeasured: it reads the
  // uncertainty only when the value is known.
  if (value.empty() || value == "*") return true;
  const std::string error = Field(line, errorStart, errorWidth);
  return NumberFillingText(value, kLargestEnergy, false) &&
         (error.empty() || error == "*" || NumberFillingText(error, kLargestEnergy, true));
}

// Adds "line n: text" to the problems (when they are collected).
void AddProblem(SourceProblems* problems, std::size_t index, const std::string& text) {
  // The index counts from 0, the reported line from 1.
  if (problems) problems->push_back(Format("line %zu: ", index + 1) + text);
}

std::string Letters(const std::string& text) {
  std::string letters;
  // The cast is needed because isalpha is undefined for negative char values.
  for (char c : text)
    if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
  return letters;
}

// Only the line feed is removed. A CR stays at the end, and Field, the CSV loop and the stream
// extraction each drop it on their own.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  return lines;
}

// Half-life units of NUBASE and their seconds (its year of 365.2422 days).
struct NubaseUnit {
  const char* name;
  double seconds;
};
constexpr double kYear = kSecondsPerYear;
// Units are compared as whole, case-sensitive texts, so "m" (minutes) and "ms", or "Py" and "ps",
// stay apart.
constexpr NubaseUnit kNubaseUnits[] = {
    {"ys", 1e-24}, {"zs", 1e-21}, {"as", 1e-18}, {"fs", 1e-15},          {"ps", 1e-12},          {"ns", 1e-9},
    {"us", 1e-6},  {"ms", 1e-3},  {"s", 1},      {"m", 60},              {"h", 3600},            {"d", 86400},
    {"y", kYear},  {"ky", kYear * 1e3}, {"My", kYear * 1e6}, {"Gy", kYear * 1e9}, {"Ty", kYear * 1e12},
    {"Py", kYear * 1e15}, {"Ey", kYear * 1e18}, {"Zy", kYear * 1e21}, {"Yy", kYear * 1e24},
};

}  // namespace

Measured ReadMeasured(const std::string& line, std::size_t start, std::size_t width, std::size_t errorStart,
                      std::size_t errorWidth) {
  Measured m;
  // An absent value leaves known false; the uncertainty is then not read and errorKnown stays
  // false as well.
  m.known = ParseNumber(Field(line, start, width), m.value, &m.estimated);
  if (m.known) m.errorKnown = ParseNumber(Field(line, errorStart, errorWidth), m.error, nullptr);
  return m;
}

void ReadAmeMasses(const std::string& text, AmeTable& table, SourceProblems* problems) {
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    AmeNuclide n;
    // Headings and other text lack whole numbers in these three columns, so they are passed over
    // without a problem being reported.
    if (!ReadInteger(line, 4, 5, n.N) || !ReadInteger(line, 9, 5, n.Z) || !ReadInteger(line, 14, 5, n.A)) continue;
    // A is redundant with Z + N, which makes it a check on the column positions: a shifted line
    // rarely still adds up.
    if (n.Z < 0 || n.Z > kLargestZ || n.N < 0 || n.A < 1 || n.A != n.Z + n.N) {
      AddProblem(problems, i, Format("Z %d, N %d, A %d is no nucleus", n.Z, n.N, n.A));
      continue;
    }
    if (!SoundMeasuredFields(line, 28, 14, 42, 12) || !SoundMeasuredFields(line, 54, 13, 68, 10) ||
        !SoundMeasuredFields(line, 81, 13, 94, 11)) {
      AddProblem(problems, i, "a value is no number within range");
      continue;
    }
    n.symbol = Letters(Field(line, 20, 3));
    n.massExcess = ReadMeasured(line, 28, 14, 42, 12);
    n.bindingPerNucleon = ReadMeasured(line, 54, 13, 68, 10);
    n.betaMinus = ReadMeasured(line, 81, 13, 94, 11);
    // A nucleus without a mass excess gets no entry, so the reaction files cannot add to it later.
    // Carbon-12 is stored under 6006.
    if (n.massExcess.known) table[n.Z * 1000 + n.N] = n;
  }
}

// These files give A and Z but no N, so N is formed as A - Z for the key. The flag secondFile
// selects both the number of value pairs read and the members they go to.
void ReadAmeReactions(const std::string& text, AmeTable& table, bool secondFile, SourceProblems* problems) {
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    int A = 0, Z = 0;
    if (!ReadInteger(line, 1, 3, A) || !ReadInteger(line, 8, 3, Z)) continue;
    if (Z < 0 || Z > kLargestZ || A < 1 || A < Z) {
      AddProblem(problems, i, Format("Z %d, A %d is no nucleus", Z, A));
      continue;
    }
    const int pairs = secondFile ? 2 : 3;
    bool sound = true;
    // Each pair takes 22 columns, 12 for the value and 10 for its uncertainty. For k = 1 the value
    // starts at column 34 and the uncertainty at 46.
    for (int k = 0; k < pairs; ++k) sound = sound && SoundMeasuredFields(line, 12 + 22 * k, 12, 24 + 22 * k, 10);
    if (!sound) {
      AddProblem(problems, i, "a value is no number within range");
      continue;
    }
    const auto found = table.find(Z * 1000 + A - Z);
    // A nucleus missing from the mass table is normal here and is not reported as a problem.
    if (found == table.end()) continue;
    const auto pair = [&line](int k) { return ReadMeasured(line, 12 + 22 * k, 12, 24 + 22 * k, 10); };
    AmeNuclide& n = found->second;
    if (secondFile) {
      n.sn = pair(0);
      n.sp = pair(1);
    } else {
      n.s2n = pair(0);
      n.s2p = pair(1);
      n.qAlpha = pair(2);
    }
  }
}

std::vector<NubaseState> ReadNubase(const std::string& text, SourceProblems* problems) {
  std::vector<NubaseState> states;
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    NubaseState s;
    int zzzi = 0;
    if (!ReadInteger(line, 0, 3, s.A) || !ReadInteger(line, 4, 4, zzzi)) continue;
    // The four-digit field is Z followed by one digit for the level: "0551" gives Z = 55 and level
    // 1.
    s.Z = zzzi / 10;
    s.level = zzzi % 10;
    // The level test catches small negative fields that the Z test misses: -5 / 10 is 0 in integer
    // division, but the remainder is -5.
    if (s.Z < 0 || s.Z > kLargestZ || s.A < 1 || s.N() < 0 || s.level < 0) {
      AddProblem(problems, i, Format("Z %d, A %d out of range", s.Z, s.A));
      continue;
    }
    s.kind = line.size() > 16 ? line[16] : ' ';
    s.symbol = Letters(Field(line, 11, 5));
    s.massExcess = ReadMeasured(line, 18, 13, 31, 11);
    s.excitation = ReadMeasured(line, 42, 12, 54, 11);
    s.halfLife = Field(line, 69, 9);
    s.unit = Field(line, 78, 2);
    s.halfLifeError = Field(line, 81, 7);
    s.spinParity = Field(line, 88, 14);
    // The result is ignored on purpose of the default: a blank year simply stays 0.
    ReadInteger(line, 114, 4, s.discoveryYear);
    s.decayModes = Field(line, 119, 200);
    // The isotopic abundance is listed among the decay modes under the name "IS". Without such an
    // entry, or without a number in it, the abundance remains -1.
    for (const DecayBranch& b : ParseDecayModes(s.decayModes))
      if (b.mode == "IS") s.abundance = b.percent;
    states.push_back(s);
  }
  return states;
}

// Each item between semicolons is cut at the first relation sign or blank. In "B-n=0.5" the cut is
// at position 3, giving mode "B-n", relation '=' and 0.5 percent. An item without any separator is
// all mode name, and one that starts with a separator has no name and is skipped.
std::vector<DecayBranch> ParseDecayModes(const std::string& text) {
  std::vector<DecayBranch> branches;
  std::istringstream items(text);
  std::string item;
  while (std::getline(items, item, ';')) {
    const std::size_t end = item.find_first_of("=<>~ ?");
    DecayBranch b;
    b.mode = item.substr(0, end);
    if (b.mode.empty()) continue;
    if (end != std::string::npos) {
      if (item[end] != ' ') b.relation = item[end];
      b.estimated = item.find('#') != std::string::npos;
      // The search starts at the separator, so the 2 in "2B-=100" is not taken for the branch.
      // strtod stops at the next blank, which leaves out an uncertainty written after the value.
      const std::size_t number = item.find_first_of("0123456789.", end);
      // A question mark means no branch is given, so percent keeps its -1.
      if (number != std::string::npos && item.find('?') == std::string::npos)
        b.percent = std::strtod(item.c_str() + number, nullptr);
    }
    branches.push_back(b);
  }
  return branches;
}

double HalfLifeSeconds(const NubaseState& state) {
  // These two words hold no number and would otherwise end up as unknown, so they are handled
  // before parsing.
  if (state.halfLife == "stbl") return 1e30;
  if (state.halfLife == "p-unst") return 0;
  double value = 0;
  std::string text = state.halfLife;
  // A limit is treated as the value itself: ">1.2" counts as 1.2. A text of "300#" with unit "ms"
  // gives 0.3 s.
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '<' || c == '>' || c == '~'; }),
             text.end());
  if (!ParseNumber(text, value, nullptr)) return -1;
  for (const NubaseUnit& u : kNubaseUnits)
    if (state.unit == u.name) return value * u.seconds;
  // Reached when the unit is blank or not in the table; the number alone says nothing about the
  // half-life.
  return -1;
}

std::vector<IonizationEnergy> ReadIonizationEnergies(const std::string& csvText, SourceProblems* problems) {
  constexpr double kLargestIonizationEnergy = 1e7;  // eV
  std::vector<IonizationEnergy> energies;
  const std::vector<std::string> lines = Lines(csvText);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Fields separated by commas; a quoted field may hold commas.
    std::vector<std::string> fields(1);
    // The quote state starts afresh on each line, so a quoted field cannot continue over a line
    // break. The quote characters themselves are dropped.
    bool quoted = false;
    for (char c : lines[i]) {
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) fields.emplace_back();
      else if (c != '\r') fields.back() += c;
    }
    // Field 13 is the last one read below, so this check covers every index used.
    if (fields.size() < 14) continue;
    IonizationEnergy e;
    char* end = nullptr;
    const long z = std::strtol(fields[0].c_str(), &end, 10);
    // The heading and rows without an energy end here silently; from the next test on a fault
    // counts as a problem.
    if (end == fields[0].c_str() || fields[4].empty()) continue;
    // The ion being ionized needs at least one electron, so its charge stays below Z: for carbon 5
    // is the highest. Allowing digits only also excludes negative charges. NumberFillingText
    // accepts 0, hence the separate test that the energy is above it.
    if (*end != '\0' || z < 1 || z > kLargestZ || fields[3].empty() ||
        fields[3].find_first_not_of("0123456789") != std::string::npos || std::atol(fields[3].c_str()) >= z ||
        !NumberFillingText(fields[4], kLargestIonizationEnergy, true) || std::strtod(fields[4].c_str(), nullptr) <= 0) {
      AddProblem(problems, i, "Z, ion charge or energy out of range");
      continue;
    }
    e.Z = static_cast<int>(z);
    e.ionCharge = std::atoi(fields[3].c_str());
    e.energy = std::strtod(fields[4].c_str(), nullptr);
    e.theoretical = fields[6] == "1";
    e.semiEmpirical = fields[7] == "1";
    e.groundShells = fields[9];
    e.references = fields[13];
    energies.push_back(e);
  }
  return energies;
}

std::vector<ElementalMaterial> ReadElementalMaterials(const std::string& text, SourceProblems* problems) {
  std::vector<ElementalMaterial> materials;
  const std::vector<std::string> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream fields(lines[i]);
    std::string z, symbol, name, density, excitation, state;
    if (!(fields >> z) || z[0] == '#') continue;
    // Fields are separated by blanks, so a name must be a single word. The excitation value is
    // read only to reach the state behind it.
    fields >> symbol >> name >> density >> excitation >> state;
    // Must come before the number check, which would report "-" as a problem instead of leaving
    // the element out quietly.
    if (density == "-") continue;
    char* end = nullptr;
    const long Z = std::strtol(z.c_str(), &end, 10);
    const double value = std::strtod(density.c_str(), nullptr);
    const bool symbolSound = (symbol.size() == 1 || symbol.size() == 2) && Letters(symbol) == symbol;
    // A line that ends early leaves density empty, which NumberFillingText rejects, so it is
    // reported here.
    if (*end != '\0' || Z < 1 || Z > kLargestZ || !symbolSound || !NumberFillingText(density, 1e3, true) ||
        value <= 0) {
      AddProblem(problems, i, "Z, symbol or density out of range");
      continue;
    }
    // Any state other than exactly "gas", including a missing one, counts as not a gas.
    materials.push_back({static_cast<int>(Z), symbol, value, state == "gas"});
  }
  return materials;
}

}  // namespace zefa::data
