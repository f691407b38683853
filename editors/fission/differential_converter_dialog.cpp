/*
 * Sets up a two-body reaction, beam + target to fragment + residual, for work on differential
 * cross sections. The user picks the first three participants; DeriveResidual works out the fourth
 * from the proton and neutron balance, and Show writes the table and the Q-value. The dialog works
 * on its own copies, and CmOk writes them back to the caller's reaction. RunDifferentialConverter
 * starts from the current setting, runs the dialog and hands the result to the file dialog.
 */
#include "editors/fission/differential_converter_dialog.h"

#include <memory>
#include <optional>
#include <utility>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "editors/mechanisms/model_dialogs.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "platform/ui/colour.h"
#include "reactions/two_body_tables.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

constexpr int kMaxResidualZ = 200;
constexpr int kExcitationTextLimit = 19;

// The nucleus, fully stripped, never an element of natural composition.
Celement Nucleus(const Celement& c) { return Celement(c.GetZ(), c.GetN(), c.GetZ()); }

}  // namespace

// residual_ starts as a copy of target_, so target_ must be declared before it in the class.
TUtilDifCSDlg::TUtilDifCSDlg(QWidget* parent, ReactionCinematiqueDistribution& reaction,
                             std::function<bool()> pickOnChart, int resourceId)
    : Dialog(parent, resourceId),
      reaction_(reaction),
      pickOnChart_(std::move(pickOnChart)),
      beam_(gProjectile ? *gProjectile : Cproj(1, 0, 1, 0, 0, 0)),
      target_(Nucleus(reaction.target)),
      fragment_(Nucleus(reaction.ejectile)),
      residual_(target_) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  SetBackgroundColour(Rgb(180, 188, 198));
  SetStaticTextColour(Rgb(50, 0, 50));
  beam_.SetNucleus(Nucleus(reaction.projectile));
  OnCommand(kConverterBeamButton, [this] { ChooseBeam(); });
  OnCommand(kConverterEnergyButton, [this] { ChooseBeam(); });
  OnCommand(kConverterTargetButton, [this] { ChooseNucleus(target_, "Target"); });
  OnCommand(kConverterFragmentButton, [this] { ChooseNucleus(fragment_, "Fragment"); });
  for (int i = 0; i < 4; ++i) OnChange(kConverterExcitationFirst + i, [this, i] { ReadExcitation(i); });
}

const Celement& TUtilDifCSDlg::Participant(int which) const {
  switch (which) {
    case kBeamA:
      return beam_;
    case kTargetB:
      return target_;
    case kFragmentC:
      return fragment_;
    default:
      return residual_;
  }
}

void TUtilDifCSDlg::SetupWindow() {
  for (int i = 0; i < 4; ++i) {
    massExcess_[i] = Participant(i).GetMassExcess();
    SetNumberField(kConverterExcitationFirst + i, "Excitation energy", InUnit(kNonNegativeRange, "MeV"));
    SetTextLimit(kConverterExcitationFirst + i, kExcitationTextLimit);
  }
  SetText(kConverterExcitationFirst + kBeamA, TidyNumber("%.2f", 0.0));
  SetText(kConverterExcitationFirst + kTargetB, TidyNumber("%.2f", 0.0));
  SetText(kConverterExcitationFirst + kFragmentC, "0");
  SetText(kConverterExcitationFirst + kResidualD, "0");
  // The residual follows from the other three and is not chosen; the excitations of beam and
  // target take no input.
  for (int id : {kConverterExcitationFirst + kBeamA, kConverterExcitationFirst + kTargetB,
                 static_cast<int>(kConverterResidualButton)})
    EnableControl(id, false);
  SetReady(true);
  DeriveResidual();
}

void TUtilDifCSDlg::DeriveResidual() {
  massExcess_[kBeamA] = beam_.GetMassExcess();
  const int Z = beam_.GetZ() + target_.GetZ() - fragment_.GetZ();
  const int N = beam_.GetN() + target_.GetN() - fragment_.GetN();
  // 18O + 12C with fragment 16O leaves Z = 8 + 6 - 8 = 6 and N = 10 + 6 - 8 = 8, which is 14C. A
  // fragment with Z = 16 would leave Z = -2; the reaction then falls back to elastic scattering,
  // with the beam as fragment and the target as residual.
  if (Z >= 0 && Z <= kMaxResidualZ && N >= 0) {
    residual_ = Celement(Z, N, Z);
  } else {
    fragment_ = Nucleus(beam_);
    residual_ = target_;
    massExcess_[kFragmentC] = fragment_.GetMassExcess();
  }
  massExcess_[kResidualD] = residual_.GetMassExcess();
  Show();
}

void TUtilDifCSDlg::ReadExcitation(int which) {
  if (!IsReady()) return;
  const std::optional<double> excitation = FieldNumber(kConverterExcitationFirst + which);
  // Unreadable text keeps the last number, while Show puts a dash for the Q-value.
  if (excitation) excitations_[which] = *excitation;
  Show();
}

void TUtilDifCSDlg::Show() {
  if (!IsReady()) return;
  q_ = 0;
  for (int i = 0; i < 4; ++i) {
    SetText(kConverterNameFirst + i, Participant(i).GetText());
    SetText(kConverterMassExcessFirst + i, TidyNumber("%.2f", massExcess_[i]));
    const double energy = massExcess_[i] + excitations_[i];
    // Q is what goes in minus what comes out. Mass excesses of -0.78, 0, -4.74 and 3.02 MeV
    // without excitation give -0.78 + 0 + 4.74 - 3.02 = 0.94 MeV; 2 MeV of excitation in the
    // residual lowers this to -1.06 MeV.
    q_ += i < kFragmentC ? energy : -energy;
  }
  SetText(kConverterEnergy, Format("%.1f MeV/u", beam_.GetEnergy()));
  bool typed = true;
  for (int i = 0; i < 4; ++i) typed = typed && FieldNumber(kConverterExcitationFirst + i).has_value();
  SetText(kConverterQValue, typed ? Format("Q-value =  %.2f MeV", q_) : "Q-value =  -");
}

void TUtilDifCSDlg::ChooseBeam() {
  Cproj copy(beam_);
  if (!EditBeamWithChartPick(*this, copy, pickOnChart_)) return;
  beam_ = copy;
  if (gSelectedNucleus) gSelectedNucleus->SetNucleus(beam_);
  DeriveResidual();
}

void TUtilDifCSDlg::ChooseNucleus(Celement& nucleus, const char* caption) {
  Celement chosen(nucleus);
  if (TCNSDlg(this, chosen, caption, 10, nullptr, false, kChooseNucleusDialog).Execute() != kIdOk) return;
  // The choice is taken from gSelectedNucleus when that exists; chosen is used only without it.
  nucleus = Nucleus(gSelectedNucleus ? static_cast<const Celement&>(*gSelectedNucleus) : chosen);
  DeriveResidual();
}

void TUtilDifCSDlg::CmOk() {
  // Built afresh, so that the centre-of-mass products follow the chosen participants too.
  reaction_ = ReactionCinematiqueDistribution(beam_.GetEnergy(), beam_, excitations_[kBeamA], target_,
                                              excitations_[kTargetB], fragment_, excitations_[kFragmentC], residual_,
                                              excitations_[kResidualD], false);
  // These belong after the assignment, which replaces the whole object and with it the finals set
  // earlier.
  reaction_.ejectileFinal = std::make_unique<Celement>(fragment_);
  reaction_.residueFinal = std::make_unique<Celement>(residual_);
  Dialog::CmOk();
}

T_DifCSFileDlg* RunDifferentialConverter(QWidget* parent, const std::function<bool()>& pickOnChart) {
  if (!gProjectile || !gTargetBlock || !gSettingNucleus) return nullptr;
  const Celement target = Nucleus(Celement(gTargetBlock->Material()));
  // The second target only fills the residual's place; the dialog derives the residual itself when
  // it opens.
  auto reaction = std::make_unique<ReactionCinematiqueDistribution>(
      gProjectile->GetEnergy(), Nucleus(*gProjectile), 0, target, 0, Nucleus(*gSettingNucleus), 0, target, 0, false);
  if (TUtilDifCSDlg(parent, *reaction, pickOnChart).Execute() != kIdOk) return nullptr;
  auto* files = new T_DifCSFileDlg(parent, nullptr, *reaction, kDifferentialUtility);
  // The window deletes itself on closing, so the returned pointer is good only until then and the
  // caller must not delete it.
  files->SetDeleteOnClose();
  files->Create();
  return files;
}

}  // namespace zefa::ui
