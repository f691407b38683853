/*
 * Runs the rate and transmission calculations for one nucleus, a rectangle of the chart, the
 * previous rectangle or all nuclei, and tunes the spectrometer. An area command settles its
 * corners in an AreaRun, calculates the beam as a setting entry where that applies, prepares the
 * secondary reactions, lets RunArea walk the cells and closes with EndArea. The steps pass the
 * current nucleus through gSelectedNucleus and the reaction mechanism through
 * gOptions->MainMechanism, so code that changes either for a step must mind who reads it next.
 * gAbortCalculation carries a stop request between the calculations and the commands. The tuning
 * commands report success to each other through tuneDone_.
 */
#include "app/calculation_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "engine/nucleus_rate.h"
#include "engine/nucleus_workers.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/sounds.h"
#include "numerics/phase_space_set.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "reactions/fusion_compound.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/model_settings_digest.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Restores the main mechanism when the command ends, however it ends.
class MainMechanismGuard {
 public:
  MainMechanismGuard() : saved_(gOptions->MainMechanism) {}
  ~MainMechanismGuard() { gOptions->MainMechanism = saved_; }
  // Not copyable, because a second guard on the same saved value would write the mechanism back
  // once more at its own end.
  MainMechanismGuard(const MainMechanismGuard&) = delete;
  MainMechanismGuard& operator=(const MainMechanismGuard&) = delete;
  // The mechanism in force before the command, still readable after a loop has overwritten the
  // option.
  int Saved() const { return saved_; }

 private:
  int saved_;
};

// A matter block that can make the charge states: thickness above 0 and its
// "Use for Q-states" flag.
bool MakesChargeStates(BLOCK_Compound* block) {
  return block != nullptr && block->Thickness() > 0 && block->GetUseForQStates() > 0;
}

Celement BeamNucleus() { return Celement(gProjectile->GetZ(), gProjectile->GetN()); }

// Corners count as inside, and lower must not exceed upper in Z or N. With corners (1, 0) and (10,
// 12), nucleus (10, 12) is inside and (11, 12) is not.
bool IsInside(const Celement& nucleus, const Celement& lower, const Celement& upper) {
  return nucleus.GetZ() >= lower.GetZ() && nucleus.GetZ() <= upper.GetZ() && nucleus.GetN() >= lower.GetN() &&
         nucleus.GetN() <= upper.GetN();
}

}  // namespace

// The zefa:: qualifier is needed: the plain name would find this member, which does not take three
// arguments.
void CalculationHost::CalculateNucleusRate(int mode, bool force) { zefa::CalculateNucleusRate(mode, false, force); }

int CalculationHost::TuneDipoles() { return TuneDipolesForSettingNucleus(); }

int CalculationHost::CenterOnSlits(BLOCK* field) { return TuneBlockAtSlitMiddle(field); }

// Whole seconds of a monotonic clock. Only differences between two readings mean anything, and a
// change of the system time does not disturb them.
long CalculationHost::Now() {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

double CalculationHost::Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CalculationCommands::CmOneNucleus() {
  if (host_.ChooseNucleus("Choose nucleus") != 1) return;
  CalculateAllMechanisms();
  host_.RefreshIsoTable();
  host_.RefreshSetupAndMenus();
}

// Calculates gSelectedNucleus as a setting nucleus under mechanism 0 and cross-section method 2,
// whatever the options say. The guard restores the mechanism and the last line the method, but the
// setting flag stays set on return.
void CalculationCommands::CalculateSettingEntry() {
  if (gOptions->MainMechanism == kIsolMethod) return;
  const MainMechanismGuard mechanism;
  const int method = gOptions->CrossSectionMethod;
  gOptions->MainMechanism = 0;
  gOptions->CrossSectionMethod = 2;
  gSelectedNucleus->SetSettingFlag(true);
  host_.CalculateNucleusRate(1, false);
  gOptions->CrossSectionMethod = method;
}

// Calculates gSelectedNucleus under each mechanism in the calculated set, then for the secondary
// targets that have an entry for it. A setting nucleus gets its setting entry first.
void CalculationCommands::CalculateAllMechanisms() {
  const ResultStampPin stamp;
  const ModelSettingsPin models;
  if (gSelectedNucleus->IsSettingNucleus()) {
    CalculateSettingEntry();
    // The guard in CalculateSettingEntry has already put the mechanism back, so this tests the
    // caller's choice, and for 0 the setting entry is all there is to do.
    if (gOptions->MainMechanism == 0) return;
  } else if (gOptions->ChargeStateMode == 1 && !MakesChargeStates(gTargetBlock) &&
             !MakesChargeStates(gStripperBlock)) {
    // Only a warning; the calculation goes on after it.
    User().MessageBox("In the charge state mode your target and stripper do not work for charge states production!",
                      "Check Target settings!", mb::kIconInformation);
  }
  const MainMechanismGuard mechanism;
  const int main = mechanism.Saved();
  // Bit i stands for mechanism i, so a mask of 5 (binary 101) runs mechanisms 0 and 2. It is taken
  // before the loop starts changing the option.
  const uint32_t calculated = CalculatedMechanisms();
  for (int i = 0; i <= kIsolMethod; ++i) {
    if (((calculated >> i) & 1u) == 0) continue;
    gOptions->MainMechanism = i;
    const Celement copy(gSelectedNucleus->GetZ(), gSelectedNucleus->GetN());
    // The store is prepared for the main mechanism only, with the nucleus as both corners. A
    // refusal ends the whole method, later mechanisms and secondary targets included.
    if (i == main && !PrepareSecondaryReactions(*gSelectedNucleus, copy)) return;
    host_.CalculateNucleusRate(0, false);
  }
  // The same i picks the list and the mechanism number, so both must keep one order. An index of 3
  // gives at most two passes, i = 0 and 1; an index of 1 gives none.
  const int secondaryTargets = std::min(MatterIndexOf(nullptr) - 1, kProductionBlockCount);
  for (int i = 0; i < secondaryTargets; ++i) {
    gOptions->MainMechanism = kSecondaryTarget1 + i;
    D2calc* entry = gD2calcLists[i].Find(*gSelectedNucleus);
    if (entry == nullptr || entry->FillDistributions(false) == 0) continue;
    // CalculateSettingEntry may have left the flag set.
    gSelectedNucleus->SetSettingFlag(false);
    host_.CalculateNucleusRate(0, false);
  }
}

// Returns true when the caller may go on: the mechanism needs no store, the store is switched off
// or absent, or it already covers both corners. Only the corners are looked up, not the cells
// between them. False means the user declined or stopped the computation.
bool CalculationCommands::PrepareSecondaryReactions(const Celement& a, const Celement& b) {
  const int mechanism = gOptions->MainMechanism;
  if (mechanism == 1 || mechanism == 7 || mechanism == kIsolMethod || mechanism >= kSecondaryTarget1 ||
      gUseSecondaryReactions == 0 || !gSecondaryReactions1)
    return true;
  Base_SR& store = *gSecondaryReactions1;
  const auto present = [&](const Celement& n) {
    // Beyond the beam in Z or N nothing is looked up. For a beam of Z 20, N 28, a corner with N 29
    // counts as present.
    if (n.GetZ() > gProjectile->GetZ() || n.GetN() > gProjectile->GetN()) return true;
    return store.IndexOf(n, true) >= 0;
  };
  bool hasA = present(a);
  bool hasB = present(b);
  // One missing corner that is no existing nuclide does not call for a computation. If both are
  // missing, the range is asked for whatever their state.
  if (hasA != hasB) {
    const Celement& missing = hasA ? b : a;
    if (GetNuclideState(missing) <= 0) hasA = hasB = true;
  }
  if (hasA && hasB) return true;
  // Starts at the second corner, and the dialog may move it; the computation then runs from a to
  // the chosen range.
  Celement range(b);
  if (!host_.ChooseSecondaryReactionRange(range)) {
    // Cleared on both ways out with false, so that a stop meant for this step does not reach the
    // next calculation.
    gAbortCalculation = 0;
    return false;
  }
  int count = 0;
  ComputeSecondaryReactions(&store, nullptr, gTargetBlock->Material(), kRangeRun, count, &a, &range);
  host_.RefreshSetupLayout();
  if (gAbortCalculation) {
    gAbortCalculation = 0;
    return false;
  }
  return true;
}

// True means stop. The flag is tested beside the key because a calculation may have taken the
// Escape itself. A "No" clears the flag, so the same request is not asked about again; a "Yes"
// raises it only for the previous-area command.
bool CalculationCommands::AskCancel(AreaKind kind) {
  if (!EscapePressed() && !gAbortCalculation) return false;
  ++cancelQuestions_;
  if (User().MessageBox("Do you really want to cancel calculations?", "Cancel?", mb::kYesNo | mb::kIconQuestion) ==
      kIdYes) {
    if (kind == AreaKind::kPrevious) gAbortCalculation = 1;
    return true;
  }
  gAbortCalculation = 0;
  return false;
}

void CalculationCommands::ShowNucleusWhenDue(const Celement& nucleus, double& last) {
  const double now = host_.Seconds();
  if (now - last < kAreaRefreshInterval) return;
  // The text is made from a copy, so gSelectedNucleus stays as it is; on the worker path the
  // nucleus shown need not be the selected one.
  Creglage shown(*gSelectedNucleus);
  shown.SetZNQ(nucleus.GetZ(), nucleus.GetN(), -1);
  User().SetStatusText("Calculating " + shown.GetText(0) + " .....  ESC - abort");
  last = now;
}

bool CalculationCommands::RefreshWhenDue(double& last) {
  const double now = host_.Seconds();
  if (now - last < kAreaRefreshInterval) return false;
  host_.RefreshIsoTable();
  // The clock is read again after the repaint, so a slow repaint does not use up the next
  // interval.
  last = host_.Seconds();
  return true;
}

// With several mechanisms or secondary targets the full method does the work. Otherwise a setting
// nucleus is calculated twice under a nonzero mechanism, first with its setting flag and then
// without it; under mechanism 0 the second run alone is made.
void CalculationCommands::CalculateAreaNucleus() {
  const ResultStampPin stamp;
  const ModelSettingsPin models;
  if (CountActiveMechanisms() > 1 || MatterIndexOf(nullptr) > 1) {
    CalculateAllMechanisms();
    return;
  }
  if (gSelectedNucleus->IsSettingNucleus()) {
    gSelectedNucleus->SetSettingFlag(true);
    if (gOptions->MainMechanism != 0) host_.CalculateNucleusRate(1, false);
    gSelectedNucleus->SetSettingFlag(false);
  }
  host_.CalculateNucleusRate(1, false);
}

// Walks from the upper corner down, N falling fastest: corners (10, 10) and (12, 14) start at (12,
// 14) and end at (10, 10). Workers take over only with at most one active mechanism and no
// secondary targets. run.completed is set only when nobody cancelled.
void CalculationCommands::RunArea(AreaKind kind, AreaRun& run) {
  const ResultStampPin stamp;
  const ModelSettingsPin models;
  if (host_.NucleusWorkers() > 1 && CountActiveMechanisms() <= 1 && MatterIndexOf(nullptr) <= 1 &&
      NucleiCanRunOnWorkers()) {
    RunAreaOnWorkers(kind, run);
    return;
  }
  double lastRefresh = host_.Seconds();
  // Any clock reading of 0 or more then shows the first nucleus at once.
  double lastStatus = -kAreaRefreshInterval;
  for (int Z = run.upper.GetZ(); Z >= run.lower.GetZ(); --Z) {
    // Zmin and Nmin record how far the walk got, cells without a nuclide included. EndArea makes
    // them the lower corner of the previous area.
    run.Zmin = std::min(run.Zmin, Z);
    for (int N = run.upper.GetN(); N >= run.lower.GetN(); --N) {
      run.Nmin = std::min(run.Nmin, N);
      gSelectedNucleus->SetZNQ(Z, N, -1);
      if (AskCancel(kind)) return;
      if (GetNuclideState(*gSelectedNucleus) < 1) continue;
      ShowNucleusWhenDue(*gSelectedNucleus, lastStatus);
      CalculateAreaNucleus();
      RefreshWhenDue(lastRefresh);  // an Escape the nucleus took is asked about next
    }
    // Catches an Escape taken by the last nucleus of the row; after the last row it keeps the run
    // from counting as completed.
    if (AskCancel(kind)) return;
  }
  run.completed = true;
}

void CalculationCommands::RunAreaOnWorkers(AreaKind kind, AreaRun& run) {
  // The nuclei in the loop's order.
  std::vector<Celement> nuclei;
  for (int Z = run.upper.GetZ(); Z >= run.lower.GetZ(); --Z)
    for (int N = run.upper.GetN(); N >= run.lower.GetN(); --N)
      if (GetNuclideState(Celement(Z, N)) >= 1) nuclei.emplace_back(Z, N);
  if (AskCancel(kind)) return;
  double lastRefresh = host_.Seconds();
  double lastStatus = -kAreaRefreshInterval;
  bool stopped = false;
  const ScopedValue workers(gNucleusWorkers, host_.NucleusWorkers());
  CalculateNuclei(nuclei, [this] { CalculateAreaNucleus(); }, [&](std::size_t i) {
    const Celement& nucleus = nuclei[i];
    run.Zmin = std::min(run.Zmin, nucleus.GetZ());
    // Gives the value the serial walk would have: below the top row, a full row has already been
    // passed. With corners (10, 10) and (12, 14), nucleus (12, 13) gives 13 and (11, 13) gives 10.
    run.Nmin = nucleus.GetZ() < run.upper.GetZ() ? run.lower.GetN() : std::min(run.Nmin, nucleus.GetN());
    ShowNucleusWhenDue(nucleus, lastStatus);
    RefreshWhenDue(lastRefresh);
    stopped = AskCancel(kind);  // also about an Escape a nucleus took
    return !stopped;
  });
  if (stopped) return;
  // Cells without a nuclide are not in the list, so the last callback may fall short of the lower
  // corner; a run that was not stopped has covered it.
  run.Zmin = std::min(run.Zmin, run.lower.GetZ());
  run.Nmin = std::min(run.Nmin, run.lower.GetN());
  if (AskCancel(kind)) return;
  run.completed = true;
}

// Also called after a cancelled run, when the sound and the elapsed time are left out.
void CalculationCommands::EndArea(AreaKind kind, const AreaRun& run, long startTime) {
  if (run.completed && gOptions->ShowTime) {
    PlaySoundFile("optimum.wav");
    host_.ShowElapsedTime(std::labs(host_.Now() - startTime));
  }
  // Only a newly chosen area records what it reached. The previous-area command keeps its corner,
  // so a cancelled repeat can be repeated in full.
  if (kind == AreaKind::kArea) gPreviousAreaLower.Set(run.Zmin, run.Nmin, 0);
  if (kind == AreaKind::kAll)
    gSelectedNucleus->Assign(*gSettingNucleus);
  else
    gSelectedNucleus->SetZNQ((run.upper.GetZ() + run.lower.GetZ()) / 2, (run.upper.GetN() + run.lower.GetN()) / 2,
                             -1);
  host_.RefreshIsoTable();
  User().SetStatusText("");
  if (kind == AreaKind::kArea) gAbortCalculation = 0;
  host_.RefreshSetupAndMenus();
}

// Under mechanism 0 the walk itself calculates the beam that way, so nothing is done here.
// Otherwise gSelectedNucleus is left on the beam.
void CalculationCommands::CalculateBeamInside(const AreaRun& run) {
  if (gOptions->MainMechanism == 0 || !IsInside(BeamNucleus(), run.lower, run.upper)) return;
  gSelectedNucleus->SetZNQ(gProjectile->GetZ(), gProjectile->GetN(), -1);
  CalculateSettingEntry();
}

void CalculationCommands::CmTransmissionArea() {
  if (host_.ChooseNucleus("Choose First corner of rectangle") != 1) return;
  // Copied at once, because the second choice arrives in the same gSelectedNucleus.
  const Celement first(gSelectedNucleus->GetZ(), gSelectedNucleus->GetN());
  if (host_.ChooseNucleus("Choose Opposite corner of rectangle") != 1) return;
  const Celement second(gSelectedNucleus->GetZ(), gSelectedNucleus->GetN());
  AreaRun run;
  // The corners may be chosen in either order: (12, 10) and (8, 16) give upper (12, 16) and lower
  // (8, 10). The lower one is held to Z at least 1 and N at least 0.
  run.upper = Celement(std::max(first.GetZ(), second.GetZ()), std::max(first.GetN(), second.GetN()));
  run.lower = Celement(std::max(std::min(first.GetZ(), second.GetZ()), 1), std::max(std::min(first.GetN(), second.GetN()), 0));
  const ResultStampPin stamp;  // first: the tables read again before the store is prepared
  const long start = host_.Now();
  gPreviousAreaUpper = run.upper;
  // Both corners start at the upper one, so if the preparation is refused the previous area is a
  // single cell; EndArea sets the real lower corner.
  gPreviousAreaLower = run.upper;
  run.Zmin = run.upper.GetZ();
  run.Nmin = run.upper.GetN();
  CalculateBeamInside(run);
  if (!PrepareSecondaryReactions(run.upper, run.lower)) return;
  RunArea(AreaKind::kArea, run);
  EndArea(AreaKind::kArea, run, start);
}

void CalculationCommands::CmTransmissionPreviousArea() {
  const ResultStampPin stamp;  // first: the tables read again before the store is prepared
  // A cancelled previous-area run leaves the flag raised, and AskCancel would put its question at
  // the first cell.
  gAbortCalculation = 0;
  AreaRun run;
  run.upper = gPreviousAreaUpper;
  run.lower = Celement(std::max(gPreviousAreaLower.GetZ(), 1), gPreviousAreaLower.GetN());
  const long start = host_.Now();
  run.Zmin = run.upper.GetZ();
  run.Nmin = run.upper.GetN();
  CalculateBeamInside(run);
  if (!PrepareSecondaryReactions(run.upper, run.lower)) {
    gAbortCalculation = 1;
    return;
  }
  RunArea(AreaKind::kPrevious, run);
  EndArea(AreaKind::kPrevious, run, start);
}

void CalculationCommands::CmTransmissionAllNuclei() {
  const int mechanism = gOptions->MainMechanism;
  if (mechanism == 1 && User().MessageBox("Are You sure to perform calculations for all nuclei?",
                                          "Fusion-Residual mode", mb::kYesNo | mb::kIconQuestion) != kIdYes)
    return;
  const ResultStampPin stamp;  // first: the tables read again before the store is prepared
  AreaRun run;
  run.lower = Celement(1, 0);
  const long start = host_.Now();
  const Celement beam = BeamNucleus();
  if (mechanism != 0) {
    gSelectedNucleus->SetZNQ(beam.GetZ(), beam.GetN(), -1);
    CalculateAllMechanisms();
  }
  // The upper corner follows the mechanism: the compound for 1, 2 and 7, the beam plus one proton
  // and two neutrons for 0, and the beam itself otherwise. For mechanism 0 a beam of (20, 28)
  // gives (21, 30).
  if (mechanism == 1 || mechanism == 2 || mechanism == 7) {
    const Celement compound(gFusionCompound->GetZ(), gFusionCompound->GetN());
    run.upper = compound;
    gPreviousAreaUpper = compound;
    gPreviousAreaLower = compound;
    gSelectedNucleus->SetZNQ(beam.GetZ(), beam.GetN(), -1);
  } else if (mechanism == 0) {
    run.upper = Celement(beam.GetZ() + 1, beam.GetN() + 2);
    gPreviousAreaUpper = run.upper;
    gPreviousAreaLower = beam;
  } else {
    run.upper = beam;
    gPreviousAreaUpper = beam;
    gPreviousAreaLower = beam;
  }
  run.Zmin = mechanism == 0 ? beam.GetZ() : run.upper.GetZ();
  run.Nmin = mechanism == 0 ? beam.GetN() : run.upper.GetN();
  if (!PrepareSecondaryReactions(gPreviousAreaUpper, run.lower)) return;
  RunArea(AreaKind::kAll, run);
  EndArea(AreaKind::kAll, run, start);
}

// tuneDone_ is cleared first and set only at the end, so each early return tells
// CmTuneAtSlitMiddle not to go on. A field value of 0 or below brings a message but still counts
// as tuned.
void CalculationCommands::CmTuneOnBeamAxis() {
  tuneDone_ = false;
  const int result = host_.TuneDipoles();
  if (result == kTuningOutOfRange) return;  // the user was told, the line is as it was
  if (result <= kFissionTuningError) {
    User().MessageBox(result == kFissionZeroCrossSection ? "Fission:\nIsotope cross section is equal to 0!"
                                                         : "Fission:\nIt is impossible to produce this isotope!",
                      "Error!", mb::kIconError);
    return;
  }
  if (FirstFieldElement(true) != nullptr) {
    if (FirstFieldElementValue() <= 0) {
      PlaySoundFile("brho1.wav");
      User().MessageBox("1st Optical Block Brho=0Tm\n\rProbably the target is too thick", "Error!", mb::kIconError);
    } else if (SecondFieldElement(true) != nullptr && SecondFieldElementValue() <= 0) {
      PlaySoundFile("brho2.wav");
      User().MessageBox("2nd Optical Block Brho=0Tm\n\rProbably the wedge is too thick", "Error!", mb::kIconError);
    }
  }
  host_.ResetAndRefreshAll();
  tuneDone_ = true;
}

void CalculationCommands::CmTuneAtSlitMiddle() {
  // Kept whole or not at all: a refusal at any field element puts the line back as it was.
  const TuningStep step;
  CmTuneOnBeamAxis();
  if (!tuneDone_) return;
  gCalc->AssignSetting(*gSettingNucleus);
  {
    TMyGauge gauge("Tuning at middle of slits");
    gauge.Start();
    // At least 1, since the gauge value is divided by it. Four elements show 0, 25, 50 and 75
    // percent.
    const int count = std::max(CountFieldElements(true), 1);
    distrFour set(kPhaseSpaceCoordinates, kOrdinaryPhaseSpace);
    BLOCK* e = gStripperBlock->NextFieldElement(true);
    for (int i = 0; e != nullptr; ++i) {
      gauge.SetValue(i * 100 / count);
      set.SetBlock(e);
      // Transmitted anew for each element, after the earlier ones were centred, so the elements
      // must be taken in beam order.
      TransmitNucleus(*gCalc, nullptr, &set, false, false);
      if (const int tuned = host_.CenterOnSlits(e); tuned <= 0) {
        // An out-of-range answer gets no second message; any other failure names the block. Both
        // end the loop.
        if (tuned != kTuningOutOfRange)
          User().MessageBox(e->GetLabel(), "Tuning at middle of slits: ERROR!", mb::kIconError);
        break;
      }
      // The search must start behind e, or it could find e again; a null at the end of the line
      // ends the loop.
      BLOCK* next = e->NextEnabled();
      e = next ? next->NextFieldElement(true) : nullptr;
    }
    gauge.Finish();
  }
  host_.ResetAndRefreshAll();
}

// Makes the beam, with its charge, the setting nucleus and leaves it so. This must come before the
// tuning, which works on the setting nucleus.
void CalculationCommands::CmTuneForPrimaryBeam() {
  gSettingNucleus->SetZNQ(gProjectile->GetZ(), gProjectile->GetN(), gProjectile->GetQ());
  gSettingNucleus->SetChargeStatesFromElectrons();
  gSettingNucleus->SetSettingFlag(true);
  host_.ResetCalculation();
  CmTuneOnBeamAxis();
}

}  // namespace zefa
