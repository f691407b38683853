// TMonitorDlg: the cells, captions and warnings shown from the calculator.

#include <cmath>

#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "reactions/two_body_tables.h"
#include "tools/dialogs/kinematics_calculator_dialog.h"

namespace zefa::ui {

namespace {

constexpr const char* kError = "Error!";

// An energy of a LAB cell: "%.3f" (a gamma ray "%.4f") from 1 up, "%.4g" below.
std::string EnergyText(double value, bool gamma) {
  // For example, 12.3456 is formatted as 12.346, or as 12.3456 for a gamma ray, and 0.0123456 as
  // 0.01235. The switch to significant digits keeps small energies from shrinking to 0.000.
  return TidyNumber(value >= 1 ? (gamma ? "%.4f" : "%.3f") : "%.4g", value);
}

}  // namespace

void TMonitorDlg::SetQuietly(int id, const std::string& text) {
  // The object must have a name: notifications stay off as long as it lives, which is until
  // SetText has returned. Otherwise a value shown from the calculator could be taken for one typed
  // by the user.
  const auto quiet = SuspendNotifications();
  SetText(id, text);
}

// A warning is cleared by an empty text, so callers pass the condition on each redraw, true or
// false, instead of calling this just when it holds.
void TMonitorDlg::ShowWarning(int id, bool shown, const char* text) { SetText(id, shown ? text : ""); }

void TMonitorDlg::ShowReactionTypeControls() {
  const KinematicsCalculator& k = *calculator_;
  const int type = k.settings.reactionType;
  const bool scattering = type == kScatteringKinematics;
  EnableControl(kKcFragmentButton, !scattering);
  // The computed and the typed cross section exclude each other: one of the two cells is shown,
  // depending on UsesRutherford.
  ShowControl(kKcCmCrossSectionC, k.UsesRutherford());
  ShowControl(kKcUserCrossSection, !k.UsesRutherford());
  // Cells of a participant are addressed as the first id plus the participant's index, so these
  // ids must stay consecutive and in participant order.
  EnableControl(kKcExcitationFirst + kKinematicsTarget, type != kBreakUpKinematics);
  ShowControl(kKcMottBox, scattering);
  ShowControl(kKcMottHelp, scattering);
  // In a break-up the target's excitation and mass excess are blanked. ShowParticipants skips the
  // target's mass excess in the same case, so the blank is not overwritten later.
  if (type == kBreakUpKinematics) {
    SetQuietly(kKcExcitationFirst + kKinematicsTarget, " ");
    SetText(kKcMassExcessFirst + kKinematicsTarget, " ");
  } else {
    SetQuietly(kKcExcitationFirst + kKinematicsTarget, TidyNumber("%.2f", k.excitation[kKinematicsTarget]));
  }
}

void TMonitorDlg::ShowBeamKindControls() {
  const KinematicsSettingsRecord& s = calculator_->settings;
  const bool heavyIon = s.beamKind == kHeavyIonBeam;
  EnableControl(kKcBeamButton, heavyIon);
  ShowControl(kKcMassExcessFirst + kKinematicsBeam, s.beamKind != kGammaBeam);
  ShowControl(kKcExcitationFirst + kKinematicsBeam, heavyIon);
  SetReadOnly(kKcBeamEnergy, heavyIon);
  SetReadOnly(kKcIntensity, heavyIon);
  // The caption is picked by the beam kind itself, so the list must keep the order of the kinds'
  // values, 0 to 2.
  const char* energyCaptions[] = {"Beam energy =", "n-energy (MeV) =", "g-energy (MeV) ="};
  SetText(kKcBeamEnergyButton, energyCaptions[s.beamKind]);
  SetText(kKcIntensityButton, heavyIon ? "Intensity =" : "Intensity (cps) =");
  EnableControl(kKcBreakUpRadio, heavyIon);
  // For a heavy ion, energy and intensity belong to the beam and are filled in by ShowReaction.
  // The other kinds take theirs from the settings below.
  if (heavyIon) return;
  SetQuietly(kKcBeamEnergy, TidyNumber("%.3f", s.otherBeamEnergy));
  SetQuietly(kKcIntensity, Format("%.2e", s.otherBeamIntensity));
}

void TMonitorDlg::ShowReaction() {
  const KinematicsCalculator& k = *calculator_;
  const KinematicsSettingsRecord& s = k.settings;
  // The kinematics object may be absent, so it is tested before it is asked.
  const bool identical = k.kinematics && k.kinematics->IsMottIdentical();
  // Each nucleon has spin 1/2, so an even mass number gives an integer spin and an odd one a
  // half-integer spin: A = 12 offers the integer choices, A = 13 the others.
  const bool evenA = k.beam.GetA() % 2 == 0;
  ShowControl(kKcSpinLabel, identical);
  ShowControl(kKcIntegerSpins, identical && evenA);
  ShowControl(kKcHalfIntegerSpins, identical && !evenA);
  if (s.reactionType == kScatteringKinematics) {
    EnableControl(kKcMottBox, k.MottAllowed());
    SetChecked(kKcMottBox, k.mott);
  }
  ShowParticipants();
  const bool heavyIon = s.beamKind == kHeavyIonBeam;
  if (heavyIon) {
    SetQuietly(kKcBeamEnergy, Format("%.1f MeV/u", k.beam.GetEnergy()));
    SetQuietly(kKcIntensity, k.beam.IntensityText());
  }
  SetText(kKcThickness, k.material.EffectiveThicknessText(0, -1));
  SetText(kKcQValue, Format("Q_value =  %+.2f MeV", k.Q));
  EnableControl(kKcKinematicsPlotsButton, k.plotsAllowed);
  ShowControl(kKcRutherfordButton, heavyIon || s.reactionType != kScatteringKinematics);
  // One button serves two purposes. In a two-body reaction it opens the cross-section converter
  // and is enabled; in scattering it stands for the Rutherford plot and needs Q to be exactly 0,
  // that is, elastic scattering.
  EnableControl(kKcRutherfordButton,
                s.reactionType == kTwoBodyKinematics || (s.reactionType == kScatteringKinematics && k.Q == 0));
  SetText(kKcRutherfordButton, s.reactionType == kTwoBodyKinematics ? "Diff.CS converter" : "Rutherford plot");
  ShowWarning(kKcGammaZeroWarning, k.gammaZero, "The gamma-ray energy is equal to 0!");
  SetText(kKcMaxAngleC, Format("%.2f", k.maxLabAngle[0]));
  SetText(kKcMaxAngleD, Format("%.2f", k.maxLabAngle[1]));
  SetText(kKcCmEnergy, Format("E(CM) = %.2f MeV", k.cmEnergy));
  ShowControl(kKcCmEnergy, s.reactionType != kBreakUpKinematics);
  ShowWarning(kKcNegativeQWarning, k.negativeQ,
              "Q-value is less than 0!  Input an excitation energy of  the projectile!");
  // The three controls belong to the optimum Q and appear or vanish together.
  for (int id : {kKcOptimumQ, kKcOptimumHelp, kKcSplitButton}) ShowControl(id, k.optimumShown);
  // An optimum Q above the ground-state Q asks for a negative excitation: none is shown.
  if (k.optimumShown)
    SetText(kKcOptimumQ, k.optimumExcitation >= 0
                             ? Format("Q_opt= %+.1f  &&  Ex= %+.1f MeV", k.optimumQ, k.optimumExcitation)
                             : Format("Q_opt= %+.1f MeV > Q:  Ex= -", k.optimumQ));
  ShowWarning(kKcThresholdWarning, k.belowThreshold, "E_CM  +  Q-value   < 0   !!!!");
  EnableControl(kKcFragmentPlotButton, k.fragmentPlotAllowed);
  ShowControl(kKcBatchButton, k.fragmentPlotAllowed);
  // The solution cells are redrawn as part of the reaction, so a caller of ShowReaction need not
  // call ShowSolution as well.
  ShowSolution();
}

void TMonitorDlg::ShowParticipants() {
  const KinematicsCalculator& k = *calculator_;
  const bool gammaBeam = k.settings.beamKind == kGammaBeam;
  const bool breakUp = k.settings.reactionType == kBreakUpKinematics;
  const bool gammaD = k.ResidualIsGamma();
  for (int i = 0; i < 4; ++i)
    SetText(kKcNameFirst + i, i == kKinematicsBeam && gammaBeam ? std::string("gamma") : k.Participant(i).GetText());
  SetText(kKcMassExcessFirst + kKinematicsBeam, TidyNumber("%.2f", k.massExcess[kKinematicsBeam]));
  if (!breakUp) SetText(kKcMassExcessFirst + kKinematicsTarget, TidyNumber("%.2f", k.massExcess[kKinematicsTarget]));
  // An empty fragment stands for a gamma ray, which has no mass excess to show.
  const bool gammaC = k.fragment.IsEmpty();
  ShowControl(kKcMassExcessFirst + kKinematicsFragment, !gammaC);
  SetText(kKcMassExcessFirst + kKinematicsFragment, TidyNumber("%.2f", k.massExcess[kKinematicsFragment]));
  // When the residual is a gamma ray its mass excess cell turns into the caption "energy=", and
  // the excitation cell then carries Q as the energy of the gamma ray.
  SetText(kKcMassExcessFirst + kKinematicsResidual,
          gammaD ? std::string("energy=") : TidyNumber("%.2f", k.massExcess[kKinematicsResidual]));
  // An excitation needs at least one proton: a neutron as fragment has Z = 0, so it keeps its mass
  // excess cell but loses this one.
  ShowControl(kKcExcitationFirst + kKinematicsFragment, k.fragment.GetZ() >= 1);
  SetText(kKcResidualSetupLabel, gammaD ? "gamma (D)" : "residual (D)");
  if (gammaD) SetQuietly(kKcExcitationFirst + kKinematicsResidual, TidyNumber("%.3f", k.Q));
  SetReadOnly(kKcExcitationFirst + kKinematicsResidual, k.residual.GetZ() < 1);
}

void TMonitorDlg::ShowSolution() {
  const KinematicsCalculator& k = *calculator_;
  ShowWarning(kKcBeyondWarning, k.beyondMaximum, "The monitor angle exceeds a maximum angle in LAB!!");
  ShowWarning(kKcStoppedWarning, k.stopped,
              "No reaction! The projectile stopped. The target is too thick for this energy.");
  ShowAngles();
  ShowEnergies();
  ShowDetectors();
  // Either detector in the beam is enough for the warning, but it is given for scattering alone.
  const bool inBeam = k.detectors[0].inBeam || k.detectors[1].inBeam;
  ShowWarning(kKcBeamDirectionWarning, inBeam && k.settings.reactionType == kScatteringKinematics,
              "The monitor is found in the beam direction!!!");
}

void TMonitorDlg::ShowAngles() {
  const KinematicsCalculator& k = *calculator_;
  const KinematicsSettingsRecord& s = k.settings;
  // Both lists share the numbering of angleInput: 0 and 1 are the CM angles of C and D, 2 and 3
  // the LAB angles.
  const int edits[] = {kKcCmAngleC, kKcCmAngleD, kKcLabAngleC, kKcLabAngleD};
  const double values[] = {s.cmAngle[0], s.cmAngle[1], s.labAngle[0], s.labAngle[1]};
  const bool failed = k.beyondMaximum || k.stopped;
  // The angle the user typed is left alone, so the text does not change under the cursor. With
  // angleInput 2, the LAB angle of C stays and the other three are rewritten, or show the error
  // text when there is no solution.
  for (int input = 0; input < 4; ++input)
    if (input != s.angleInput) SetQuietly(edits[input], failed ? kError : TidyNumber("%.3f", values[input]));
  // C and D share one CM cross section, so the same text goes into both cells.
  const std::string sigma = failed ? std::string(kError) : Format("%.3g", k.cmCrossSection);
  SetText(kKcCmCrossSectionC, sigma);
  SetText(kKcCmCrossSectionD, sigma);
}

void TMonitorDlg::ShowEnergies() {
  const KinematicsCalculator& k = *calculator_;
  const bool gammaD = k.ResidualIsGamma();
  const KinematicsDetectorResult& c = k.detectors[0];
  const KinematicsDetectorResult& d = k.detectors[1];
  // The arrow marks a fragment going backwards: 120 degrees gets it, exactly 90 does not. The
  // angle is that of C, so the D cells carry no arrow.
  const std::string backwards = k.settings.labAngle[0] > 90 ? " <-" : "";
  SetText(kKcEnergyC, EnergyText(c.energyAfter, false) + backwards);
  SetText(kKcDetectorEnergyC, EnergyText(c.energyAtDetector, false) + backwards);
  SetText(kKcEnergyD, EnergyText(d.energyAfter, gammaD));
  SetText(kKcDetectorEnergyD, EnergyText(d.energyAtDetector, gammaD));
  // Beside a gamma ray the recoil energy can be tiny, hence the significant digits: 0.00012 stays
  // 0.00012, where "%.4f" would show 0.0001. Negative energies are shown as 0.
  SetText(kKcCmEnergyC, Format(gammaD ? "%.4g" : "%.4f", std::max(c.cmEnergy, 0.0)));
  SetText(kKcCmEnergyD, Format(gammaD ? "%.4f" : "%.3f", std::max(d.cmEnergy, 0.0)));
}

void TMonitorDlg::ShowDetectors() {
  const KinematicsCalculator& k = *calculator_;
  const struct {
    int labSolid, labWidth, cmSolid, cmWidth, rate, labSigma;
  } cells[] = {{kKcLabSolidAngleC, kKcLabWidthC, kKcCmSolidAngleC, kKcCmWidthC, kKcRateC, kKcLabCrossSectionC},
               {kKcLabSolidAngleD, kKcLabWidthD, kKcCmSolidAngleD, kKcCmWidthD, kKcRateD, kKcLabCrossSectionD}};
  for (int which = 0; which < 2; ++which) {
    const KinematicsDetectorResult& r = k.detectors[which];
    // A detector distance that is not valid spoils the two LAB geometry cells, which show the
    // error text; the CM cells are still filled from the result.
    SetText(cells[which].labSolid, r.distanceValid ? Format("%.3g", r.labSolidAngle) : kError);
    // The cells show full widths while the result holds half widths: 1.5 is shown as 3.000.
    SetText(cells[which].labWidth, r.distanceValid ? Format("%.3f", 2 * r.labHalfWidth) : kError);
    SetText(cells[which].cmSolid, TidyNumber("%.3g", r.cmSolidAngle));
    SetText(cells[which].cmWidth, TidyNumber("%.3g", 2 * r.cmHalfWidth));
    // A rate that was not computed leaves the cell empty, which keeps it apart from a computed
    // rate of 0.
    SetText(cells[which].rate, r.rateComputed ? TidyNumber("%.2e", r.rate) : "");
    SetText(cells[which].labSigma, Format("%.3g", r.labCrossSection));
  }
}

}  // namespace zefa::ui
