/*
 * Builds the plain-text report of the calculated results as one string and can write it to a file.
 * ReportWriter collects the beam line's block lists when constructed; Text() then adds the header,
 * sorts the registry and appends the tables that the mode asks for to out_. The heads, rules and
 * rows of a table are built separately from the same block lists and the same number of charge
 * stages, so a column changed in one must be changed in the others. The transmission table and the
 * summary by reaction read stored results, while the three energy tables trace each fragment
 * through the line again.
 */
#include "views/block_panel_texts.h"
#include "views/results_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "beamline/wien_filter_block.h"
#include "deexcitation/prefragment_excitation.h"
#include "matter/charge_state_settings.h"
#include "beamline/fragment_trace.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/setting_statistics.h"
#include "beamline/transport_services.h"
#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/time_stamp.h"
#include "platform/system/progress_gauge.h"
#include "reactions/fragmentation_settings.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

constexpr const char* kVelocityModelLabels[] = {"Constant", "Borrel", "Rami", "Convolution", "Two-body reaction"};
constexpr const char* kMomentumModelLabels[] = {"Goldhaber", "Morrissey", "Friedman", "Convolution"};
constexpr const char* kExcitationModeLabels[] = {"Energy from Qg", "Excitation from dSurface",
                                                  "Excitation from Abrasion Model"};
constexpr const char* kIntensityUnitNames[] = {"enA", "pnA", "pps", "kW "};
constexpr const char* kDriftLabels[] = {"beam-line", "standard", "multipole", "e-quadrupole", "m-drift", "QUADrupole"};

constexpr int kBlockTableWidth = 91;
constexpr int kEnergyTablesRuleWidth = 106;
const std::string kIndent(14, ' ');

// An index outside the table gives "?", so an unexpected option value still prints instead of
// reading past the array. The table is taken by reference to keep its array type, which std::size
// needs.
template <typename T>
const char* Label(const T& table, int i) {
  return i >= 0 && i < static_cast<int>(std::size(table)) ? table[i] : "?";
}

const char* YesNo(int flag) { return flag != 0 ? "Yes" : "No"; }

// Zero times gives an empty text; this is how the charge state columns vanish from heads and rules
// when there are no stages.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Writes the text into the line from the column, over what stands there; the
// line grows when needed.
void PutAt(std::string& line, std::size_t column, const std::string& text) {
  if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
  line.replace(column, text.size(), text);
}

// The label centred in the width (cut to width - 1 characters when longer);
// the smaller half of the free room goes on the left.
std::string Centred(std::string label, int width) {
  // With width 13, a label of 8 characters leaves 5 free: 2 go left and 3 right. A label of 20 is
  // cut to 12, and the one free place goes right.
  if (static_cast<int>(label.size()) > width) label.resize(width - 1);
  const int room = width - static_cast<int>(label.size());
  return std::string(room / 2, ' ') + label + std::string(room - room / 2, ' ');
}

// Null for a block that is not matter, for matter that is not a BLOCK_Compound, and for a
// thickness of zero or less, so callers test the pointer alone.
BLOCK_Compound* ThickMatter(BLOCK* b) {
  auto* matter = b->IsMatter() ? dynamic_cast<BLOCK_Compound*>(b) : nullptr;
  return matter != nullptr && matter->Thickness() > 0 ? matter : nullptr;
}

// The registry's summed rate, "ALMOST : %-7.2g pps", and the entries in it whose nuclei the
// chart does not show.
std::string RateSumLine() {
  std::string line = Format("\n                    ALMOST : %-7.2g pps", gResultRateSum);
  if (const int hidden = ResultsTheChartHides(); hidden > 0)
    line += Format(" (with %d entries the chart does not show)", hidden);
  return line;
}

// Serves one report: the block lists and switches are read once in the constructor, and Text()
// moves the finished text out, so a second report needs a new object.
class ReportWriter {
 public:
  ReportWriter(const std::string& path, int mode) : path_(path), mode_(mode) {
    // Zero stages when charge states are switched off; the Q columns then drop out of the tables,
    // and sum rows appear only for the abrasion-fission mechanisms.
    stages_ = gOptions->ChargeStateMode != 0 ? gOptions->ChargeStateStageCount() : 0;
    secondary_ = gUseSecondaryReactions != 0;
    // This list starts at the target itself, whereas the line list below starts with the first
    // enabled block after the stripper. Both global blocks must exist, as they are used without a
    // test.
    for (BLOCK* b = gTargetBlock; b != nullptr; b = b->NextEnabled()) transmissionBlocks_.push_back(b);
    for (BLOCK* b = gStripperBlock->NextEnabled(); b != nullptr; b = b->NextEnabled()) {
      lineBlocks_.push_back(b);
      if (ThickMatter(b) != nullptr) lossBlocks_.push_back(b);
    }
  }

  std::string Text() {
    TMyGauge gauge("Calculation results");
    // The gauge lives only as long as this call, so AdvanceProgress, which uses the pointer, may
    // run only from the table methods called below.
    gauge_ = &gauge;
    gauge.Start();
    if (mode_ != kReportByReaction) Header();
    if (gLastResultIndex < 0) {
      out_ += RateSumLine() + "\n";
    } else {
      // Must come before the tables: the sum rows and the summary by reaction find the end of a
      // group by comparing an entry with the next one, so they rely on the order left here.
      SortResultsDescending();
      const int entries = gLastResultIndex + 1;
      // Each table advances the gauge once per entry. The full report has one transmission table
      // and three energy tables, so 50 entries make 200 rows and the 100th row shows 50 %.
      const int tables = mode_ == kReportTransmissionAndEnergies ? 4 : mode_ == kReportEnergies ? 3 : 1;
      rowTotal_ = entries * tables;
      if (mode_ == kReportByReaction) {
        SummaryByReaction();
      } else {
        if (mode_ != kReportEnergies) TransmissionTable();
        if (mode_ != kReportTransmission) EnergyTables();
      }
    }
    gauge.Finish();
    // A member is not moved by a plain return, so std::move is what spares a copy of the whole
    // report. out_ must not be relied on afterwards.
    return std::move(out_);
  }

 private:
  static const Ccalc& Entry(int i) { return *gResults[i]; }
  // An entry may hold fewer results than a caller asks for; a column outside its range, negative
  // included, reads as 0.
  static double R(const Ccalc& e, int column) {
    return column >= 0 && column < e.GetResultCount() ? e.GetResult(column) : 0;
  }

  void AdvanceProgress() {
    ++rowsDone_;
    gauge_->SetValue(rowsDone_ * 100 / std::max(rowTotal_, 1));
  }

  // "|%3d%s|": mass number and the two-character element symbol.
  static std::string NucleusLabel(const Ccalc& e) {
    // Padding a one-letter symbol, or cutting a longer text, to two characters keeps the label at
    // seven characters, which the table rules count on.
    std::string symbol = e.GetText(7, true);
    symbol.resize(2, ' ');
    return Format("|%3d%s|", e.GetA(), symbol.c_str());
  }
  // Writes one cell for each of the report's stages, not of the entry's: a stage that the entry
  // lacks prints as 0, so the later columns stay under their heads.
  std::string ChargeStates(const Ccalc& e) const {
    std::string text;
    for (int i = 0; i < stages_; ++i) text += Format("%3d|", i < e.GetChargeStateCount() ? e.GetChargeState(i) : 0);
    return text;
  }
  static std::string MechanismCode(const Ccalc& e) {
    return Format("%.2s|", Label(gMechanismCodes, e.GetMechanism()));
  }
  std::string StageHeads() const {
    std::string text;
    for (int i = 1; i <= stages_; ++i) text += Format("Q%-2d|", i);
    return text;
  }
  std::string Stages(const char* cell) const { return Repeat(cell, stages_); }

  // Header ------------------------------------------------------------------

  void Header() {
    out_ += Format("                    %s calculations     Version %s\n\n", std::string(kProductName).c_str(),
                   std::string(kProgramVersionText).c_str());
    TimeStamp now;
    GetTimeStamp(now);
    out_ += Format("  File : %s \nConfig : %s \nOption : %s \n  Date : %d-%d-%d    Time : %2d:%02d:%02d \n Title : %s \n\n",
                   path_.c_str(), gConfigurationFileName.c_str(), gOptionsFileName.c_str(), now.day, now.month,
                   now.year, now.hour, now.minute, now.second, gPaths[kExperimentTitlePath].c_str());
    // The value is fetched in the same unit that picks the label, so the number and its unit
    // agree.
    const int unit = gProjectile->GetIntensityUnit();
    out_ += Format("          Projectile : %s at %g MeV/u - Intensity : %g %.3s\n", gProjectile->Celement::GetText(1).c_str(),
                   gProjectile->GetEnergy(), gProjectile->GetIntensity(unit), Label(kIntensityUnitNames, unit));
    MatterLine("          Target     : ", *gTargetBlock);
    // A stripper of zero thickness gets no line in the header.
    if (gStripperBlock->Material().GetThicknessInCurrentUnit() != 0) MatterLine("          Stripper   : ", *gStripperBlock);
    out_ += Format("          Settings on: %s\n\n", gSettingNucleus->GetText(stages_ > 0 ? 4 : 0).c_str());
    out_ += Format("            Reaction : %s\n", Label(gMechanismNames, gOptions->MainMechanism));
    if (gOptions->MainMechanism == kProjectileFragmentation) FragmentationModel();
    out_ += Format("\n           Methods : Cross Section=%d  Charge states=%d  EnergyLoss=%d  NP=%i  NPevap=%i\n",
                   gOptions->CrossSectionMethod, gOptions->ChargeStateMethod, gOptions->EnergyLoss, gDefaultBinCount,
                   gEvaporationSettings.NPevaporation);
    if (stages_ > 0 && gOptions->ChargeStateMethod == 1)
      out_ += Format("            Correction for charge state distribution - Width=%.3f   gZt=%.3f\n",
                     gLeonCoefficients.width, gLeonCoefficients.correction);
    out_ += Format("                   : Secondary reactions=%s\n", secondary_ ? "On" : "Off");
    BlockTable();
  }

  void MatterLine(const char* head, BLOCK_Compound& block) {
    Compound& m = block.Material();
    // The 18 added spaces make the line longer than 40 before it is cut, so the thickness starts
    // at column 40 for any name. The heads passed in take 23 characters, which leaves 17 for the
    // material name; a longer one is cut.
    std::string line = head + m.GetText(0) + std::string(18, ' ');
    line.resize(40);
    line += Format("%-7g mg/cm2 (%-7g microns)\n", m.GetThickness(kMgPerCm2), m.GetThickness(kMicron));
    AppendAngle(line, m.GetAngle(), 72);
    out_ += line;
  }

  void FragmentationModel() {
    const ProgramOptions& o = *gOptions;
    const FragmentationSettings& f = gFragmentationSettings;
    // Method 0 has no model to name, so the velocity ratio itself is printed; the other methods
    // print their label.
    const std::string velocity =
        o.VelocityMethod == 0 ? Format("%.3f", f.velocityRatio) : Label(kVelocityModelLabels, o.VelocityMethod);
    out_ += Format("\n         Mechanism : Vopt/Vbeam=%s       Momentum=%s", velocity.c_str(),
                   Label(kMomentumModelLabels, o.MomentumMethod));
    if (o.VelocityMethod == 1)
      out_ += Format("\n                   : BindingEnergy=%.3f MeV    Shift of VV0 calc=%.4f", f.bindingEnergy,
                     f.velocityShift);
    out_ += Format("\n                   : Velocity options - Exceed=%s  g=%.3f MeV/fm^2", YesNo(f.velocityExceed),
                   gFireballSettings.surfaceCoefficient);
    if (o.VelocityMethod == 2) out_ += Format("  prefragment=%s", YesNo(o.RamiPrefragment));
    // The two sigma corrections are listed for the Goldhaber and Morrissey widths only, which are
    // momentum methods 0 and 1.
    if (o.MomentumMethod == 0 || o.MomentumMethod == 1)
      out_ += Format("\n                   : Momentum options - %s=%s       %s=%s", "Coulomb energy",
                     YesNo(o.SigmaCorr[0]), "Projectile mass", YesNo(o.SigmaCorr[1]));
    out_ += Format("\n                   : Sigma0=%.1f  SigmaD=%.1f  SigmaM=%.1f Sigma0conv=%.1f MeV/c", f.goldhaberSigma0,
                   f.sigmaD, f.morrisseySigma, f.convolutionSigma);
    if (o.MomentumMethod == 2) {
      out_ += Format("\n                   : mode=%s   prefragment=%s   coulomb=%s",
                     Label(kExcitationModeLabels, o.FriedmanMode), YesNo(o.FriedmanApf), YesNo(o.FriedmanCoulomb));
    } else if (o.MomentumMethod == 3) {
      // The clamped index serves the label table and both option arrays. They are indexed
      // directly, without Label's range check, so the clamp must stay and must match their three
      // modes.
      const int m = std::clamp(o.ConvolutionMethod, 0, 2);
      out_ += Format("\n                   : mode=%s     coef=%.4f     shift=%.4f", kExcitationModeLabels[m],
                     o.ConvolutionCoef[m], o.ConvolutionShift[m]);
    } else {
      out_ += Format("\n                   : Asymmetry=%.3f %%", o.MomentumAsymmetry);
    }
  }

  void BlockTable() {
    std::string letters;
    for (BLOCK* b : lineBlocks_) letters += b->Letter();
    const std::string rule = std::string(kBlockTableWidth, '=') + "\n";
    out_ += "\n          Configuration : " + letters + "        Momentum Acceptance dp/p=" +
            Format("%.2f", MomentumAcceptance()) + "% \n\n" + rule +
            "|     Block        |       Name      |            Principal characteristics               |\n" + rule;
    for (BLOCK* b : lineBlocks_) out_ += BlockRow(b);
    out_ += rule + "\n";
  }

  // Starts from an empty row of kBlockTableWidth (91) characters with separators at columns 0, 19,
  // 37 and 90, then writes the cells over the blanks. The kind is tested before each static_cast,
  // as the cast itself checks nothing. Matter without thickness keeps an empty last cell.
  static std::string BlockRow(BLOCK* b) {
    std::string row = "|" + std::string(18, ' ') + "|" + std::string(17, ' ') + "|" + std::string(52, ' ') + "|\n";
    PutAt(row, 2, b->Keyword());
    PutAt(row, 21, b->GetLabel());
    if (b->GetKind() == kDipoleBlock) {
      auto* dipole = static_cast<BLOCK_D*>(b);
      PutAt(row, 39, Format("Brho=%.4f Tm   (B=%.4f T)", dipole->MainField(), dipole->MagneticField()));
    } else if (b->GetKind() == kWienBlock) {
      auto* wien = static_cast<BLOCK_Wien*>(b);
      PutAt(row, 39, Format("E=%-6s kV/m     B=%-6s G", WienFieldText(wien->ElectricField()).c_str(),
                            WienFieldText(wien->MagneticField()).c_str()));
    } else if (b->GetKind() == kDriftBlock) {
      PutAt(row, 39, b->IsEmptyDrift() ? "slits" : Label(kDriftLabels, static_cast<BLOCK_Drift*>(b)->DriftType()));
    } else if (BLOCK_Compound* matter = ThickMatter(b)) {
      Compound& m = matter->Material();
      // The cells are written from left to right and later ones overwrite earlier ones: a material
      // name starting at 39 has 17 characters before the thickness at 56 covers its tail.
      PutAt(row, 39, m.GetText(0));
      PutAt(row, 56, Format("%-6g", m.GetThicknessInCurrentUnit()));
      PutAt(row, 64, m.UnitName(0, -1));
      if (b->GetKind() == kWedgeBlock)
        PutAt(row, 72, Format("Angle=%.1fmrad ", static_cast<BLOCK_Wedge*>(b)->SlopeAngle()));
    }
    return row;
  }

  // Transmission table ------------------------------------------------------

  std::string TransmissionRule() const {
    // Each part is as wide as its column with the separator: 4 for a charge state, 9 for the
    // secondary reaction coefficient, 6 for a block. A change to a row's format needs the same
    // change here.
    return "==================" + Stages("====") + (secondary_ ? "=========" : "") + "===========================" +
           std::string(6 * transmissionBlocks_.size(), '=') + "=========\n";
  }

  void TransmissionTable() {
    const std::string rule = TransmissionRule();
    out_ += "\n                       Transmission and Rate calculations\n\n";
    out_ += "Calculated by \"Distribution\" method\n\n";
    out_ += rule;
    std::string head1 = "| A El| A | Z |" + StageHeads() + "Re|  Rate  | Total* |   CS   |" + (secondary_ ? "SecReact|" : "");
    std::string head2 = "|     |   |   |" + Stages("   |") + "  |  (pps) | Trans% |  (mb)  |" + (secondary_ ? "  coef. |" : "");
    std::string head3 = "|-----|---|---|" + Stages("---|") + "--|--------|--------|--------|" + (secondary_ ? "--------|" : "");
    for (BLOCK* b : transmissionBlocks_) {
      // Padded and also cut to five characters, since a longer label would push the following
      // heads out of line with their columns.
      head1 += Format("%-5.5s|", b->GetLabel().c_str());
      head2 += "trans|";
      head3 += "-----|";
    }
    out_ += head1 + "  T 1/2 |\n" + head2 + "   sec  |\n" + head3 + "--------|\n";

    // A nucleus can have several entries when charge states are on or the main mechanism is one of
    // the abrasion-fission kinds; otherwise sum rows are left out.
    const bool sums = stages_ > 0 || gOptions->MainMechanism == kAbrasionFissionLow ||
                      gOptions->MainMechanism == kAbrasionFissionMiddle ||
                      gOptions->MainMechanism == kAbrasionFissionHigh;
    for (int i = 0; i <= gLastResultIndex; ++i) {
      TransmissionRow(Entry(i));
      // The test for the last index comes first, so the entry after the end is not read.
      const bool lastOfNucleus = i == gLastResultIndex || !Entry(i + 1).IsSameNucleus(Entry(i));
      if (sums && lastOfNucleus) SumRow(Entry(i));
    }
    out_ += rule + "\n" + RateSumLine();
    if (secondary_)
      out_ += "\n\n* - Total & Target transmissions are decreased by the Secondary Reactions coefficient\n";
  }

  void TransmissionRow(const Ccalc& e) {
    // Block factors as the transmission statistics read them (1 where an entry has no column of the block).
    const double raw = FactorsOf(e, *gTargetBlock).secondary;
    // Held at 1 or more, so that a raw coefficient below 1 cannot raise a transmission. With raw
    // 1.25, a total transmission of 0.5 prints as 50 / 1.25 = 40 %; with raw 0.8 it prints as 50
    // %.
    const double coefficient = std::max(raw, 1.0);
    std::string row = NucleusLabel(e) + Format("%3d|%3d|", e.GetA(), e.GetZ()) + ChargeStates(e) + MechanismCode(e) +
                      Format("%8.2e|%8.2e|%8.2e|", R(e, kSlotIonProductionRate),
                             R(e, kSlotTotalTransmission) * 100 / coefficient, R(e, kSlotTargetCrossSection));
    // A coefficient up to 1.005 is shown as a plain 1, although the division above still uses its
    // exact value.
    if (secondary_) row += raw > 1.005 ? Format("%8.2e|", raw) : "       1|";
    for (BLOCK* b : transmissionBlocks_) {
      double v = FactorsOf(e, *b).total * 100;
      // The coefficient is taken out at the target alone; the other blocks' factors are printed as
      // they stand.
      if (b == gTargetBlock) v /= coefficient;
      const int p = ReportPrecision(v);
      // Both formats fill five characters: an exact 100 or 0 is set in by one space, and other
      // values take the decimals chosen by ReportPrecision.
      row += p == 0 ? Format(" %-4.0f|", v) : Format("%-5.*f|", p, v);
    }
    const double halfLife = DatabaseHalfLife(e);
    row += halfLife == kAbsentValue ? std::string("        |\n") : Format("%8.2e|\n", halfLife);
    out_ += row;
    AdvanceProgress();
  }

  // Prints the nucleus's rate over all reactions as stored in its last entry; nothing is added up
  // here. The "Sum" cell must be as wide as the charge state and mechanism cells together: for two
  // stages 4 + 7 = 11, the same as 2 * 4 + 3, and without stages the three letters stand alone.
  void SumRow(const Ccalc& e) {
    out_ += NucleusLabel(e) + Format("%3d|%3d|", e.GetA(), e.GetZ()) +
            (stages_ > 0 ? Repeat("---|", stages_ - 1) + "-- Sum|" : std::string("Sum")) +
            Format("%8.2e|--------|--------|", R(e, kSlotAllReactionsRate)) + (secondary_ ? "--------|" : "") +
            Repeat("-----|", static_cast<int>(transmissionBlocks_.size())) + "--------|\n";
  }

  // Time-of-flight and energy tables ----------------------------------------

  FragmentTrace Trace(const Ccalc& e, Creglage& nucleus, const DetectorSet& detectors) const {
    // The trace keeps a pointer to the caller's nucleus, which is why that object is passed in and
    // not made here. The next call with the same object overwrites what an earlier trace points
    // to. Tracing starts from the stored energy and its deviation after the target.
    FragmentTrace trace;
    nucleus.Assign(e);
    trace.nucleus = &nucleus;
    trace.mechanism = e.GetMechanism();
    trace.inEnergy = R(e, kSlotEnergyAfterTarget);
    trace.inEnergySigma = R(e, kSlotEnergyDeviation);
    trace.detectors = detectors;
    TraceFragment(trace);
    return trace;
  }

  // The matter block among the transmission blocks (not the stripper) with the
  // code, e.g. "D2"; the last match; null when none.
  BLOCK* TofBlock(const std::string& code) const {
    // The target can match too, as the transmission blocks begin with it. An empty result makes
    // EnergyTables stop.
    BLOCK* found = nullptr;
    for (BLOCK* b : transmissionBlocks_)
      if (b != gStripperBlock && b->IsMatter() && Format("%c%d", b->Letter(), b->OrdinalUpTo(nullptr)) == code)
        found = b;
    return found;
  }

  void EnergyTables() {
    const std::string rule = std::string(kEnergyTablesRuleWidth, '=') + "\n";
    out_ += "\n\n" + rule +
            "================== Time of flight, energy and energy loss calculations (3 tables) "
            "========================\n" +
            rule + "\n";
    out_ += "Calculated by \"Ellipse\" method\n\n";
    out_ += kIndent + "     Table 1.     Time of flight, Energy after stripper\n";
    BLOCK* start = TofBlock(gPlotOptions->tofStart);
    BLOCK* stop = TofBlock(gPlotOptions->tofStop);
    // Without both blocks the report ends here with the message: the energy and energy loss tables
    // are left out as well, though they use neither block.
    if (start == nullptr || stop == nullptr) {
      out_ += "\n  Start of TOF  or   Stop of TOF  is not defined!!!!";
      return;
    }
    TimeOfFlightTable(start, stop);
    EnergyAfterBlocksTable();
    EnergyLossTable();
  }

  void TimeOfFlightTable(BLOCK* start, BLOCK* stop) {
    // With an RF start the trace's tof fills the extra "TOF HF" column and flightTime the "TOF"
    // column; with a detector start there is no extra column and tof itself is the "TOF" value.
    // The column count sizes the rules for both cases.
    const bool rf = gPlotOptions->acquisitionStart == 1;
    const int columns = rf ? 5 : 4;
    out_ += "\n" + kIndent + Format("     Start of TOF = %s         Stop of TOF = %s\n", start->GetLabel().c_str(),
                                    stop->GetLabel().c_str());
    out_ += kIndent + Format("     Acquisition start = %s     Length = %.2f m\n\n", rf ? "RF      " : "Detector",
                             BlockDistance(start, stop));
    const std::string rule = kIndent + "==========" + Stages("====") + Repeat("==========", columns) + "\n";
    out_ += rule;
    out_ += kIndent + "| A Z |" + StageHeads() + "Re|" + (rf ? " TOF HF  |" : "") +
            "   TOF   |  dTOF   |  Energy | dEnergy |\n";
    out_ += kIndent + "|     |" + Stages("   |") + "  |" + (rf ? "  (ns)   |" : "") +
            "  (ns)   |  (ns)   | (MeV/u) | (MeV/u) |\n";
    out_ += kIndent + "|-----|" + Stages("---|") + "--|" + Repeat("---------|", columns) + "\n";
    DetectorSet detectors;
    detectors.tofStart = start;
    detectors.tofStop = stop;
    // The energy columns show the trace's values at the reference block, so this choice is what
    // makes them energies after the stripper.
    detectors.referenceBlock = gStripperBlock;
    Creglage nucleus;
    for (int i = 0; i <= gLastResultIndex; ++i) {
      const Ccalc& e = Entry(i);
      const FragmentTrace t = Trace(e, nucleus, detectors);
      out_ += kIndent + NucleusLabel(e) + ChargeStates(e) + MechanismCode(e);
      if (rf) out_ += Format(" %7.2f |", t.tof);
      out_ += Format(" %7.2f | %7.2f | %7.2f | %7.2f |\n", rf ? t.flightTime : t.tof, t.tofSigma, t.refEnergy,
                     t.refEnergySigma);
      AdvanceProgress();
    }
    out_ += rule + "\n\n";
  }

  // The head of tables 2 and 3: rule, block labels centred in the width,
  // dashes, column heads; the rule closes the table.
  std::string BlockColumnsRule(const std::vector<BLOCK*>& blocks, int width) const {
    // The ten characters are the nucleus label (7) and the mechanism cell (3); each block adds its
    // width and one separator.
    return "==========" + Stages("====") + std::string(blocks.size() * (width + 1), '=') + "\n";
  }
  std::string CentredLabels(const std::vector<BLOCK*>& blocks, int width) const {
    std::string text = "|        " + Stages("    ") + "|";
    for (BLOCK* b : blocks) text += Centred(b->GetLabel(), width) + "|";
    return text + "\n";
  }

  void EnergyAfterBlocksTable() {
    // The width of a block's two cells with the separator between them: 7 + 1 + 5. It must follow
    // the row format below.
    constexpr int kWidth = 13;
    out_ += kIndent + "     Table 2.     Energy after blocks\n\n";
    const std::string rule = BlockColumnsRule(lineBlocks_, kWidth);
    out_ += rule + CentredLabels(lineBlocks_, kWidth);
    out_ += "|--------" + Stages("----") + "|" + Repeat("-------------|", lineBlocks_.size()) + "\n";
    out_ += "| A Z |" + StageHeads() + "Re|" + Repeat("E-MeV/u| dE  |", lineBlocks_.size()) + "\n";
    out_ += "|-----|" + Stages("---|") + "--|" + Repeat("-------|-----|", lineBlocks_.size()) + "\n";
    Creglage nucleus;
    for (int i = 0; i <= gLastResultIndex; ++i) {
      const Ccalc& e = Entry(i);
      std::string row = NucleusLabel(e) + ChargeStates(e) + MechanismCode(e);
      for (BLOCK* b : lineBlocks_) {
        // A trace reports the energy at one reference block, so the fragment is traced again for
        // each block: 50 entries and 10 blocks take 500 traces.
        DetectorSet detectors;
        detectors.referenceBlock = b;
        const FragmentTrace t = Trace(e, nucleus, detectors);
        // At most two decimals, fewer when the number would outgrow its cell: a deviation of 123.4
        // in width 5 gets 5 - 3 - 1 = 1 decimal.
        row += Format("%7.*f|%5.*f|", std::min(FitDecimals(t.refEnergy, 7), 2), t.refEnergy,
                      std::min(FitDecimals(t.refEnergySigma, 5), 2), t.refEnergySigma);
      }
      out_ += row + "\n";
      AdvanceProgress();
    }
    out_ += rule + "\n\n";
  }

  void EnergyLossTable() {
    // Two cells and their separator, 7 + 1 + 6; the deviation is one character wider here than in
    // table 2.
    constexpr int kWidth = 14;
    out_ += kIndent + "     Table 3.     Energy loss in materials (MeV)\n\n";
    const std::string rule = BlockColumnsRule(lossBlocks_, kWidth);
    out_ += rule + CentredLabels(lossBlocks_, kWidth);
    out_ += "|-----" + Stages("----") + "---|" + Repeat("--------------|", lossBlocks_.size()) + "\n";
    out_ += "| A Z |" + StageHeads() + "Re|" + Repeat(" Eloss |dEloss|", lossBlocks_.size()) + "\n";
    out_ += "|-----|" + Stages("---|") + "--|" + Repeat("-------|------|", lossBlocks_.size()) + "\n";
    Creglage nucleus;
    for (int i = 0; i <= gLastResultIndex; ++i) {
      const Ccalc& e = Entry(i);
      std::string row = NucleusLabel(e) + ChargeStates(e) + MechanismCode(e);
      for (BLOCK* b : lossBlocks_) {
        DetectorSet detectors;
        // The block is set as the energy loss detector, not as the reference block, and the row
        // takes dE and dESigma from the trace in place of the energies.
        detectors.dEDetector = b;
        const FragmentTrace t = Trace(e, nucleus, detectors);
        row += Format("%7.*f|%6.*f|", std::min(FitDecimals(t.dE, 7), 2), t.dE, std::min(FitDecimals(t.dESigma, 6), 2),
                      t.dESigma);
      }
      out_ += row + "\n";
      AdvanceProgress();
    }
    out_ += rule;
  }

  // Summary by reaction -----------------------------------------------------

  void SummaryByReaction() {
    // Columns are separated by tabs, and each line sums a run of neighbouring entries with the
    // same nucleus and the same first-stage charge.
    out_ += " A \t Z \t Q \tRate,pps\t Trans,%\t CS, mb \tq-trans,%\n";
    const bool stripperCharges =
        gStripperBlock->Material().GetThicknessInCurrentUnit() > 0 && gStripperBlock->chargeRatioFactor == 1;
    // The charge fraction is read from the stripper's results when the stripper has thickness and
    // a charge ratio factor of 1, else from the target's. The cast gives both branches one pointer
    // type. If an entry lacks the column, R makes its share 0.
    const int q = (stripperCharges ? static_cast<BLOCK*>(gStripperBlock) : gTargetBlock)->FirstResultColumn() + 6;
    double rate = 0, produced = 0, crossSection = 0, charged = 0;
    for (int i = 0; i <= gLastResultIndex; ++i) {
      const Ccalc& e = Entry(i);
      const double r = R(e, kSlotIonProductionRate);
      const double t = R(e, kSlotTotalTransmission);
      rate += r;
      // Rate over transmission is the rate before losses, so rate / produced is the transmission
      // of the whole group. Rates of 10 at 0.5 and 30 at 0.25 give 20 + 120 = 140, and 40 / 140 is
      // about 28.6 %. An entry with zero transmission is skipped to avoid dividing by zero.
      produced += t != 0 ? r / t : 0;
      crossSection += R(e, kSlotTargetCrossSection);
      // Weighted by rate, so the last column is a mean: fractions 0.8 and 0.4 with rates 10 and 30
      // give 8 + 12 = 20, and 20 / 40 is 50 %.
      charged += r * R(e, q);
      AdvanceProgress();
      // While the next entry belongs to the same group the sums are kept and nothing is printed;
      // progress was counted above so that skipped entries count too.
      if (i < gLastResultIndex && Entry(i + 1).IsSameNucleus(e) && StageOne(Entry(i + 1)) == StageOne(e)) continue;
      out_ += Format("%3d\t%3d\t%3d\t", e.GetA(), e.GetZ(), StageOne(e));
      // The floor of 1e-50 makes a group without any rate print 0 instead of dividing zero by
      // zero.
      out_ += Format("%8.2e\t%8.2e\t%8.2e\t%8.2e\n", rate, rate / std::max(produced, 1e-50) * 100, crossSection,
                     charged * 100 / std::max(rate, 1e-50));
      // The sums are cleared only after a line is printed, which starts the next group from zero.
      rate = produced = crossSection = charged = 0;
    }
  }
  // An entry without charge states is listed with its Z as the charge, as for a bare nucleus.
  static int StageOne(const Ccalc& e) { return e.GetChargeStateCount() > 0 ? e.GetChargeState(0) : e.GetZ(); }

  // Printed in the header as the file name; the report does not open it.
  const std::string path_;
  const int mode_;
  int stages_ = 0;
  bool secondary_ = false;
  std::vector<BLOCK*> transmissionBlocks_;
  std::vector<BLOCK*> lineBlocks_;
  // The blocks of lineBlocks_ that ThickMatter accepts, in the same order: the columns of table 3.
  std::vector<BLOCK*> lossBlocks_;
  std::string out_;
  TMyGauge* gauge_ = nullptr;
  int rowsDone_ = 0;
  int rowTotal_ = 1;
};

}  // namespace

// Picks decimals so that a percentage fits in five characters: 5.123, 12.34, 99.9. Just below 100
// one decimal is used, because 99.996 with two would round to 100.00 and take six. Values above
// 100 also get one decimal.
int ReportPrecision(double percent) {
  if (percent == 100 || percent == 0) return 0;
  if (percent + 0.05 >= 100) return 1;
  return percent >= 10 ? 2 : 3;
}

// The decimals that fill the width after the whole digits and the point: 123.4 in width 7 gives 7
// - 3 - 1 = 3. Values below 1 count as one digit, and zero or negative values return early because
// they have no logarithm.
int FitDecimals(double v, int width) {
  if (v <= 0) return 0;
  const int digits = std::max(static_cast<int>(std::log10(v)) + 1, 1);
  return digits < width ? width - digits - 1 : 0;
}

// The line must end in a newline, as its last character is dropped and a new line end is added
// after the angle. A line already as long as the column gets one space instead of padding: a
// target line with seven-character figures is 72 long, so its angle starts at 73.
void AppendAngle(std::string& line, double angle, int column) {
  if (!line.empty()) line.pop_back();
  if (static_cast<int>(line.size()) < column)
    line.resize(column, ' ');
  else
    line += ' ';
  line += Format("angle=%.2f mrad\n", angle);
}

std::string ResultsReportText(const std::string& experimentPath, int mode) {
  return ReportWriter(experimentPath, mode).Text();
}

// The text is built completely before the first byte is written. The file must be open for
// writing, and it stays open for the caller to close.
void WriteResultsReport(std::FILE* file, const std::string& experimentPath, int mode) {
  const std::string text = ResultsReportText(experimentPath, mode);
  std::fwrite(text.data(), 1, text.size(), file);
}

}  // namespace zefa
