/*
 * Converts evaluated mass, decay, ionization and material data into the texts, database tables,
 * character grids and cell tables of an installation. The decay outputs rest on one chain: decay
 * modes are grouped into families, the two leading families pick a chart state, the state names a
 * pair of decays, and the share of the first of them feeds the branching table and, for
 * approximate intensities, the alpha half-lives. ChartStateOf and FirstDecayShare must rank the
 * branches alike, so both go through LeadingModesOf. The builders keep no results between calls;
 * they return their product or write it to the given path.
 */
#include "data/installation_files.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "foundation/constants.h"
#include "foundation/element_names.h"
#include "foundation/half_lives.h"
#include "foundation/mass_table.h"
#include "foundation/text_format.h"
#include "platform/dbase/dbf_status.h"
#include "platform/chargestate/electron_shells.h"
#include "tools/nucleardata/radiation_model.h"

namespace zefa::data {

namespace {

constexpr int kMaxDatabaseZ = 130;
constexpr const char* kNoValue = "*";

// The evaluated energies come in keV; 1234.5 becomes the text 1.2345.
std::string MeV(double keV) { return Format("%.9g", keV / 1000); }
std::string MeVValue(const Measured& m) { return m.known ? MeV(m.value) : kNoValue; }
// An error is written only beside a known value, so a lone error never appears in a record.
std::string MeVError(const Measured& m) { return m.known && m.errorKnown ? MeV(m.error) : kNoValue; }

DbfField Text(const char* name, int width) { return {name, kDbfCharacter, width, 0}; }
DbfField Number(const char* name, int width) { return {name, kDbfNumeric, width, 0}; }

// The order here is the order of the texts that MakeNuclideTable passes to AddRecord: the values
// first, then the half-life, then the errors. A field moved or added here must be moved or added
// there too. ZN comes first because it is the sort key.
const std::vector<DbfField> kNuclideFields = {
    Number("ZN", 7),         Number("A", 3),         Text("EL", 2),          Number("Z", 3),
    Text("ME", 16),          Text("BE", 16),         Text("QBETA", 16),      Text("S2N", 16),
    Text("S2P", 16),         Text("QALPHA", 16),     Text("SN", 16),         Text("SP", 16),
    Text("T12", 16),         Text("T12_UNIT", 8),    Text("T12_ERR", 16),    Text("ME_ERR", 16),
    Text("QBETA_ERR", 16),   Text("S2N_ERR", 16),    Text("S2P_ERR", 16),    Text("QALPHA_ERR", 16),
    Text("SN_ERR", 16),      Text("SP_ERR", 16),
};

// MakeIsomerTable fills these fields by position, so the two lists must change together; INDEX has
// to stay first as the sort key.
const std::vector<DbfField> kIsomerFields = {
    Number("INDEX", 10),    Number("A", 3),         Number("Z", 3),         Text("EGAMMA", 30),
    Text("EGAMMA_ERR", 30), Text("RATIO", 30),      Text("RATIO_ERR", 30),  Text("T12_US", 30),
    Text("T12_US_ERR", 30), Text("ELEVEL", 30),     Text("ELEVEL_ERR", 30), Text("JPI", 30),
    Text("IGAMMA", 30),     Text("IGAMMA_ERR", 30), Text("MGAMMA", 30),     Text("MRATIO", 30),
    Text("MRATIO_ERR", 30), Text("CONV", 30),       Text("CONV_ERR", 30),   Text("SOURCE", 30),
    Text("USER", 30),
};

// NUBASE units above the largest unit of the database, as multiples of it.
const std::map<std::string, double> kBeyondPetaYears = {{"Ey", 1e3}, {"Zy", 1e6}, {"Yy", 1e9}};

// Removes the marks wherever they stand, so "<5" and "~5" both become "5". The sense of a bound or
// an estimate is lost here; a caller that cares must look at the original text, as
// AlphaDecayPartialHalfLife does.
std::string WithoutMarks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '#' || c == '<' || c == '>' || c == '~'; }),
             text.end());
  return text;
}

// The larger number of an uncertainty text such as "0.6", "+5-3" or "10#"; -1 when none.
double UncertaintyOf(const std::string& text) {
  double largest = -1;
  const std::string clean = WithoutMarks(text);
  // strtod takes the sign along with the number: "+5-3" is read as 5 and then -3, and the absolute
  // values give 5. Where no number starts, the scan moves on by one character, so stray text
  // cannot stall the loop.
  for (const char* p = clean.c_str(); *p;) {
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p) {
      ++p;
      continue;
    }
    largest = std::max(largest, std::abs(value));
    p = end;
  }
  return largest;
}

// Fills the caller's index on the first call and only looks up afterwards. The index holds
// pointers into nubase, so the same unchanged vector must be passed on every call that shares an
// index. If two ground states have one key, the later one wins.
const NubaseState* GroundState(const std::vector<NubaseState>& nubase, int key, std::map<int, const NubaseState*>& index) {
  if (index.empty())
    for (const NubaseState& s : nubase)
      if (s.level == 0) index[s.Key()] = &s;
  const auto found = index.find(key);
  return found == index.end() ? nullptr : found->second;
}

// Decay modes that the chart treats alike. Delayed neutron and delayed proton emission are kept
// apart from plain beta decay because they have chart states of their own.
enum Family { kNone, kBetaMinus, kBetaMinusNeutron, kBetaPlus, kBetaPlusProton, kAlpha, kProton, kFission, kNeutron };

// The mode must match a name exactly. Modes not in the map, such as "IT", give kNone, and
// LeadingModesOf passes over them.
Family FamilyOf(const std::string& mode) {
  static const std::map<std::string, Family> kFamilies = {
      {"B-", kBetaMinus},        {"2B-", kBetaMinus},       {"B-A", kBetaMinus},    {"B-d", kBetaMinus},
      {"B-t", kBetaMinus},       {"B-p", kBetaMinus},       {"B-SF", kBetaMinus},   {"B-n", kBetaMinusNeutron},
      {"B-2n", kBetaMinusNeutron}, {"B-3n", kBetaMinusNeutron}, {"B-4n", kBetaMinusNeutron},
      {"B+", kBetaPlus},         {"EC", kBetaPlus},         {"e+", kBetaPlus},      {"2B+", kBetaPlus},
      {"EC+B+", kBetaPlus},      {"B+A", kBetaPlus},        {"B+pA", kBetaPlus},    {"B+SF", kBetaPlus},
      {"B+p", kBetaPlusProton},  {"B+2p", kBetaPlusProton}, {"B+3p", kBetaPlusProton},
      {"A", kAlpha},             {"p", kProton},            {"2p", kProton},        {"3p", kProton},
      {"SF", kFission},          {"n", kNeutron},           {"2n", kNeutron},       {"3n", kNeutron},
      {"4n", kNeutron},
  };
  const auto found = kFamilies.find(mode);
  return found == kFamilies.end() ? kNone : found->second;
}

// The chart state when no second family changes it. kNeutron has no case of its own because
// ChartStateOf settles neutron emitters before it gets here.
int SingleState(Family f) {
  switch (f) {
    case kBetaMinus: return 3;
    case kBetaMinusNeutron: return 17;
    case kBetaPlus: return 2;
    case kBetaPlusProton: return 18;
    case kAlpha: return 5;
    case kProton: return 8;
    case kFission: return 11;
    default: return kStateUnknown;
  }
}

// The order of the two families does not matter. The result 0 means that the pair has no state of
// its own, and ChartStateOf then falls back to the primary family alone.
int CombinedState(Family a, Family b) {
  static const struct {
    Family a, b;
    int state;
  } kPairs[] = {
      {kBetaPlus, kBetaMinus, 4}, {kAlpha, kBetaPlus, 6},  {kAlpha, kBetaMinus, 7},  {kProton, kBetaPlus, 9},
      {kProton, kAlpha, 10},      {kFission, kBetaPlus, 12}, {kFission, kBetaMinus, 13}, {kFission, kAlpha, 14},
      {kBetaMinus, kBetaMinusNeutron, 17}, {kBetaPlus, kBetaPlusProton, 18},
  };
  for (const auto& p : kPairs)
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return p.state;
  return 0;
}

constexpr double kStableSeconds = 1e20;          // the program's half-life of a stable nucleus
constexpr double kUnboundSeconds = 1e-12;        // shorter-lived particle emitters count as unbound
constexpr double kSecondModePercent = 0.01;      // a second decay mode of at least this branch (1e-4) is kept

// Decides which levels enter the isomer table and the isomer list: excited, of an accepted kind,
// with a known positive energy, a usable half-life and "IT" among the decay modes.
bool IsIsomericTransition(const NubaseState& s) {
  if (s.level == 0 || s.kind == 'r' || s.kind == 'i' || s.kind == 'j') return false;
  // The upper bound keeps the energy below the step of 10000 that separates neighbouring Z in the
  // key of MakeIsomerTable.
  if (!s.excitation.known || s.excitation.value >= 10000 || s.excitation.value <= 0) return false;
  const double seconds = HalfLifeSeconds(s);
  if (seconds <= 0 || seconds >= 1e30) return false;
  for (const DecayBranch& b : ParseDecayModes(s.decayModes))
    if (b.mode == "IT") return true;
  return false;
}

std::string Number6(double value) { return Format("%.6g", value); }

}  // namespace

// Special half-life words are handled before any number is read. For a stable nucleus the value is
// its abundance instead of a time, or "0" when the abundance is negative.
HalfLifeFields HalfLifeFieldsOf(const NubaseState& state) {
  if (state.halfLife == "stbl")
    return {state.abundance >= 0 ? Number6(state.abundance) : "0", kHalfLifeUnits[kUnitStable].name, kNoValue};
  if (state.halfLife == "p-unst") return {kNoValue, kHalfLifeUnits[kUnitUnbound].name, kNoValue};
  const std::string value = WithoutMarks(state.halfLife);
  const double error = UncertaintyOf(state.halfLifeError);
  // A half-life without a number or without a unit cannot be expressed, so the record says unknown
  // instead of giving half of the pair.
  if (value.empty() || state.unit.empty()) return {kNoValue, kHalfLifeUnits[kUnitUnknown].name, kNoValue};
  const auto beyond = kBeyondPetaYears.find(state.unit);
  if (beyond != kBeyondPetaYears.end()) {
    // Value and error are scaled together: 20 Ey with an error of 3 becomes 20000 Py with an error
    // of 3000.
    const double scale = beyond->second;
    return {Number6(std::atof(value.c_str()) * scale), "Py", error >= 0 ? Number6(error * scale) : kNoValue};
  }
  const std::string unit = state.unit == "s" ? "sec" : state.unit;
  // Entries from kUnitStable on are not accepted as the unit of a number.
  if (FindHalfLifeUnit(unit) >= kUnitStable) return {kNoValue, kHalfLifeUnits[kUnitUnknown].name, kNoValue};
  // The value stays the source's own text apart from its marks, so trailing zeros such as in
  // "2.50" survive; the error is reformatted from the parsed number.
  return {value, unit, error >= 0 ? Number6(error) : kNoValue};
}

// Adds the record; a refused one becomes a problem naming its key.
void AddRecord(DbfTable& table, const std::vector<std::string>& texts, SourceProblems* problems) {
  // Without a problem list a refused record is dropped silently, and the table building goes on
  // either way.
  const int status = table.AddRecord(texts);
  if (status != kDbfOk && problems)
    problems->push_back(Format("record %s not added (status %d)", texts.front().c_str(), status));
}

DbfTable MakeNuclideTable(const AmeTable& ame, const std::vector<NubaseState>& nubase, SourceProblems* problems) {
  // The union of both sources, so a nucleus known to just one of them still gets a record, and a
  // nucleus in both gets one.
  std::set<int> keys;
  for (const auto& [key, n] : ame) keys.insert(key);
  for (const NubaseState& s : nubase)
    if (s.level == 0) keys.insert(s.Key());

  DbfTable table;
  table.Create(kNuclideFields);
  std::map<int, const NubaseState*> index;
  for (int key : keys) {
    // The key is Z*1000 + N: 92146 splits into Z = 92 and N = 146.
    const int Z = key / 1000, N = key % 1000;
    if (Z >= kMaxDatabaseZ) continue;
    const NubaseState* ground = GroundState(nubase, key, index);
    const auto found = ame.find(key);
    const AmeNuclide* a = found == ame.end() ? nullptr : &found->second;
    // A key missing from the mass table must have come from a ground state, so ground is not null
    // when a is. The symbol below relies on the same rule.
    const Measured excess = a ? a->massExcess : ground->massExcess;
    std::string binding = kNoValue;
    // Total binding energy in MeV: the mass excesses of Z hydrogen atoms and N neutrons less that
    // of the atom. For helium-4, 2 * 7.289 + 2 * 8.071 - 2.425 gives about 28.30.
    if (excess.known) binding = Format("%.9g", Z * kHydrogenMassExcess + N * kNeutronMassExcess - excess.value / 1000);
    const HalfLifeFields halfLife = ground ? HalfLifeFieldsOf(*ground) : HalfLifeFields{kNoValue, "unknown", kNoValue};
    const Measured none;
    // Decay and separation energies exist only in the mass table; for a nucleus absent there this
    // yields an unknown value, which is written as "*".
    const auto value = [a, &none](Measured AmeNuclide::*field) { return a ? a->*field : none; };
    AddRecord(table, {
        Format("%d", key), Format("%d", Z + N), a ? a->symbol : ground->symbol, Format("%d", Z),
        MeVValue(excess), binding, MeVValue(value(&AmeNuclide::betaMinus)), MeVValue(value(&AmeNuclide::s2n)),
        MeVValue(value(&AmeNuclide::s2p)), MeVValue(value(&AmeNuclide::qAlpha)), MeVValue(value(&AmeNuclide::sn)),
        MeVValue(value(&AmeNuclide::sp)), halfLife.value, halfLife.unit, halfLife.error, MeVError(excess),
        MeVError(value(&AmeNuclide::betaMinus)), MeVError(value(&AmeNuclide::s2n)), MeVError(value(&AmeNuclide::s2p)),
        MeVError(value(&AmeNuclide::qAlpha)), MeVError(value(&AmeNuclide::sn)), MeVError(value(&AmeNuclide::sp)),
    }, problems);
  }
  table.SortByFirstField();
  return table;
}

DbfTable MakeIsomerTable(const std::vector<NubaseState>& nubase, SourceProblems* problems) {
  DbfTable table;
  table.Create(kIsomerFields);
  for (const NubaseState& s : nubase) {
    if (!IsIsomericTransition(s)) continue;
    const double seconds = HalfLifeSeconds(s);
    const double error = UncertaintyOf(s.halfLifeError);
    // Seconds in one unit of the stated half-life, used to convert the error, which is given in
    // that same unit. For 2.5 ms with an error of 0.3 the factor is 0.001, and the error becomes
    // 300 us.
    const double perSecond = seconds / std::atof(WithoutMarks(s.halfLife).c_str());
    const std::string energy = Number6(s.excitation.value);
    // Absent values in this table are a blank, not the "*" of the nuclide table.
    const std::string energyError = s.excitation.errorKnown ? Number6(s.excitation.error) : " ";
    // Orders the records by A, then Z, then energy cut to a whole number: A = 180, Z = 73 and
    // energy 77.2 give 180730077.
    const long key = s.A * 1000000L + s.Z * 10000L + static_cast<long>(s.excitation.value);
    AddRecord(table, {
        Format("%ld", key), Format("%d", s.A), Format("%d", s.Z), energy, energyError, "10", "AP",
        Number6(seconds * 1e6), error >= 0 ? Number6(error * perSecond * 1e6) : " ", energy, energyError,
        s.spinParity.empty() ? " " : s.spinParity, "100", "AP", " ", " ", " ", " ", " ", "NUBASE2020", " ",
    }, problems);
  }
  table.SortByFirstField();
  return table;
}

std::string MakeIsomerList(const std::vector<NubaseState>& nubase) {
  std::set<std::pair<int, int>> listed;  // (A, Z)
  std::string text;
  for (const NubaseState& s : nubase) {
    const double seconds = HalfLifeSeconds(s);
    // Both limits are included, so half-lives of exactly 1e-6 s and 1e-3 s qualify.
    if (!IsIsomericTransition(s) || seconds < 1e-6 || seconds > 1e-3) continue;
    // A nucleus is listed once, however many of its isomers qualify. It is marked only after the
    // tests above, so a rejected isomer does not hide a later good one.
    if (!listed.insert({s.A, s.Z}).second) continue;
    text += Format("%d%s,0,1\n", s.A, s.symbol.c_str());
  }
  return text;
}

namespace {

// An upper limit ("B- < 0.01") bounds a branch but is no value of it.
bool UpperLimit(const DecayBranch& b) { return b.relation == '<'; }

// The family of the first mode listed and the other family of the largest
// branch with a value of at least kSecondModePercent.
struct LeadingModes {
  Family primary = kNone;
  // Points into the vector given to LeadingModesOf, which must outlive this struct; null while
  // primary is kNone.
  const DecayBranch* primaryBranch = nullptr;  // the first branch listed
  Family second = kNone;
  double secondPercent = -1;
};

// The order of the list decides the primary family, not the size of the branch. For alpha 60,
// beta-plus 39 and fission 0.5 the result is alpha with beta-plus second at 39 percent.
LeadingModes LeadingModesOf(const std::vector<DecayBranch>& branches) {
  LeadingModes modes;
  for (const DecayBranch& b : branches) {
    const Family f = FamilyOf(b.mode);
    if (f == kNone) continue;
    if (modes.primary == kNone) {
      modes.primary = f;
      modes.primaryBranch = &b;
      continue;
    }
    // Another mode of the primary family is no second decay, but a delayed-particle family beside
    // its own beta decay is. The strict comparison keeps the earlier of two equal branches.
    if (f != modes.primary && !UpperLimit(b) && b.percent >= kSecondModePercent && b.percent > modes.secondPercent) {
      modes.second = f;
      modes.secondPercent = b.percent;
    }
  }
  return modes;
}

}  // namespace

// The tests run from the most decisive down: stable, declared unbound, then the decay families. A
// nucleus without a recognised mode is unknown.
int ChartStateOf(const NubaseState& state) {
  const double seconds = HalfLifeSeconds(state);
  if (seconds >= kStableSeconds) return kStateStable;
  if (state.halfLife == "p-unst") return kStateUnbound;

  const std::vector<DecayBranch> branches = ParseDecayModes(state.decayModes);
  const LeadingModes modes = LeadingModesOf(branches);
  const Family primary = modes.primary;
  if (primary == kNone) return kStateUnknown;
  if (primary == kNeutron) return kStateUnbound;
  // The test for seconds >= 0 keeps a negative half-life from passing as a very short one.
  if ((primary == kProton || primary == kAlpha) && seconds >= 0 && seconds < kUnboundSeconds) return kStateUnbound;
  // Alpha with a proton branch gives state 10. Beta-minus with a proton branch has no pair state,
  // so it falls through to the single state 3.
  if (modes.second != kNone) {
    const int combined = CombinedState(primary, modes.second);
    if (combined != 0) return combined;
  }
  return SingleState(primary);
}

ChartTable MakeNuclideStateTable(const std::vector<NubaseState>& nubase) {
  // Cells without a ground state keep '0'. A state is stored as one character counted from '0', so
  // state 3 is '3' and state 17 is 'A'; a reader has to subtract '0' rather than parse a digit.
  ChartTable table(kChartCellCount, '0');
  for (const NubaseState& s : nubase)
    if (s.level == 0 && s.Z >= 0 && s.Z <= kChartMaxZ && s.N() >= 0 && s.N() <= kChartMaxN && s.Key() != 0)
      table[s.Z * kChartRowLength + s.N()] = static_cast<char>('0' + ChartStateOf(s));
  return table;
}

ChartTable MakeDiscoveryTable(const std::vector<NubaseState>& nubase) {
  // Only whether a discovery year is given is stored, not the year itself.
  ChartTable table(kChartCellCount, '0');
  for (const NubaseState& s : nubase)
    if (s.level == 0 && s.discoveryYear > 0 && s.Z >= 0 && s.Z <= kChartMaxZ && s.N() >= 0 && s.N() <= kChartMaxN && s.Key() != 0)
      table[s.Z * kChartRowLength + s.N()] = '1';
  return table;
}

std::string MakeIonizationFile(const std::vector<IonizationEnergy>& energies) {
  std::string text;
  for (const IonizationEnergy& e : energies) {
    // Charge 0, the neutral atom, is allowed; a bare nucleus is not, since it has no electron left
    // to remove.
    if (e.Z < 1 || e.Z > 110 || e.ionCharge < 0 || e.ionCharge >= e.Z) continue;
    std::string shells = e.groundShells;
    // The comma separates the fields of the line, so commas inside the configuration become
    // blanks.
    std::replace(shells.begin(), shells.end(), ',', ' ');
    // The second field counts electrons, not charge: Z = 26 with charge 24 is written as 2.
    text += Format("%d,%d,%.10g,1,%s\n", e.Z, e.Z - e.ionCharge, e.energy, shells.c_str());
  }
  return text;
}

std::string MakeCompoundDictionary(const std::vector<ElementalMaterial>& elements,
                                   const std::vector<CompoundMaterial>& compounds, std::vector<std::string>* leftOut) {
  constexpr const char* kCategories[] = {"Nuclear physics materials", "Plastic-Polimers", "Liquids", "Gases"};
  constexpr int kSolids = 0;
  constexpr int kGases = 3;
  std::string text;
  // The position in kCategories is the category number of the compounds, so the names cannot be
  // reordered on their own. The elements are scanned on every pass, but each matches either the
  // solids or the gases.
  for (int category = 0; category < 4; ++category) {
    text += Format("*%s\n", kCategories[category]);
    for (const ElementalMaterial& m : elements) {
      const std::string_view name = ElementName(m.Z);
      if ((m.gas ? kGases : kSolids) != category || name.empty()) continue;
      // A string_view need not end in a zero byte, so its length is passed along with the pointer.
      text += Format("%.*s,%s,%.6g\n", static_cast<int>(name.size()), name.data(), m.symbol.c_str(), m.density);
    }
    for (const CompoundMaterial& m : compounds) {
      if (m.category != category) continue;
      std::string reason;
      const std::optional<std::string> formula = DictionaryFormula(m, &reason);
      if (formula)
        text += Format("%s,%s,%.6g\n", m.name.c_str(), formula->c_str(), m.density);
      else if (leftOut)
        leftOut->push_back(m.name + ": " + reason);
    }
  }
  return text;
}

// Nuclei with Z below 1 or an unknown mass excess get no cell. A missing error does not drop the
// nucleus; kAbsentValue takes its place.
bool WriteMassExcessTable(const AmeTable& ame, const std::string& path) {
  s_me_table table(nullptr, 0, true);
  for (const auto& [key, n] : ame)
    if (n.Z >= 1 && n.massExcess.known)
      table.LoadCell(n.A, n.Z, n.massExcess.value / 1000,
                     n.massExcess.errorKnown ? n.massExcess.error / 1000 : kAbsentValue);
  return table.Write(path) == 1;
}

namespace {

// The family of a decay index of gDecayPairs.
Family FamilyOfDecay(int decay) {
  // The position is the decay index, so this list must stay in step with the indices used in
  // gDecayPairs. Other indices, including a negative one for no decay, give kNone.
  static constexpr Family kFamilies[] = {kNone,   kNone,   kBetaPlus, kBetaPlusProton, kBetaMinus,
                                         kBetaMinusNeutron, kAlpha, kProton,  kFission};
  return decay >= 0 && decay < static_cast<int>(std::size(kFamilies)) ? kFamilies[decay] : kNone;
}

// The family whose intensity holds this one's: a delayed-particle branch is a part of its beta decay.
Family IntensityFamily(Family f) {
  if (f == kBetaMinusNeutron) return kBetaMinus;
  if (f == kBetaPlusProton) return kBetaPlus;
  return f;
}

}  // namespace

std::optional<double> FirstDecayShare(const NubaseState& state) {
  // The chart state is the index into gDecayPairs, and a negative second entry there marks a state
  // of one decay.
  const int chartState = ChartStateOf(state);
  if (chartState < 0 || chartState >= static_cast<int>(gDecayPairs.size())) return std::nullopt;
  const auto [first, second] = gDecayPairs[chartState];
  if (second < 0) return std::nullopt;
  const std::vector<DecayBranch> branches = ParseDecayModes(state.decayModes);
  const LeadingModes modes = LeadingModesOf(branches);
  // The state alone can name two decays, as 17 does for a nucleus with only delayed neutrons
  // listed; without a second intensity there is nothing to share out.
  if (modes.second == kNone) return std::nullopt;
  // The second branch has its own intensity and the first listed the rest,
  // whether it is given as "~100", "?" or a bound, or as the value the rest
  // comes to (a delayed-particle branch is a part of its beta decay). When a
  // mode of a third family is listed, the two followed keep the ratio of
  // their given intensities instead: the third's share is not added to one
  // of them.
  const double secondShare = modes.secondPercent / 100;
  double primaryShare = 1 - secondShare;
  const DecayBranch& p = *modes.primaryBranch;
  // Tells whether a branch belongs to neither of the two decays followed. Families are compared by
  // the beta decay that contains them, so a delayed-neutron branch is not a third beside
  // beta-minus.
  const auto third = [&modes](const DecayBranch& b) {
    const Family f = IntensityFamily(FamilyOf(b.mode));
    return f != kNone && !UpperLimit(b) && f != IntensityFamily(modes.primary) && f != IntensityFamily(modes.second);
  };
  // A delayed branch is already counted in its beta decay, so the ratio would count it twice.
  // Beta-minus 100 with delayed neutrons 10 must give 0.9 for the plain part, not 100/110.
  const bool delayed = IntensityFamily(modes.second) == IntensityFamily(modes.primary);
  // For alpha 50, beta-plus 30 and fission 20 the alpha share becomes 50/80 = 0.625; without this
  // step it would be 0.7 and contain the fission part.
  if (!delayed && p.relation == '=' && p.percent > 0 && std::any_of(branches.begin(), branches.end(), third))
    primaryShare = p.percent / (p.percent + modes.secondPercent);
  // The pair has a fixed order while the primary is whatever the source lists first, so the share
  // is turned round when the two differ. The clamp catches intensities that add up to more than
  // 100 percent.
  const double share = FamilyOfDecay(first) == modes.primary ? primaryShare : 1 - primaryShare;
  return std::clamp(share, 0.0, 1.0);
}

bool WriteBranchingRatioTable(const std::vector<NubaseState>& nubase, const std::string& path) {
  s_me_table table(nullptr, 0, true);
  for (const NubaseState& s : nubase) {
    if (s.level != 0 || s.Z < 1 || s.N() < 0) continue;
    // Nuclei without a share get no cell, so an absent cell differs from a share of 0.
    if (const auto share = FirstDecayShare(s)) table.LoadCell(s.A, s.Z, *share, kAbsentValue);
  }
  return table.Write(path) == 1;
}

std::optional<double> AlphaDecayPartialHalfLife(const NubaseState& state) {
  // The marks are tested on the original text because they decide acceptance: estimates and bounds
  // are refused, while an approximate "~" half-life passes.
  if (state.level != 0 || state.halfLife.find_first_of("#<>") != std::string::npos) return std::nullopt;
  const double seconds = HalfLifeSeconds(state);
  // Written as a negated comparison so that a NaN is refused as well.
  if (!(seconds > 0) || seconds >= 1e30) return std::nullopt;
  for (const DecayBranch& b : ParseDecayModes(state.decayModes)) {
    if (b.mode != "A" || (b.relation != '=' && b.relation != '~') || b.estimated || !(b.percent > 0)) continue;
    // An approximate alpha intensity ("~100") of a chart state whose second
    // decay has its own takes the share the branching table gives it.
    const auto [first, second] = gDecayPairs[ChartStateOf(state)];
    const std::optional<double> firstShare = FirstDecayShare(state);
    // With beta-plus at 2 percent beside alpha "~100", the alpha share is 0.98, and a half-life of
    // 10 s gives about 10.2 s. This keeps the table consistent with the branching ratios.
    if (b.relation == '~' && firstShare && (first == kRadDecayAlpha || second == kRadDecayAlpha))
      return seconds / (first == kRadDecayAlpha ? *firstShare : 1 - *firstShare);
    // A half-life of 10 s with an alpha branch of 25 percent gives 40 s.
    return seconds * 100 / b.percent;
  }
  return std::nullopt;
}

bool WriteAlphaHalfLifeTable(const std::vector<NubaseState>& nubase, const std::string& path) {
  s_me_table table(nullptr, 0, true);
  for (const NubaseState& s : nubase) {
    // Excited levels need no test here, since AlphaDecayPartialHalfLife returns nothing for them.
    if (s.Z < 1 || s.N() < 0) continue;
    if (const auto seconds = AlphaDecayPartialHalfLife(s)) table.LoadCell(s.A, s.Z, *seconds, kAbsentValue);
  }
  return table.Write(path) == 1;
}

std::string MakeChargeExchangeFile(int Z) {
  static constexpr const char* kShellNames[] = {"K", "L", "M", "N", "O", "P", "Q"};
  // Capture into the projectile shells 1..6: a heavy ion's excited electron cascades down.
  constexpr int kLastCaptureShell = 6;
  const ShellOccupancy occupancy = AtomOccupancy(Z);
  std::string records;
  int count = 0;
  for (int g = 0; g < kSlaterGroupCount; ++g) {
    const SlaterGroup& group = kSlaterGroups[g];
    // Each shell is represented by its sp group, which yields one record per shell; the other
    // groups of the shell add no record.
    if (!group.sp) continue;
    // Electrons are summed over all groups with the same n, so the test for an empty shell covers
    // the whole shell and not just its sp part.
    int electrons = 0;
    for (int h = 0; h < kSlaterGroupCount; ++h)
      if (kSlaterGroups[h].n == group.n) electrons += occupancy[h];
    if (electrons == 0) continue;
    const std::string charge = Format("%.4f\n", SlaterEffectiveCharge(Z, occupancy, g));
    // The two equal charges are followed by two ranges: n to n for the target shell and 1 to 6 for
    // the capture shells.
    records += std::string(kShellNames[group.n - 1]) + "\n" + charge + charge +
               Format("%d\n%d\n%d\n%d\n", group.n, group.n, 1, kLastCaptureShell);
    ++count;
  }
  // The count leads the file but is known only after the loop, so the records are collected first.
  return Format("%d\n", count) + records;
}

}  // namespace zefa::data
