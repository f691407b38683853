/*
 * Calculates the rates of a rectangle of nuclei for the present beam or for each beam of a list,
 * with one results file per beam and a common log. CmBatchRateCalculation shows the settings,
 * CollectBeams turns them into BLF_line records, and BatchRun sets the model to each beam, then
 * tunes, calculates and writes nucleus by nucleus. A snapshot puts the model back after the run,
 * and a second keep puts the line back after each nucleus. gAbortCalculation is the common stop
 * flag: once set, it ends the loops, and it is cleared when the run is over.
 */
#include "app/batch_rates.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "app/calculation_commands.h"
#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/line_setting_keep.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "engine/block_result_slots.h"
#include "engine/charge_state_search.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/calculation_hold.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/element_tables.h"
#include "foundation/escape_poll.h"
#include "foundation/line_fault.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/file_text.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {

// The 26 columns must stay in step with the units line below and with NucleusHead and
// WriteNucleusLine, which supply the values by position.
const char* const kBatchHeaderLine =
    "Target,A,Z,AZQ,Rate(one),ReactionsSum,ChargeStates Sum,Cross section,Total trans.,Q(charge),X-Angular,"
    "Y-Angular,X-space,Y-space,UnReacted,Unstopped('Dead'),SecondaryReactions,Energy after stripper,dEnergy,Brho1,"
    "Ab,Zb,Eb,Ivalue,Imode,reaction\n";
const char* const kBatchUnitsLine = "mg/cm2,,,,pps,pps,pps,mb,%,%,%,%,%,%,%,%,coef,MeV/u,MeV/u,Tm,,,MeV/u,,,reaction\n";

namespace {

// The target thickness unit of the beam lines: mass thickness along the path.
constexpr int kMassThicknessUnit = 3;

// Both corners ordered, smaller first.
BatchRectangle Ordered(int Z1, int Z2, int N1, int N2) {
  return {std::min(Z1, Z2), std::max(Z1, Z2), std::min(N1, N2), std::max(N1, N2)};
}

int FragmentationMargin() { return IsMechanismActive(kProjectileFragmentation) ? 2 : 0; }

// For a projectile with Z=20 and N=28 the rectangle is Z 1..20 and N 0..28; with projectile
// fragmentation active it is Z 1..22 and N 0..30.
BatchRectangle BeamRectangle() {
  const int s = FragmentationMargin();
  return {1, gProjectile->GetZ() + s, 0, gProjectile->GetN() + s};
}

bool Stopped() {
  // Escape is latched in the shared flag, so the outer loops still see it after the key is
  // released. A stop requested elsewhere through the flag is reported as well.
  if (EscapePressed()) gAbortCalculation = 1;
  return gAbortCalculation != 0;
}

// The next token of a beam-list line: false when the line has ended; a
// token that is not a number reads as kAbsentValue.
bool ReadBeamToken(const char*& position, double& value) {
  const char* token = position ? SkipSeparators(position) : nullptr;
  if (token == nullptr) return false;
  if (!ReadNumberToken(position, value)) {
    // The bad token is stepped over, so the following fields keep their places; its value is left
    // to the range check.
    value = kAbsentValue;
    position = FindSeparator(token);
  }
  return true;
}

// The fields of a beam-list line in order, as a refused line names them.
const char* const kBeamListFields[] = {"mass number A", "charge Z", "energy", "intensity", "intensity unit",
                                       "target atoms", "target Z", "target thickness", "mechanism", "file name"};
// Only energy, intensity and target thickness, at positions 2, 3 and 7, may have a fraction.
constexpr bool kBeamFieldIntegral[9] = {true, true, false, false, true, true, true, false, true};

// The bound keeps the later cast to int in range, and NaN or infinity fails the first comparison.
bool IsWhole(double value) { return std::abs(value) < 1e9 && value == std::trunc(value); }

// Whether the nine numbers of a beam-list line lie in range.
bool BeamValuesInRange(const double* v) {
  for (int i = 0; i < 9; ++i)
    if (kBeamFieldIntegral[i] && !IsWhole(v[i])) return false;
  // v[0] - v[1] is the neutron number: A=48 with Z=20 gives 28. An intensity of 0 is accepted,
  // while energy and thickness must be above 0.
  return v[1] >= 1 && v[1] <= kChartMaxZ && v[0] >= v[1] && v[0] - v[1] <= kChartMaxN && IsPositiveFinite(v[2]) &&
         std::isfinite(v[3]) && v[3] >= 0 && v[4] >= 0 && v[4] <= 3 && v[5] >= 1 && v[5] <= kMaxComponentAtoms &&
         v[6] >= 1 && v[6] <= kMaxZ && IsPositiveFinite(v[7]) && v[8] >= 0 && v[8] < kMechanismCount;
}

// Everything the run changes and puts back (the line last, after the beam it
// is tuned with), and the field elements of the results: from the first after
// the stripper (the Brho1 element) up to the last before an enabled Faraday
// cup.
class ModelSnapshot {
 public:
  ModelSnapshot() : beam_(*gProjectile), mechanism_(gOptions->MainMechanism), threshold_(gOptions->DisplayThreshold) {
    // The run sets component 0 only, so further components of the target would otherwise mix into
    // each beam's target.
    gTargetBlock->Material().ClearExtraComponents();
    BLOCK* next = gStripperBlock->NextEnabled();
    // Each search starts one enabled block behind the element just found. The list stays empty
    // when no field element follows the stripper; Brho1Element is then null, no limit is applied
    // and the Brho1 column shows 0.
    for (BLOCK* b = next ? next->NextFieldElement(false) : nullptr; b != nullptr && !FaradayCupUpstream(b);) {
      fields_.push_back(static_cast<BLOCK_Optic*>(b));
      next = b->NextEnabled();
      b = next ? next->NextFieldElement(false) : nullptr;
    }
  }
  ~ModelSnapshot() {
    gProjectile->Assign(beam_);
    gOptions->MainMechanism = mechanism_;
    gOptions->DisplayThreshold = threshold_;
    // The results left over belong to a beam and mechanism that are no longer set.
    ClearResults();
  }
  ModelSnapshot(const ModelSnapshot&) = delete;
  ModelSnapshot& operator=(const ModelSnapshot&) = delete;

  BLOCK_Optic* Brho1Element() const { return fields_.empty() ? nullptr : fields_.front(); }
  BLOCK* LastElement() const { return fields_.empty() ? nullptr : fields_.back(); }

 private:
  // Declared first on purpose: it is filled before the constructor's body touches the target and
  // destroyed after the destructor's body has put the projectile back.
  const LineSettingKeep line_;
  Cproj beam_;
  int mechanism_;
  double threshold_;
  std::vector<BLOCK_Optic*> fields_;
};

// The six per-block products of an entry, in percent.
struct BlockProducts {
  // Held as fractions that start at 1, so a block that adds no factor changes nothing. Factors 0.9
  // and 0.8 give 0.72, which WriteNucleusLine prints as 72.00.
  double charge = 1, angularX = 1, angularY = 1, spaceX = 1, spaceY = 1, unreacted = 1;
};

// Multiplies the entry's block values from the target through the last block given; a null last
// block means the whole enabled line. Charge and unreacted factors come from matter blocks only.
BlockProducts ProductsOf(const Ccalc& entry, const BLOCK* last) {
  BlockProducts p;
  bool afterStripper = false;
  for (BLOCK* b = gTargetBlock; b != nullptr; b = b->NextEnabled()) {
    if (b->IsMatter()) {
      p.charge *= GetGroupSlot(entry, *b, 6);
      p.unreacted *= GetGroupSlot(entry, *b, 5);
    }
    p.spaceX *= GetGroupSlot(entry, *b, 1);
    p.spaceY *= GetGroupSlot(entry, *b, 2);
    if (afterStripper) {
      p.angularX *= GetGroupSlot(entry, *b, 3);
      p.angularY *= GetGroupSlot(entry, *b, 4);
    }
    // Set after the stripper's own values are used, so the angular products begin with the block
    // behind it.
    if (b == gStripperBlock) afterStripper = true;
    if (b == last) break;
  }
  return p;
}

// Why the tuning for a nucleus failed, from its failure code.
std::string FailedTuningText(int code) {
  // Named codes are matched first; of the others, those at or below kFissionTuningError are read
  // as fission that cannot make the nucleus, and the rest show their number.
  switch (code) {
    case -1: return "tuning failed: no valid beam or setting nucleus";
    case kSettingFragmentLost: return "tuning failed: the nucleus does not reach the first field element";
    case kTuningOutOfRange: return "tuning refused: a field out of its range";
    case kFissionZeroCrossSection: return "tuning failed: the fission cross section is 0";
    default:
      return code <= kFissionTuningError ? "tuning failed: fission cannot produce the nucleus"
                                         : Format("tuning failed: code %d", code);
  }
}

// Why a nucleus's line has no rate and no reason of its own (a bare "kv=-1").
enum BareLine { kRateNotAsked, kUnbound, kUnknownState, kNoRate, kBareLineKinds };
// In the order of BareLine, whose values index both this table and the counters of the run.
const char* const kBareLineTexts[kBareLineKinds] = {"not calculated (the rate was not asked)", "unbound",
                                                    "of unknown state", "without a rate (not produced or lost)"};

BareLine BareLineKind(bool rateAsked, const Celement& nucleus) {
  // Tested first: without a requested rate even an unbound nucleus counts as not asked.
  if (!rateAsked) return kRateNotAsked;
  const int state = GetNuclideState(nucleus);
  return state == kStateUnbound ? kUnbound : state == kStateUnknown ? kUnknownState : kNoRate;
}

// One object serves the whole run. Its snapshot_ member takes the model's state when the object is
// made and puts it back when the object is destroyed, so it must not outlive the run.
class BatchRun {
 public:
  BatchRun(BatchHost& host, std::ofstream& log) : host_(host), log_(log) {}

  // A results file that cannot be made, or a stop, ends the loop; the files of earlier beams
  // remain, and the summary is told in either case.
  void Run(const std::vector<BLF_line>& beams) {
    for (const BLF_line& beam : beams)
      if (!RunBeam(beam) || gAbortCalculation) break;
    TellSummary();
  }

 private:
  // What the run's lines without a rate are, once at its end: the failed tunings (their lines
  // say why, the first refused value named) and the bare lines counted by kind.
  void TellSummary() const {
    std::string text;
    if (failedTunings_ > 0)
      text = Format("The tuning failed for %d nuclei: their lines say why and give no rate.", failedTunings_);
    if (refusals_.Count() > 0) text += "\nThe first refused tuning: " + refusals_.First() + ".";
    int bare = 0;
    std::string kinds;
    // Two unbound nuclei and three without a rate give "5 lines give no rate (kv=-1): 2 unbound, 3
    // without a rate (not produced or lost)."
    for (int k = 0; k < kBareLineKinds; ++k) {
      if (bareLines_[k] == 0) continue;
      bare += bareLines_[k];
      kinds += Format("%s%d %s", kinds.empty() ? "" : ", ", bareLines_[k], kBareLineTexts[k]);
    }
    if (bare > 0) text += Format("%s%d lines give no rate (kv=-1): %s.", text.empty() ? "" : "\n", bare, kinds.c_str());
    if (!text.empty()) User().MessageBox(text, "Batch rate", mb::kIconWarning);
  }

  // False when the results file could not be made (the run ends).
  bool RunBeam(const BLF_line& line) {
    const BatchSettings& s = gBatchSettings;
    // The second argument is the neutron number: A=48 and Z=20 pass 28.
    gProjectile->Set(line.Z, line.A - line.Z, -1);
    gProjectile->SetEnergy(line.energy);
    gProjectile->SetIntensity(line.intensity, line.unit);
    Compound& target = gTargetBlock->Material();
    target.SetComponentZ(0, line.targetZ, true);
    target.SetComponentAtoms(0, line.targetAtoms, true);
    target.SetThickness(line.thickness, kMassThicknessUnit);
    gOptions->MainMechanism = line.mechanism;
    RecalculateOptics();  // for this beam: each nucleus starts from the line as derived for it
    // Read after the projectile is set, because in list mode the rectangle is derived from it.
    const BatchRectangle r = s.currentBeam ? BatchRectangleFor(s) : BeamRectangle();

    // The global follows the beams, so after a list run it names the file of the last beam
    // reached.
    gBatchFile = line.file;
    const std::string path = JoinPath(gBatchResultsFolder, line.file);
    // Opened before the calculation, so a file that cannot be made ends the run before any nucleus
    // is calculated.
    AtomicFileWriter file(path);
    if (file.Failed()) {
      User().MessageBox("Error of file creation!", file.Error(), mb::kIconError);
      return false;
    }
    std::ostringstream results;
    results << gProjectile->GetText(1) << " + " << target.GetText(0) << "\n" << kBatchHeaderLine << kBatchUnitsLine;
    gOptions->DisplayThreshold = 0;
    int total = 0;
    // Uses the same state test as the loop below, so that the count reaches the total and the
    // gauge reaches 100.
    for (int Z = r.Zmin; Z <= r.Zmax; ++Z)
      for (int N = r.Nmin; N <= r.Nmax; ++N)
        if (NuclideStateAt(Z, N) > 0) ++total;
    const int mechanism = gOptions->MainMechanism;
    const bool secondary = gUseSecondaryReactions != 0 && (mechanism == 0 || (mechanism >= 3 && mechanism <= 6));
    // A refusal sets the stop flag: the nucleus loop is not entered, and the file gets only its
    // heading and the line about the stop. With the optimum-target option on, this check is left
    // out.
    if (secondary && !s.optimumTarget &&
        !host_.PrepareSecondaryReactions(Celement(r.Zmin, r.Nmin), Celement(r.Zmax, r.Nmax)))
      gAbortCalculation = 1;
    beamThickness_ = target.GetEffectiveThicknessInCurrentUnit();
    const double start = host_.Seconds();
    TMyGauge gauge("Rate & transmission batch", 300, 200);
    gauge.Start();
    int count = 0;
    for (int Z = r.Zmax; Z >= r.Zmin && !gAbortCalculation; --Z) {
      for (int N = r.Nmax; N >= r.Nmin; --N) {
        if (NuclideStateAt(Z, N) <= 0) continue;
        // The first nucleus has no finished one before it to estimate from, so the gauge starts
        // with the second. The percentage is cut to a whole number: 25 of 200 shows 12.
        if (++count > 1) {
          gauge.SetText(RemainingTimeText(total, count, host_.Seconds() - start));
          gauge.SetValue(count * 100 / total);
        }
        // False comes only after Stopped() was true, so the break leaves the N loop and the flag
        // then ends the Z loop. The setting nucleus was assigned before the first such test and
        // therefore names this nucleus.
        if (!RunNucleus(Z, N, line, results)) {
          stoppedAt_ = Format("%s (Z=%d, N=%d)", gSettingNucleus->GetText(0).c_str(), Z, N);
          break;
        }
      }
      gRunMode = 0;
    }
    if (gAbortCalculation)
      results << (stoppedAt_.empty() ? "Stopped by the user before the first nucleus.\n"
                                     : "Stopped by the user at " + stoppedAt_ +
                                           ": it and the nuclei after it have no line.\n");
    // The results stay in memory until here, and after a stop the lines already found are still
    // written.
    file.Write(results.str());
    if (file.Commit() == FileReplaceResult::kWritten)
      host_.ShowResultsFile(path);
    else
      User().MessageBox("Error of file creation!", file.Error(), mb::kIconError);
    gauge.Finish();
    return true;
  }

  // False when the run was stopped before the nucleus's line. The line the nucleus found is put back on
  // every way out, whatever its scans and tunes changed.
  bool RunNucleus(int Z, int N, const BLF_line& line, std::ostream& results) {
    // Restores in its destructor, which is why the returns below need no clean-up of their own.
    const LineSettingKeep found;
    const BatchSettings& s = gBatchSettings;
    targetThickness_ = beamThickness_;
    gRunMode = 1;
    gSelectedNucleus->SetZNQ(Z, N, -1);
    gSelectedNucleus->SetChargeStatesFromElectrons();
    // The setting nucleus takes over the charge states just derived for the selected one, so
    // tuning and rate refer to the same ion.
    gSettingNucleus->Assign(*gSelectedNucleus);
    if (Stopped()) return false;
    BLOCK_Optic* brho1 = snapshot_.Brho1Element();
    // The two searches exclude each other: the optimum-target search receives the charge-state
    // flag itself, so the separate charge optimization runs only without it.
    if (s.optimumTarget) {
      const double thickness =
          host_.OptimumTargetThickness(gBatchBrhoLimit, s.brhoLimitOn && brho1, s.chargeStates != 0);
      if (Stopped()) return false;
      // A negative thickness means that no optimum was found; the nucleus is then calculated with
      // the beam's own target.
      if (thickness >= 0) {
        gTargetBlock->Material().SetThickness(thickness, kMassThicknessUnit);
        targetThickness_ = thickness;
      }
    } else if (s.chargeStates && host_.OptimizeCharges(*gSelectedNucleus) > 0) {
      // The charges found are carried into the setting nucleus and the optical blocks, and the
      // calculation is reset because they have changed. Next() also visits disabled blocks, so
      // their setting charges are stored too.
      gSettingNucleus->Assign(*gSelectedNucleus);
      StoreChargeChanges();
      for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next())
        if (auto* optic = dynamic_cast<BLOCK_Optic*>(b)) optic->SaveSettingChargeState();
      host_.ResetCalculation();
    }
    const int tuned = Tune(brho1);
    // A failed tuning costs only this nucleus: its line gives the reason, and the run goes on.
    if (tuned < 0) {
      ++failedTunings_;
      WriteFailedTuning(results, tuned);
      return true;  // an Escape stops the run at the next nucleus
    }
    // Read after Tune, which may have lowered the field to the limit.
    const double brho1Value = brho1 ? brho1->MainField() : 0;
    // Stays -1 when no rate was asked or no entry is found, and the line is then written without
    // values.
    int index = -1;
    if (s.rate) {
      // Earlier entries go first, so the search below can only find what this calculation
      // produced.
      ClearResults();
      host_.CalculateNucleusRate();
      if (Stopped()) return false;
      index = FindResult(*gSettingNucleus, kMatchIdentity, gOptions->MainMechanism);
    }
    if (Stopped()) return false;
    WriteNucleusLine(results, index, brho1Value, line);
    return true;
  }

  // Tunes the line for the nucleus (when asked), then the first field element down to the Brho
  // limit and the elements after it, as one tuning: 1, or the tuning's failure code.
  int Tune(BLOCK_Optic* brho1) {
    const BatchSettings& s = gBatchSettings;
    const TuningStep step;
    // A negative code leaves at once, so the Brho limit is not applied to a line whose tuning
    // failed.
    if (s.tune && !gAbortCalculation)
      if (const int code = host_.TuneDipoles(); code < 0) return code;
    // With a limit of 3.5, a first element tuned to 4.2 is set to 3.5 and the elements behind it
    // are tuned anew; one at 3.1 stays. If the checked write is refused, the elements behind it
    // are not tuned again.
    if (s.brhoLimitOn && brho1 && brho1->MainField() > gBatchBrhoLimit &&
        WriteCheckedSettings([&] { brho1->SetField(gBatchBrhoLimit); }))
      TuneAllFromUpstream(brho1);
    // Asked while the step is still open, so it covers both the tuning and the limit.
    return TuningStep::Refused() ? kTuningOutOfRange : 1;
  }

  // Goes to the beam's results only; the log receives just the lines with a rate.
  void WriteFailedTuning(std::ostream& results, int code) {
    results << NucleusHead() << "kv=-1, " << FailedTuningText(code) << "\n";
  }

  // The first four columns, the same for lines with and without a rate. The thickness is the
  // optimum when one was found, otherwise the beam's.
  std::string NucleusHead() const {
    return Format("%.3e,%d,%d,%s,", targetThickness_, gSettingNucleus->GetA(), gSettingNucleus->GetZ(),
                  gSettingNucleus->GetText(4).c_str());
  }

  void WriteNucleusLine(std::ostream& results, int index, double brho1, const BLF_line& line) {
    const std::string head = NucleusHead();
    if (index < 0) {
      ++bareLines_[BareLineKind(gBatchSettings.rate != 0, *gSettingNucleus)];
      results << head << "kv=-1\n";
      return;
    }
    const Ccalc& e = *gResults[index];
    const BlockProducts p = ProductsOf(e, snapshot_.LastElement());
    // Four columns of the head, then 5, 6 and 11 make the 26 of the header line; a change here
    // needs the same change there. Fractions are multiplied by 100 for the columns in percent.
    const std::string text =
        head +
        Format("%.3e, %.3e, %.3e, %.3e, %.3f, ", e.GetResult(kSlotIonProductionRate),
               e.GetResult(kSlotAllReactionsRate), e.GetResult(kSlotReactionRate),
               e.GetResult(kSlotTargetCrossSection), e.GetResult(kSlotTotalTransmission) * 100) +
        Format("%.2f, %.2f,  %.2f,  %.2f,  %.2f,  %.2f,", 100 * p.charge, 100 * p.angularX, 100 * p.angularY,
               100 * p.spaceX, 100 * p.spaceY, 100 * p.unreacted) +
        Format("  %.1f,  %.3f, %.2f, %.2f, %.4f, %d, %d, %.2f, %.3e, %d, %d\n",
               100 * GetGroupSlot(e, *gTargetBlock, 7) * GetGroupSlot(e, *gStripperBlock, 7),
               GetGroupSlot(e, *gTargetBlock, kSecondaryReactionsSlot), e.GetResult(kSlotEnergyAfterTarget),
               e.GetResult(kSlotEnergyDeviation), brho1, line.A, line.Z, line.energy, line.intensity, line.unit,
               gOptions->MainMechanism);
    results << text;
    log_ << text;
  }

  BatchHost& host_;
  std::ofstream& log_;
  ModelSnapshot snapshot_;
  double beamThickness_ = 0;    // the target's thickness of the beam
  double targetThickness_ = 0;  // the one of the nucleus: the optimum when found
  int failedTunings_ = 0;
  const TuningRefusals refusals_;  // no box per nucleus: the summary tells
  int bareLines_[kBareLineKinds] = {};
  std::string stoppedAt_;  // the nucleus the user stopped the run at
};

// The text of a beam-list line that is skipped: a reader's answer below -1,
// or a complete line whose results file lies outside the results folder.
std::string SkippedLineText(const std::string& path, int number, int answer, const BLF_line& line) {
  // Tested before the field lookup, because this answer names no field.
  if (answer == kBeamListValueOutOfRange) return Format("%s, line %d: a value is out of range.", path.c_str(), number);
  // Undoes the reader's code: -5 gives index 2, the energy, and -12 gives index 9, the file name.
  if (answer < -1) return LineFaultText(path, number, kBeamListFields[-3 - answer]);
  return Format("%s, line %d: the results file \"%s\" is not a plain file name: results files are made only "
                "inside the batch results folder.",
                path.c_str(), number, line.file.c_str());
}

// The beams of the run and the texts of the list's lines that are skipped;
// false (the user told) when the list cannot be read or does not give the
// counted number of complete lines.
bool CollectBeams(const BatchSettings& s, std::vector<BLF_line>& beams, std::vector<std::string>& skipped) {
  // The present beam is read back from the model into the same record a list line gives, so
  // RunBeam needs only one way of setting a beam.
  if (s.currentBeam) {
    BLF_line line;
    line.A = gProjectile->GetA();
    line.Z = gProjectile->GetZ();
    line.energy = gProjectile->GetEnergy();
    line.unit = gProjectile->GetIntensityUnit();
    line.intensity = gProjectile->GetIntensity(line.unit);
    Compound& target = gTargetBlock->Material();
    line.targetAtoms = target.GetComponentAtoms(0);
    line.targetZ = target.GetComponentZ(0);
    line.thickness = target.GetThickness(kMassThicknessUnit);
    line.mechanism = gOptions->MainMechanism;
    line.file = gBatchFile;
    // The dialog may leave a path in gBatchFile, relative to a subfolder or absolute; such a name
    // is refused here.
    if (!IsPlainFileName(line.file)) {
      User().MessageBox("The results file \"" + line.file +
                            "\" is not a plain file name: results files are made only inside the batch results "
                            "folder.",
                        "Batch rate", mb::kIconError);
      return false;
    }
    beams.push_back(line);
  } else {
    std::string path = gBeamListFile;
    MakeAbsolutePath(path, gBatchResultsFolder);
    std::string why;
    const std::optional<std::string> text = ReadFileText(path, kBeamListFileLimit, &why);
    if (!text) {
      User().MessageBox(why, "Batch rate", mb::kIconError);
      return false;
    }
    std::istringstream list(*text);
    BLF_line line;
    int complete = 0;
    for (int answer = 0, number = 1; answer != -1; ++number) {
      answer = ReadBeamListLine(list, line);
      // Stops at the first complete line beyond the dialog's count: with 3 counted, a fourth is
      // not added. Lines with a refused file name count too, as they did in the dialog.
      if (answer > 0 && ++complete > s.beamCount) break;
      if (answer > 0 && IsPlainFileName(line.file))
        beams.push_back(line);
      else if (answer > 0 || answer < -1)
        skipped.push_back(SkippedLineText(path, number, answer, line));
    }
    // Fewer complete lines than counted means the list is no longer the one the user confirmed.
    if (complete < s.beamCount) {
      User().MessageBox(Format("The beam list holds %d complete lines of the %d counted: nothing is calculated.",
                               complete, s.beamCount),
                        "Batch rate", mb::kIconError);
      return false;
    }
  }
  return true;
}

// One message naming the skipped lines, none without any.
void TellSkippedLines(const std::vector<std::string>& skipped) {
  if (skipped.empty()) return;
  std::string text = "These lines of the beam list were skipped:";
  for (const std::string& line : skipped) text += "\n" + line;
  User().MessageBox(text, "Batch rate", mb::kIconWarning);
}

}  // namespace

// Answers 1 for a beam, 0 for a blank or comment line, -1 at the end, and otherwise a code for the
// refusal. The record is written only with answer 1; after any other answer it still holds the
// previous beam.
int ReadBeamListLine(std::istream& list, BLF_line& line) {
  std::string text;
  if (!std::getline(list, text)) return -1;
  // Anything beyond the length limit is dropped, so a very long line may be refused for lacking
  // its last fields.
  if (text.size() > kBeamListLineLength) text.resize(kBeamListLineLength);
  const char* position = SkipSeparators(text.c_str());
  if (position == nullptr || *position == '!' || *position == ';') return 0;
  double v[9];
  // The code is -3 minus the missing field's position: a line that ends after seven numbers gives
  // -10, the target thickness.
  for (int i = 0; i < 9; ++i)
    if (!ReadBeamToken(position, v[i])) return -3 - i;
  const char* name = position ? SkipSeparators(position) : nullptr;
  if (name == nullptr) return -12;
  std::string file(name);
  // The name ends at the first blank, tab or carriage return, so a line ending of "\r\n" does no
  // harm, names cannot contain blanks and text behind the name is ignored.
  file.erase(std::find_if(file.begin(), file.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
             file.end());
  if (file.empty() || file.size() > kBeamListFileNameLength) return -12;
  // Checked after the name, so a line that lacks its name is reported for that even when a number
  // is out of range as well.
  if (!BeamValuesInRange(v)) return kBeamListValueOutOfRange;
  line.A = static_cast<int>(v[0]);
  line.Z = static_cast<int>(v[1]);
  line.energy = v[2];
  line.intensity = v[3];
  line.unit = static_cast<int>(v[4]);
  line.targetAtoms = static_cast<int>(v[5]);
  line.targetZ = static_cast<int>(v[6]);
  line.thickness = v[7];
  line.mechanism = static_cast<int>(v[8]);
  line.file = file;
  return 1;
}

bool IsPlainFileName(const std::string& name) {
  // Both kinds of slash are refused, and so are the two folder names, because the name is joined
  // directly to the results folder.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

void InitBatchRectangle(BatchSettings& settings) {
  const BatchRectangle r = BeamRectangle();
  settings.Zmin = r.Zmin;
  settings.Nmin = r.Nmin;
  settings.Zmax = r.Zmax;
  settings.Nmax = r.Nmax;
}

BatchRectangle BatchRectangleFor(const BatchSettings& settings) {
  // In list mode the stored corners are ignored.
  if (!settings.currentBeam) return BeamRectangle();
  return Ordered(settings.Zmin, settings.Zmax, settings.Nmin, settings.Nmax);
}

std::string RemainingTimeText(int total, int count, double elapsedSeconds) {
  // count includes the nucleus about to start and must be at least 1. With total 10, count 3 and
  // 60 seconds gone, 8 * 20 = 160 seconds remain, shown as 00:02:40.
  const long remaining = static_cast<long>((total - count + 1) * (elapsedSeconds / count));
  const long hours = remaining / 3600;
  const long minutes = (remaining - hours * 3600) / 60;
  return Format("it remains %02ld:%02ld:%02ld", hours, minutes, remaining % 60);
}

// The answer of a host without such a search: a negative value keeps the beam's thickness.
double BatchHost::OptimumTargetThickness(double, bool, bool) { return -1; }

double BatchHost::OptimizeCharges(Creglage& nucleus) { return OptimizeChargeStates(nucleus, false); }

int BatchHost::TuneDipoles() { return TuneDipolesForSettingNucleus(); }

// The qualified name reaches the free function; unqualified, the member would hide it.
void BatchHost::CalculateNucleusRate() { zefa::CalculateNucleusRate(0, false, false); }

bool BatchHost::PrepareSecondaryReactions(const Celement&, const Celement&) { return true; }

double BatchHost::Seconds() {
  using namespace std::chrono;
  // The steady clock is not moved by changes of the system time; only differences between two
  // calls have a meaning.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void CmBatchRateCalculation(BatchHost& host, const std::string& documentFile) {
  BatchSettings& s = gBatchSettings;
  // Switched off at each start, so the optimum-target search has to be chosen anew for every run.
  s.optimumTarget = 0;
  // A Zmin of 0 marks a rectangle not yet set, since the default one begins at 1.
  if (s.Zmin == 0) InitBatchRectangle(s);
  if (!documentFile.empty()) gBatchFile = ExtractFileName(documentFile, false) + "_batch.txt";
  // Cancel hands nothing back, so this 0 survives it and the test after the dialog ends the
  // command.
  s.beamCount = 0;
  host.RunSettingsDialog(s, gBatchBrhoLimit);
  if (s.beamCount < 1) return;
  const RangeQuestionSeries series;
  std::vector<BLF_line> beams;
  std::vector<std::string> skipped;
  if (!CollectBeams(s, beams, skipped)) return;
  // When every counted line was skipped, the user is told why and the old log is left untouched.
  if (beams.empty()) return TellSkippedLines(skipped);
  std::ofstream log(JoinPath(gBatchResultsFolder, "batch_log.txt"), std::ios::trunc);
  if (!log) {
    User().MessageBox("Error of LOG file creation!", "Batch rate", mb::kIconError);
    return;
  }
  log << kBatchHeaderLine << kBatchUnitsLine;
  {
    const CalculationHold hold;  // between the beams' calculations and scans too
    // Destroyed at the end of this block, before the hold is released: the model is put back while
    // the hold is still in force and before the stop flag is cleared.
    BatchRun run(host, log);
    run.Run(beams);
  }
  // Cleared so that an Escape during the batch does not stop the next calculation.
  gAbortCalculation = 0;
  gRunMode = 0;
  TellSkippedLines(skipped);
}

}  // namespace zefa
