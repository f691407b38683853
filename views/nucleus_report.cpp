#include "views/nucleus_report.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "beamline/beam_line.h"
#include "beamline/calc_block.h"
#include "beamline/matter_blocks.h"
#include "engine/line_transmission.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/element_names.h"
#include "foundation/half_lives.h"
#include "engine/isomer_levels.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nuclide_database.h"
#include "foundation/number_text.h"
#include "foundation/tab_stops.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/nucleardata/branching_ratios.h"

namespace zefa {

namespace {

// A cell wider than 10 characters runs into its neighbour's column: 12 characters from column 35
// reach column 46, and the next entry, written from 45, overwrites the last two.
constexpr int kEntryColumn = 35;
constexpr int kEntryWidth = 10;

int EntryColumn(int j) { return kEntryColumn + kEntryWidth * j; }

// A report line: a buffer of blanks into which fields are written at their
// columns; later fields keep their columns whatever the earlier ones held.
class ReportLine {
 public:
  // The width is raised to at least 1 because the prefix is stored at index 0 straight away.
  explicit ReportLine(int width, char prefix = ' ') : text_(std::max(width, 1), ' ') { text_[0] = prefix; }
  // Writes the text from the column (the line grows when needed); returns the column after it.
  int Put(int column, std::string_view text) {
    // Growing comes first because replace throws when the column lies past the end. After that,
    // equal lengths are exchanged, so text at other columns does not shift.
    if (text_.size() < column + text.size()) text_.resize(column + text.size(), ' ');
    text_.replace(column, text.size(), text);
    return column + static_cast<int>(text.size());
  }
  // Moves the buffer out, so this is the last call on a line.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// A number printed with the format and tidied.
std::string Tidy(const char* format, double value) {
  // The format is a printf pattern with one double conversion; trimming comes last, on the
  // finished text.
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

std::string Trimmed(std::string text) {
  // A text of blanks alone gives an empty string. Otherwise "  12.5 " has its first character at 2
  // and its last at 5, so 4 characters are kept.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Also removes blanks inside the text, unlike Trimmed, so "1 2.5" becomes "12.5".
std::string WithoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Without a database the field is empty, and putting an empty text leaves the blanks of the line
// as they are.
std::string DatabaseField(std::string_view record, int field) {
  return gNuclideDatabase != nullptr ? Trimmed(gNuclideDatabase->table.FieldText(record, field)) : std::string();
}

// The nuclide states whose nuclei decay in two modes.
bool HasSecondDecayMode(int state) {
  constexpr int kTwoModeStates[] = {4, 6, 7, 9, 10, 12, 13, 14, 17, 18};
  return std::find(std::begin(kTwoModeStates), std::end(kTwoModeStates), state) != std::end(kTwoModeStates);
}

int MassFormula() { return gMassModel != nullptr ? gMassModel->GetMassFormula() : 0; }

}  // namespace

std::vector<int> SortedNucleusEntries(const Celement& nucleus) {
  // At least one stage is counted, so the limit stays above zero without options. With Z=20 and 2
  // stages it is 41 entries.
  const int stages = gOptions != nullptr ? std::max(gOptions->ChargeStateStageCount(), 1) : 1;
  const std::size_t limit = static_cast<std::size_t>(nucleus.GetZ() * stages + 1);
  std::vector<int> entries;
  // The limit cuts in registry order, before the sort, so an entry beyond it is left out even if
  // it would have ranked first. gLastResultIndex is itself a valid index, and empty slots are
  // skipped.
  for (int i = 0; i <= gLastResultIndex && entries.size() < limit; ++i)
    if (gResults[i] && gResults[i]->IsSameNucleus(nucleus)) entries.push_back(i);
  // The comparison must be strict: equal entries have to answer false, or the sort's ordering
  // requirement is broken.
  std::stable_sort(entries.begin(), entries.end(),
                   [](int a, int b) { return CompareResultEntries(*gResults[a], *gResults[b]) > 0; });
  return entries;
}

NucleusReport::NucleusReport(const Celement& nucleus, int mode) : nucleus_(nucleus), mode_(mode) {
  // These are borrowed pointers; the registry keeps ownership of the results.
  for (int i : SortedNucleusEntries(nucleus_)) entries_.push_back(gResults[i].get());
  inDatabase_ = NuclideRecordNumber(nucleus_) > 0;
  isomerListIndex_ = FindListedIsomer(nucleus_);
  isomerLevels_ = CountIsomerRecords(nucleus_) >= 1;
  // With entries present standIn_ stays null, and Entry and ShownEntries test exactly that to
  // choose between the two sources.
  if (!entries_.empty()) return;

  // Working on a copy keeps the nucleus, charge state and result changes below out of gCalc.
  standIn_ = gCalc != nullptr ? std::make_unique<Ccalc>(*gCalc) : std::make_unique<Ccalc>();
  // The stand-in is always the reported nucleus, whatever gCalc held last.
  if (!standIn_->IsSameNucleus(nucleus_)) standIn_->SetNucleus(nucleus_);
  if (gOptions != nullptr && gOptions->ChargeStateMode != 0 && mode_ != kNuclearDataReport) {
    standIn_->SetChargeStatesFromElectrons();
    TransmitAndRegister(*standIn_, true);
  }
  if (mode_ != kNuclearDataReport) {
    // The rates are zeroed after the transport, so neither values copied from gCalc nor any left
    // by the transport are shown.
    standIn_->ResizeResults();
    for (int slot : {kSlotIonProductionRate, kSlotReactionRate, kSlotAllReactionsRate}) standIn_->SetResult(slot, 0);
  }
}

// Three entries give 65 characters; none counts as one and gives 45.
int NucleusReport::ReportWidth() const { return kEntryWidth * std::max(EntryCount(), 1) + 35; }

// Three entries would need 75, so the minimum of 100 applies; six entries give 105. The builders
// make their lines one character shorter than this.
int NucleusReport::BufferWidth() const { return std::max(100, kEntryWidth * std::max(EntryCount(), 1) + 45); }

// Builds the sections from top to bottom; the mode decides which ones appear. The nuclear data
// mode leaves out charge states, columns, the secondary reaction note and the block note, but
// keeps the data, Q value, user cross section and isomer sections.
std::vector<std::string> NucleusReport::Lines() const {
  std::vector<std::string> lines;
  const int width = BufferWidth() - 1;
  const std::string blank(width, ' ');
  std::string separator(ReportWidth() - 1, '-');

  lines.push_back(blank);
  ReportLine title(width);
  title.Put(3, nucleus_.GetText(0));
  const int state = GetNuclideState(nucleus_);
  // The state is clamped because it indexes a table, while AddTransmissionState allows for values
  // of 0 and below. Put returns the end column, so Z and N follow the state text whatever its
  // length.
  const int end = title.Put(19, gNuclideStateText[std::clamp(state, 0, kNuclideStateCount - 1)]);
  title.Put(end + 1, Format("(Z=%d, N=%d)        %s", nucleus_.GetZ(), nucleus_.GetN(),
                            std::string(ElementName(nucleus_.GetZ())).c_str()));
  lines.push_back(title.Take());

  AddTransmissionState(lines);
  if (mode_ == kFullReport) AddReactionTotals(lines);
  if (mode_ != kNuclearDataReport) AddChargeStates(lines);
  if (Entry(0).GetSecondaryFlag() && mode_ != kNuclearDataReport) {
    lines.push_back("_Zero cross section has been changed due to secondary reactions!");
    lines.push_back(separator);
  }
  if (mode_ == kFullReport) AddColumns(lines);

  // From here on the separator carries the "+" style prefix; the one pushed above for secondary
  // reactions still starts with a plain dash.
  separator[0] = '+';
  lines.push_back(separator);
  if (mode_ != kNuclearDataReport) {
    lines.push_back("+ Total transmission includes blocks");
    BLOCK* last = DefaultSelectedBlock();
    lines.push_back(Format("+ from Target up to %s", last != nullptr ? last->GetLabel().c_str() : ""));
    lines.push_back(separator);
  }
  // Both a record number and a non-empty record are needed; if either is missing, the computed
  // values are printed instead. The record lives through the whole if statement, so the view
  // passed on stays valid.
  if (const std::string record = NuclideRecordText(nucleus_); inDatabase_ && !record.empty())
    AddDatabaseData(lines, record);
  else
    AddComputedData(lines);

  lines.push_back(blank);
  AddQValue(lines);
  lines.push_back(separator);
  AddUserCrossSections(lines);
  if (isomerLevels_) {
    // Having levels in the database does not mean that isomer results were calculated. The index
    // check and the cast, which also gives null for an empty slot, guard the unchecked cast in
    // AddIsomers.
    const int k = FindIsomerResult(nucleus_);
    if (k >= 0 && dynamic_cast<const Cisomer*>(gAuxResults[kIsomerResultBase + k].get()) != nullptr) {
      lines.push_back(separator);
      AddIsomers(lines);
    }
  }
  // Tabs are expanded last, since the computed data and isomer rows still contain them as column
  // stops.
  for (std::string& line : lines) ExpandTabs(line);
  return lines;
}

void NucleusReport::AddTransmissionState(std::vector<std::string>& lines) const {
  // A nucleus with entries, or the nuclear data mode, gets a blank line here instead of the zero
  // transmission notice.
  if (!standIn_ || mode_ == kNuclearDataReport) {
    lines.push_back(std::string(BufferWidth() - 1, ' '));
    return;
  }
  lines.push_back("_Transmission of this isotope is 0!");
  const int state = GetNuclideState(*standIn_);
  const bool showUnbound = gOptions != nullptr && gOptions->ShowUnbound != 0;
  const bool showUnknown = gOptions != nullptr && gOptions->ShowUnknown != 0;
  std::string special;
  // Nonexistence is tested first; unbound and unknown nuclei are mentioned just when their show
  // option is off, and other states add no line.
  if (state <= 0)
    special = "Isotope does not exist!";
  else if (state == kStateUnbound && !showUnbound)
    special = "Unbound isotope!  See \"isotope show options\".";
  else if (state == kStateUnknown && !showUnknown)
    special = "Unknown isotope!  See \"isotope show options\".";
  if (!special.empty()) lines.push_back("_Special case: " + special);
}

void NucleusReport::AddReactionTotals(std::vector<std::string>& lines) const {
  const bool abrasionFission = IsMechanismActive(kAbrasionFissionLow) || IsMechanismActive(kAbrasionFissionMiddle) ||
                               IsMechanismActive(kAbrasionFissionHigh);
  // With a single entry and no abrasion-fission the total is left to the column table, which drops
  // its own all-reactions row when there are several entries.
  if (EntryCount() <= 1 && !abrasionFission) return;
  const int width = BufferWidth() - 1;
  const Ccalc& first = Entry(0);
  lines.push_back("_");
  ReportLine total(width, '_');
  total.Put(0, "_All reactions total isotope rate");
  // The column's own format is used if the calculation block reaches that slot, otherwise a plain
  // exponent format.
  const char* format = gCalcBlock != nullptr && gCalcBlock->Count() > kSlotAllReactionsRate
                           ? gCalcBlock->Column(kSlotAllReactionsRate).format
                           : "%.2e";
  total.Put(35, Tidy(format, first.GetResult(kSlotAllReactionsRate)));
  total.Put(45, "pps");
  lines.push_back(total.Take());

  const double corrected = OverallTransmission(first, true);
  if (corrected > 0) {
    ReportLine overall(width);
    overall.Put(1, "and Overall isotope transmission");
    // Small values switch to an exponent to keep their digits: 0.004 is printed with %.3e, 12.5
    // with %.3f.
    overall.Put(35, Tidy(corrected < 0.01 ? "%.3e" : "%.3f", corrected));
    overall.Put(45, "%");
    lines.push_back(overall.Take());
  }
  // The two calls differ in the correction flag alone, so an unequal result means that the
  // correction changed the value.
  if (OverallTransmission(first, false) != corrected) {
    lines.push_back("+Overall transmission value has been corrected");
    lines.push_back("+for missing Abrasion-Fission Region(s) in transmission!!!");
  }
}

// Walks the beam line from one field element to the next and writes one row per stage. With two
// field elements it prints Q1 and Q2 under their labels, then stage 3 finds none and breaks.
// Without a field element there is still a Q1 row, named after the stripper or the target, and the
// walk ends there because previous becomes null.
void NucleusReport::AddChargeStates(std::vector<std::string>& lines) const {
  lines.push_back("_");
  BLOCK* previous = gFirstBlock;
  for (int stage = 1; previous != nullptr; ++stage) {
    BLOCK* next = previous->NextEnabled();
    BLOCK* field = next != nullptr ? next->NextFieldElement(false) : nullptr;
    std::string label;
    if (field != nullptr) {
      label = field->GetLabel();
    } else if (stage == 1) {
      label = gStripperBlock != nullptr && gStripperBlock->MaterialThickness() > 0 ? "stripper" : "target";
    } else {
      break;
    }
    ReportLine line(BufferWidth() - 1);
    line.Put(3, Format("Q%d(%s)", stage, label.c_str()));
    for (int j = 0; j < ShownEntries(); ++j) {
      const Ccalc& entry = Entry(j);
      // Stages count from 1 but charge states are stored from 0. An entry with fewer stages than
      // the beam line shows its general charge Q in the remaining rows.
      const int q = stage <= entry.GetChargeStateCount() ? entry.GetChargeState(stage - 1) : entry.GetQ();
      line.Put(EntryColumn(j), Format("%-3d", q));
    }
    lines.push_back(line.Take());
    previous = field;
  }
}

// Gives the text of one table cell. The caller must have checked gCalcBlock, which is dereferenced
// here without a test.
std::string NucleusReport::ColumnCell(const Ccalc& entry, int column) const {
  const CalcColumn& spec = gCalcBlock->Column(column);
  if (spec.state == kTextColumn) {
    if (entry.IsSetting()) return "BEAM";
    const int mechanism = entry.GetMechanism();
    return mechanism >= 0 && mechanism < kMechanismCount ? gMechanismShortNames[mechanism] : "";
  }
  if (column == kSlotTargetCrossSection && entry.IsSetting()) return "beam";
  // A result vector shorter than the column list reads as 0.
  const double v = column < entry.GetResultCount() ? entry.GetResult(column) : 0;
  const char* format = spec.format;
  // The thresholds apply to the raw value, before the percent scaling. In a percent column 0.005
  // takes %.3f and prints 0.5, 0.000002 takes %.2e and prints 2e-4 in exponent form, and 0.5 keeps
  // the column's format for 50. Zero falls to %.3f. Other columns keep their own format up to
  // 1000.
  if (spec.percent || v > 1000) {
    if (v > 0 && v < 1e-5)
      format = "%.2e";
    else if (v < 0.01)
      format = "%.3f";
    else if (v > 1)
      format = "%.2e";
  }
  return Tidy(format, spec.percent ? v * 100 : v);
}

void NucleusReport::AddColumns(std::vector<std::string>& lines) const {
  if (gCalcBlock == nullptr) return;
  // The leading columns: reaction, production rate, total ion transmission,
  // total of this reaction, total of all reactions, cross sections.
  constexpr int kLeadingOrder[] = {2, 0, 6, 1, 3, 4, 5};
  constexpr int kOrdered = static_cast<int>(std::size(kLeadingOrder));
  // At the first Faraday cup column a label is written without values; after it, text columns
  // alone are let through.
  const int cup = gCalcBlock->FirstFaradayCupColumn();
  bool cupWritten = false;
  for (int p = 0; p < gCalcBlock->Count(); ++p) {
    if (p == 4 && EntryCount() > 1) continue;  // the all-reactions total stands above
    // The first seven positions are a permutation of columns 0 to 6, so none is repeated or lost:
    // position 0 shows column 2, position 1 column 0. From position 7 on, position and column
    // agree.
    const int c = p < kOrdered ? kLeadingOrder[p] : p;
    const CalcColumn& spec = gCalcBlock->Column(c);
    if (spec.state == kNotApplyingColumn || !spec.shown) continue;
    if (cupWritten && spec.state != kTextColumn) continue;
    // An acting block column becomes a styled heading with the block's label and a percent mark,
    // and still carries its values.
    const bool heading = spec.state == kActingBlockColumn;
    std::string label = heading ? spec.blockLabel : spec.caption;
    if (c == kSlotTargetCrossSection && gOptions != nullptr && gOptions->MainMechanism == kIsolMethod)
      label = "Intensity Coefficient";
    ReportLine line(BufferWidth() - 1, heading || c == kSlotIonProductionRate ? '_' : ' ');
    line.Put(1, label);
    if (c == cup) {
      lines.push_back(line.Take());
      cupWritten = true;
      continue;
    }
    if (heading) line.Put(24, "(%)");
    for (int j = 0; j < ShownEntries(); ++j) line.Put(EntryColumn(j), ColumnCell(Entry(j), c));
    lines.push_back(line.Take());
  }
}

// Lays out three columns: the evaluation's value at 24, its error at 43 and the mass file's value
// at 60. The two codes differ in MakeCode's second argument, which selects the source for
// NuclearProperty.
void NucleusReport::AddDatabaseData(std::vector<std::string>& lines, std::string_view record) const {
  const int width = BufferWidth() - 1;
  const int databaseCode = s_mass::MakeCode(0, 0, MassFormula());
  const int fileCode = s_mass::MakeCode(0, 1, MassFormula());

  ReportLine header(width, '_');
  header.Put(0, "_" + std::string(kMassEvaluationName) + " index");
  header.Put(24, DatabaseField(record, kFieldKey));
  header.Put(43, "error");
  header.Put(60, std::filesystem::path(gMassTableFile).filename().string());
  lines.push_back(header.Take());

  struct Quantity {
    const char* label;
    int valueField;  // 0: computed with the database code
    int errorField;
    int property;
  };
  // Binding energy shares the error field of the mass excess. The two beta decay rows have no
  // record field, so their 0 sends them to the computed branch.
  constexpr Quantity kQuantities[] = {
      {"Mass excess, [MeV]", kFieldMassExcess, kFieldMassExcessError, kMassExcessProperty},
      {"Binding energy", kFieldBindingEnergy, kFieldMassExcessError, kBindingEnergyProperty},
      {"Beta- decay", 0, 0, kQBetaMinus},
      {"Beta+ decay", 0, 0, kQBetaPlus},
      {"S(2n)", kFieldS2n, 18, kS2n},
      {"S(2p)", kFieldS2p, 19, kS2p},
      {"Q(alpha)", kFieldQAlpha, 20, kQAlpha},
      {"S(n)", kFieldSn, 21, kSn},
      {"S(p)", kFieldSp, 22, kSp},
  };
  for (const Quantity& q : kQuantities) {
    ReportLine line(width);
    line.Put(1, q.label);
    if (q.valueField > 0) {
      line.Put(24, DatabaseField(record, q.valueField));
      line.Put(43, DatabaseField(record, q.errorField));
    } else {
      // The error starts as absent; if the call leaves it so, column 43 stays blank.
      double error = kAbsentValue;
      line.Put(24, Format("%.4f", NuclearProperty(nucleus_, q.property, &error, databaseCode)));
      if (error != kAbsentValue) line.Put(43, Format("%.4f", error));
    }
    line.Put(60, WithoutBlanks(Format("%.4f", NuclearProperty(nucleus_, q.property, nullptr, fileCode))));
    lines.push_back(line.Take());
  }

  std::string note;
  // The returned half-life is dropped: the call is made for its note, and it must precede the
  // branches below that choose the wording.
  DatabaseHalfLife(nucleus_, nullptr, &note);
  ReportLine halfLife(width);
  if (gHalfLifeNote.PrivateUnit) {
    halfLife.Put(1, "T1/2 note:");
    halfLife.Put(24, note);
  } else if (gHalfLifeNote.StableLimit > 0) {
    halfLife.Put(1, "<Stable> Abundance:");
    halfLife.Put(24, Format("%.4g%%", gHalfLifeNote.StableLimit));
  } else {
    halfLife.Put(1, "T 1/2");
    // Blanks are removed first because atof stops at a blank inside a number.
    const std::string value = WithoutBlanks(DatabaseField(record, kFieldHalfLife));
    // A zero or non-numeric value is not printed and the unit moves to column 25. With "12.3" the
    // value ends before column 28 and the unit starts at 29.
    int end = std::atof(value.c_str()) != 0 ? halfLife.Put(24, value) : 24;
    end = halfLife.Put(end + 1, DatabaseField(record, kFieldHalfLifeUnit));
    halfLife.Put(43, WithoutBlanks(DatabaseField(record, kFieldHalfLifeError)));
  }
  lines.push_back(halfLife.Take());

  if (HasSecondDecayMode(GetNuclideState(nucleus_))) {
    const double b = FirstBranchShare(nucleus_);
    ReportLine branching(width);
    branching.Put(1, "Branching");
    // The second share is the remainder to one: b = 0.97 gives 97 and 3 percent.
    branching.Put(24, Tidy("%.3f", b * 100) + "%, " + Tidy("%.3f", (1 - b) * 100) + "%");
    lines.push_back(branching.Take());
  }
}

void NucleusReport::AddComputedData(std::vector<std::string>& lines) const {
  const int width = BufferWidth() - 1;
  lines.push_back(" Information for this isotope is absent in the " + std::string(kMassEvaluationName) +
                  " database!");
  // A missing mass model counts as method 1, so the branch that dereferences gMassModel is not
  // entered with a null pointer.
  const int method = gMassModel != nullptr ? gMassModel->GetMassMethod() : 1;
  std::string source;
  if (method == 0) {
    const bool file = gMassModel->GetMassDatabase() == s_mass::kUserTable;
    const std::string database = file ? std::filesystem::path(gMassTableFile).filename().string()
                                      : std::string(kMassEvaluationName);
    source = Format(" Database(%s) + LDM #%d", database.c_str(), MassFormula());
  } else {
    source = Format(" LDM #%d", MassFormula());
  }
  lines.push_back(source + " is used to get masses");
  lines.push_back(std::string(width, ' '));

  struct Quantity {
    const char* label;
    int property;
  };
  constexpr Quantity kQuantities[] = {
      {"ME", kMassExcessProperty}, {"BE", kBindingEnergyProperty}, {"BE/A", kBindingPerNucleon},
      {"S1n", kSn},                {"S2n", kS2n},                  {"S1p", kSp},
      {"S2p", kS2p},               {"Qa", kQAlpha},                {"BetaM", kQBetaMinus},
      {"BetaP", kQBetaPlus},
  };
  for (const Quantity& q : kQuantities) {
    // Declared inside the loop so that one row's error cannot carry over to the next.
    double error = kAbsentValue;
    const double value = NuclearProperty(nucleus_, q.property, &error, kWorkingTableCode);
    ReportLine line(width);
    line.Put(1, q.label);
    line.Put(12, Format("%.3f", value) + (error != kAbsentValue ? Format("\t %.3f", error) : std::string()));
    lines.push_back(line.Take());
  }
}

void NucleusReport::AddQValue(std::vector<std::string>& lines) const {
  const bool coulombFission = gOptions != nullptr && gOptions->MainMechanism == kCoulombFission;
  double error = kAbsentValue;
  const std::optional<Celement> target = TargetNucleus();
  // Coulomb fission is asked for without a target and labelled "b"; other mechanisms need one and
  // are labelled "b+t". With no target the value stays absent and the unknown line is printed.
  const double q = coulombFission ? ReactionQValue(nucleus_, &error, std::nullopt, false, false)
                   : target         ? ReactionQValue(nucleus_, &error, target, false, false)
                                    : kAbsentValue;
  if (q == kAbsentValue) {
    lines.push_back(" Q-reaction is unknown");
    return;
  }
  std::string line = Format(" Q-reaction (%s -> f1+f2)  %.2f MeV", coulombFission ? "b" : "b+t", q);
  if (error != kAbsentValue) line += Format("   (error=%.4f MeV)", error);
  lines.push_back(line);
}

void NucleusReport::AddUserCrossSections(std::vector<std::string>& lines) const {
  const CSfile* store = gUserCrossSections;
  bool found = false;
  // A null store skips the loop and ends in the "none found" line.
  for (int i = 0; store != nullptr && i < store->Count(); ++i) {
    if (store->GetZ(i) != nucleus_.GetZ() || store->GetN(i) != nucleus_.GetN()) continue;
    found = true;
    const bool differential = store->GetEntryType(i) == 2;
    const int mechanism = store->GetMechanism(i);
    // The number after "N=" is the entry's index in the store, not the neutron number.
    // Differential entries take the "_" style, the others "+".
    lines.push_back(Format("%cN=%-4d user cross section : %.2e(%.2e)mb for %s  %s", differential ? '_' : '+', i,
                           store->GetCrossSection(i), store->GetCrossSectionError(i),
                           mechanism >= 0 && mechanism < kMechanismCount ? gMechanismNames[mechanism] : "",
                           differential ? "  [ Diff. CS ]" : " "));
  }
  if (!found) lines.push_back(" No user cross sections were found for this isotope");
}

void NucleusReport::AddIsomers(std::vector<std::string>& lines) const {
  // The cast is unchecked: Lines calls this after confirming that the slot exists and holds a
  // Cisomer.
  const auto& isomer = static_cast<const Cisomer&>(*gAuxResults[kIsomerResultBase + FindIsomerResult(nucleus_)]);
  const double perFragment = isomer.TotalDetected();
  // The rate is the detected gammas per fragment times the first entry's all-reactions rate: 0.02
  // per fragment at 1e4 per second gives 200 per second.
  lines.push_back(Format("+ Isomeric states: gamma/frag=%7.2e   IT=%7.2e/s", perFragment,
                         perFragment * Entry(0).GetResult(kSlotAllReactionsRate)));
  lines.push_back(std::string(BufferWidth() - 1, ' '));
  lines.push_back(" E_gamma\tT12[mks]\t  ITrt&Ig\t Efficien\tg-AcqGate\tProduct");
  for (int i = 0; i < isomer.GetLevelCount(); ++i) {
    const IsomerLevel& level = isomer.GetLevel(i);
    lines.push_back(Format("  %6.1f\t%8.3e\t  %6.1e\t% 7.2e\t% 7.2e\t% 7.2e", level.gammaEnergy, level.halfLife,
                           level.yield, level.efficiency, level.gateFraction, level.detected));
  }
}

}  // namespace zefa
