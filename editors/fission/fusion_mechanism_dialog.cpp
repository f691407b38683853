/*
 * Runs the fusion settings dialog for residues or fission and computes the partial cross sections
 * from its settings. The constructor builds reaction_ from the projectile and target, and
 * SetupWindow saves the options and fills the cells. Control changes then write straight into
 * gOptions, mostly through UpdateDerived, which recomputes the angular momenta in momenta_; Cancel
 * puts the saved block back. ComputePartialCrossSections combines these momenta with the
 * de-excitation channels, which are kept until a subdialog reports changed settings.
 */
#include "editors/fission/fusion_mechanism_dialog.h"

#include <cmath>
#include <optional>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/natural_abundance.h"
#include "deexcitation/fireball.h"
#include "reactions/fission_entrance_runs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"
#include "deexcitation/reaction_new.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr unsigned kFusionOptionGroup = 14;
constexpr int kCmFusionInformation = 18751;  // the main window's fusion information window

}  // namespace

FusionOptionBlock FusionOptionBlock::Of(const ProgramOptions& o) {
  // The values are matched by position, so this order must follow the members of the block.
  return {o.BarrierShape, o.PCN, o.UseVanishing, o.VanishMode, o.Potential,
          o.HOmega,       o.WSV0, o.WSR0,        o.WSa,        o.FusionDiffuseness};
}

// The counterpart of Of: an option missing from either one would not be restored by Cancel.
void FusionOptionBlock::PutInto(ProgramOptions& o) const {
  o.BarrierShape = BarrierShape;
  o.PCN = PCN;
  o.UseVanishing = UseVanishing;
  o.VanishMode = VanishMode;
  o.Potential = Potential;
  o.HOmega = HOmega;
  o.WSV0 = WSV0;
  o.WSR0 = WSR0;
  o.WSa = WSa;
  o.FusionDiffuseness = FusionDiffuseness;
}

TMechanismFusionDlg::TMechanismFusionDlg(QWidget* parent, int variant, int resourceId)
    : Dialog(parent, resourceId), variant_(variant) {
  SetCaption(variant == 0 ? "Fusion -> Residues" : "Fusion -> Fission");
  // Without a projectile or a target block reaction_ stays null; the settings can still be edited,
  // but no momenta are computed.
  if (gProjectile && gTargetBlock) {
    Compound& material = gTargetBlock->Material();
    reaction_ = std::make_unique<ReactionNew>(*gProjectile, FusionTargetNucleus(material), gProjectile->GetEnergy(),
                                              false);
    reaction_->singleTarget = !material.HasExtraComponents();
  }
  SetNumberField(kFusHOmegaCell, "h_omega", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kFusV0Cell, "V0", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kFusR0Cell, "R0", InUnit(kNonNegativeRange, "fm"));
  SetNumberField(kFusACell, "a", InUnit(kNonNegativeRange, "fm"));
  SetNumberField(kFusDiffusenessCell, "Fusion L-diffuseness", kNonNegativeRange);
  for (int id : {kFusHOmegaCell, kFusV0Cell, kFusR0Cell, kFusACell, kFusDiffusenessCell})
    OnAccepted(id, [this] { UpdateDerived(); });
  for (int id : {kFusClassical, kFusQuantum}) OnCommand(id, [this] { BarrierShapeChanged(); });
  for (int id : {kFusPcnBox, kFusVanishingBox}) OnCommand(id, [this] { VanishingChanged(); });
  for (int id : {kFusVanishBarfit, kFusVanishFisRot}) OnCommand(id, [this] { UpdateDerived(); });
  for (int id : {kFusBass, kFusWoodsSaxon}) OnCommand(id, [this] { PotentialChanged(); });
  OnCommand(kFusHOmegaHelp, [] { OpenHelpDocument("6_2/zefa++_6_2.pdf#page=22"); });
  OnCommand(kFusLdirectHelp, [] { OpenHelpDocument("9_10/9_10_Fusion.pdf"); });
  OnCommand(kFusEvaporationButton, [this] {
    if (!gSelectedNucleus) return;
    // The evaporation dialog is handed gSelectedNucleus, so the setting nucleus, if there is one,
    // is copied into it first.
    if (gSettingNucleus) gSelectedNucleus->Assign(*gSettingNucleus);
    SettingsChangedByDialog(RunRegisteredDialog(kEvaporationSettingsDialog, this, *gSelectedNucleus) == kIdOk);
  });
  OnCommand(kFusFissionPropertiesButton,
            [this] { SettingsChangedByDialog(TFissionPropertiesDlg(this).Execute() == kIdOk); });
  OnCommand(kFusFissionBarrierButton, [this] {
    if (!gSelectedNucleus) return;
    const int mechanism = gOptions->MainMechanism;
    // When the main mechanism is one of the two fusion ones, the barrier in question is that of
    // the compound nucleus. Otherwise, or with no compound at hand, the projectile is taken; with
    // neither, the selected nucleus stays as it is.
    if ((mechanism == kFusionResidue || mechanism == kFusionFission) && gFusionCompound)
      gSelectedNucleus->SetNucleus(*gFusionCompound);
    else if (gProjectile)
      gSelectedNucleus->SetNucleus(*gProjectile);
    SettingsChangedByDialog(RunRegisteredDialog(kFissionBarrierDialog, this, *gSelectedNucleus) == kIdOk);
    // The barrier mode and factor decide on the warning picture, so it is judged again after the
    // dialog.
    UpdateWarning();
  });
  OnCommand(kFusCharacteristicsButton, [this] {
    if (gSelectedNucleus) RunRegisteredDialog(kReactionCharacteristicsDialog, this, *gSelectedNucleus);
  });
  OnCommand(kFusInformationButton, [] { Send(gMainWindowTarget, kCmFusionInformation); });
  OnCommand(kFusPartnerFusion, [this] { OpenPartnerPage(true); });
  OnCommand(kFusPartnerOther, [this] { OpenPartnerPage(false); });
  OnCommand(kFusDetailsButton, [this] { ShowDetails(); });
  OnCommand(kFusPartialPlot, [this] { PlotPartialCrossSections(); });
  OnCommand(kFusBassPlot, [this] { PlotBassFusion(); });
  OnCommand(kFusPotentialPlot, [this] { PlotPotentials(); });
  OnCommand(kFusBarrierPlot, [this] { PlotBarrier(); });
  OnCommand(kFusProbabilityPlot, [this] { PlotProbabilities(); });
  OnCommand(kFusMapPlot, [this] { PlotPotentialMap(); });
}

// Defined here, where ReactionNew is a complete type, as the owning pointer needs that to delete
// it.
TMechanismFusionDlg::~TMechanismFusionDlg() = default;

void TMechanismFusionDlg::SetupWindow() {
  ProgramOptions& o = *gOptions;
  if (reaction_) {
    const Celement& compound = reaction_->compound;
    // The second argument follows the numbering of VanishMode: 0 for Barfit, 1 for FisRot.
    momenta_.LvanishBarfit = VanishingAngularMomentum(compound, 0);
    momenta_.LvanishFisRot = VanishingAngularMomentum(compound, 1);
  }
  // Saved before the next line may switch VanishMode, so that Cancel also undoes that switch.
  saved_ = FusionOptionBlock::Of(o);
  // A Barfit limit below 1 leaves no partial wave, so FisRot is chosen; VanishingChanged disables
  // the Barfit radio by the same test.
  if (momenta_.LvanishBarfit < 1) o.VanishMode = 1;
  if (reaction_ && gProjectile) {
    reactionText_ = Format("%s(%.1f MeV/u) + ", reaction_->projectile.GetText(0).c_str(), gProjectile->GetEnergy()) +
                    Format("%s -> ", reaction_->target.GetText(0).c_str()) +
                    Format("%s* (Ex=%.1fMeV)", reaction_->compound.GetText(0).c_str(), reaction_->excitation);
    SetText(kFusLgrazingText, TidyNumber("%.1f", reaction_->Lgrazing));
  }
  SetText(kFusReactionText, reactionText_);
  SetText(kFusHOmegaCell, TidyNumber("%.2f", o.HOmega));
  SetText(kFusV0Cell, TidyNumber("%.3f", o.WSV0));
  SetText(kFusR0Cell, TidyNumber("%.3f", o.WSR0));
  SetText(kFusACell, TidyNumber("%.3f", o.WSa));
  SetText(kFusDiffusenessCell, TidyNumber("%.3f", o.FusionDiffuseness));
  SetChecked(kFusClassical, o.BarrierShape == 0);
  SetChecked(kFusQuantum, o.BarrierShape == 1);
  SetChecked(kFusPcnBox, o.PCN == 1);
  SetChecked(kFusVanishingBox, o.UseVanishing == 1);
  ShowControl(kFusFissionPropertiesButton, variant_ == 1);
  SetText(kFusPartnerOther, variant_ == 0 ? "Evaporation" : "Fission");
  SetChecked(o.VanishMode == 0 ? kFusVanishBarfit : kFusVanishFisRot);
  SetChecked(o.Potential == 0 ? kFusBass : kFusWoodsSaxon);
  // The wave number times the mean of the impact parameter located for mass A-1 and the radius
  // sum: with 5 per fm, 10 fm and 12 fm this gives 5 * 22 / 2 = 55.
  if (gFireball && gProjectile && reaction_)
    momenta_.LdirectGeometric = reaction_->waveNumber *
                                (gFireball->LocatedImpactParameter(gProjectile->GetA() - 1, false) +
                                 gFireball->RadiusSum()) / 2;
  SetText(kFusBlankText, " ");
  // The three Changed handlers below return at once while the dialog is not ready, so this has to
  // come first.
  SetReady(true);
  BarrierShapeChanged();
  VanishingChanged();
  PotentialChanged();
  UpdateWarning();
}

void TMechanismFusionDlg::BarrierShapeChanged() {
  if (!IsReady()) return;
  gOptions->BarrierShape = IsChecked(kFusQuantum) ? 1 : 0;
  // h_omega can be edited only with the quantum-mechanical barrier shape.
  EnableControl(kFusHOmegaCell, gOptions->BarrierShape == 1);
}

void TMechanismFusionDlg::VanishingChanged() {
  if (!IsReady()) return;
  gOptions->UseVanishing = IsChecked(kFusVanishingBox) ? 1 : 0;
  EnableControl(kFusVanishBarfit, gOptions->UseVanishing == 1 && momenta_.LvanishBarfit >= 1);
  EnableControl(kFusVanishFisRot, gOptions->UseVanishing == 1);
  UpdateDerived();
}

void TMechanismFusionDlg::PotentialChanged() {
  if (!IsReady()) return;
  // The three Woods-Saxon cells are open only while that potential is chosen.
  gOptions->Potential = IsChecked(kFusBass) ? 0 : 1;
  for (int id : {kFusV0Cell, kFusR0Cell, kFusACell}) EnableControl(id, gOptions->Potential == 1);
  UpdateDerived();
}

// Stores the settings in gOptions first and then recomputes the momenta, because
// ComputeAngularMomenta is handed none of them as arguments.
void TMechanismFusionDlg::UpdateDerived() {
  if (!IsReady()) return;
  ProgramOptions& o = *gOptions;
  // A refused cell leaves its setting as it was.
  bool cellsRead = true;
  // Reading goes on after a refused cell, so the other cells still reach gOptions; cellsRead only
  // remembers that one failed.
  auto read = [&](int id, double& setting) {
    const std::optional<double> value = FieldNumber(id);
    if (value) setting = *value;
    cellsRead = cellsRead && value;
  };
  o.PCN = IsChecked(kFusPcnBox) ? 1 : 0;
  read(kFusHOmegaCell, o.HOmega);
  read(kFusV0Cell, o.WSV0);
  read(kFusR0Cell, o.WSR0);
  read(kFusACell, o.WSa);
  read(kFusDiffusenessCell, o.FusionDiffuseness);
  o.VanishMode = IsChecked(kFusVanishBarfit) ? 0 : 1;
  // The limit is set even when vanishing is switched off; only the displayed text turns into a
  // dash then.
  momenta_.Lvanish = o.VanishMode == 0 ? momenta_.LvanishBarfit : momenta_.LvanishFisRot;
  SetText(kFusLvanishText, o.UseVanishing ? Format("%d", momenta_.Lvanish) : "-");
  if (!reaction_) return;
  // Dashes stand in for momenta that would not match what the cells show.
  if (!cellsRead) {
    for (int id : {kFusLcriticalText, kFusLmaxRintText, kFusLdirectText}) SetText(id, "-");
    return;
  }
  reaction_->ComputeAngularMomenta();
  momenta_.Lcritical = reaction_->Lcritical;
  SetText(kFusLcriticalText, Format("%d", momenta_.Lcritical));
  SetText(kFusLmaxRintText, TidyNumber("%.1f", reaction_->LmaxRint));
  SetText(kFusLdirectText, Format("%d", reaction_->Ldirect));
}

void TMechanismFusionDlg::UpdateWarning() {
  const ProgramOptions& o = *gOptions;
  const bool heavy = reaction_ && reaction_->compound.GetZ() >= 96;
  const int mode = o.FissionBarrierMode;
  // Shown for a compound with Z of 96 or more, in barrier mode 4 or in modes 0 to 2 with a factor
  // below 1.2. With Z = 100 and mode 1, a factor of 1.0 shows it and 1.2 hides it; mode 3 never
  // shows it.
  ShowControl(kFusWarningPicture,
              heavy && (mode == 4 || (mode >= 0 && mode <= 2 && o.FissionBarrierFactor < 1.2)));
}

void TMechanismFusionDlg::SettingsChangedByDialog(bool ok) {
  if (!ok) return;
  // Makes the next ComputePartialCrossSections run the channels again, as they were computed with
  // the earlier settings.
  settingsChanged_ = true;
  NotifyMainWindow();
}

void TMechanismFusionDlg::NotifyMainWindow() {
  Send(gMainWindowTarget, kCmClearModelCaches);
  Send(gMainWindowTarget, kCmRefreshSetupAndMenus);
}

void TMechanismFusionDlg::OpenPartnerPage(bool fusionPage) {
  if (gReactionKnowledgeBase.empty()) {
    User().MessageBox("No partner site is set.\nIts web address can be set as \"Reaction knowledge base\" in the "
                      "[Outside pages] section of the program settings file " + std::string(kSettingsFileName) + ".",
                      "Partner site", mb::kOk | mb::kIconInformation);
    return;
  }
  // The fusion page is the same for both variants; the other button depends on the variant, like
  // its label.
  const char* page = fusionPage ? "fusion/" : variant_ == 0 ? "evaporation_residue_theory/" : "fission/";
  OpenWebPage(gReactionKnowledgeBase, page);
}

void TMechanismFusionDlg::CmOk() {
  // Takes up the present contents of the cells before closing; a refused cell keeps its former
  // setting.
  UpdateDerived();
  CloseWindow(kIdOk);
  if (IsChecked(kFusMakeDefault)) MarkOptionGroupChanged(kFusionOptionGroup);
  NotifyMainWindow();
}

void TMechanismFusionDlg::CmCancel() {
  // Restores the fusion block only; options accepted in the subdialogs are not part of it.
  saved_.PutInto(*gOptions);
  Dialog::CmCancel();
}

void TMechanismFusionDlg::CmHelp() {
  OpenHelpDocument(variant_ == 0 ? "5_15/zefa_5_15.pdf" : "paper/2006_june_reactions_zefa.pdf#page=2");
}

FusionPartialInput TMechanismFusionDlg::PartialInput() const {
  // Built anew on each call, so it carries the momenta of the latest UpdateDerived.
  return FusionPartialInputOf(reaction_.get(), momenta_.Lvanish, momenta_.Lcritical);
}

// Runs the de-excitation once per partial wave from 0 to Lrun inclusive and stores the share of
// each channel. This is the costly step, hence the gauge and the flags that let the result be
// reused.
void TMechanismFusionDlg::ComputeChannels() {
  channels_ = {};
  FillFusionTargetTable();
  const FusionPartialInput in = PartialInput();
  const int Lrun = FusionChannelRunLimit(in.Lmax, momenta_.Lvanish, momenta_.Lcritical);
  TMyGauge gauge("Calculation of Compound De-excitation channels", 300, 200);
  gauge.Start();
  gauge.SetValue(0);
  for (int L = 0; L <= Lrun; ++L) {
    gauge.SetText(Format("it remains %d points", Lrun - L));
    gauge.SetValue(L * 100 / Lrun);
    std::array<double, kFusionChannelCount> p{};
    // From the vanishing limit upwards no de-excitation is run, and the point is stored with all
    // shares at 0.
    if (L < momenta_.Lvanish) {
      FusionFissionProbability(true, L, 0, nullptr);
      // The outcome is read from the first row of the global table, so it must be used before the
      // next L is run.
      const FusionTargetPoint& row = gFusionTargetTable[0];
      const double s = row.FusionCS;
      // Dividing by the fusion cross section turns the row into shares: 50, 120 and 30 out of 200
      // give 0.25, 0.6 and 0.15. A row without fusion keeps zeros instead of dividing by 0.
      if (s > 0) p = {row.EvaporationCS / s, row.FirstChanceFissionCS / s, row.BreakupCS / s};
    }
    StoreChannelPoint(channels_, L, momenta_.Lvanish, p);
  }
  gauge.Finish();
  channelsValid_ = true;
  settingsChanged_ = false;
}

const FusionPartialCrossSections& TMechanismFusionDlg::ComputePartialCrossSections() {
  // The channels are reused while valid, but the cross sections are formed afresh on each call.
  // The returned reference points to partial_, which the next call overwrites.
  if (!channelsValid_ || settingsChanged_) ComputeChannels();
  partial_ = ComputeFusionPartialCrossSections(PartialInput(), channels_);
  return partial_;
}

}  // namespace zefa::ui
