/*
 * Runs the evaporation settings window on top of the nucleus dialog TCNSDlg, editing the shared
 * settings, program options and channel switches in place. SetupWindow saves the live values,
 * fills the controls while the ready flag is off, then turns it on and runs the mode handlers so
 * that controls and settings agree. A user's change goes to a handler that stores the value,
 * updates the enabled controls where needed and normally ends in Recompute, which refreshes the
 * prefragment table. CmCancel writes the saved values back; CmOk stores the remaining fields and
 * has calculated results cleared.
 */
#include "editors/mechanisms/evaporation_settings_dialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/model_ranges.h"
#include "foundation/quantity_ranges.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "reactions/prefragment_search.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/reaction_text.h"
#include "editors/mechanisms/evaporation_auto_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "reactions/fusion_compound.h"
#include "reactions/production_cross_section.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kEvaporationSettingsOptionGroup = 3;  // "Evaporation"
constexpr int kChannelCount = 11;
constexpr int kFissionChannel = 8;
constexpr int kBreakupChannel = 9;
constexpr int kSearchMethodCount = 3;
constexpr int kStateDensityCount = 3;
constexpr int kTableRows = 6;
constexpr int kFissionBarrierDialog = 1744;
constexpr int kEpaxMethod = 2;
constexpr std::array<int, 7> kPointCounts = {16, 32, 64, 128, 256, 512, 1024};
// Ties the list to the shared range: adding 2048 here without raising the range's upper limit
// stops the build.
static_assert(kPointCounts.back() == kPointCountRange.hi, "the most points the documents take");
constexpr std::array<int, 3> kBreakupTemperatureCells = {kBreakupT050, kBreakupT150, kBreakupT250};
// The nucleus controls of the base dialog, hidden in the evaporation variant.
constexpr std::array<int, 9> kNucleusControls = {kMassEdit,     kElementEdit,  kProtonEdit,  kStateText,  kTableCloseButton,
                                                 kZMinusButton, kZPlusButton, kNMinusButton, kNPlusButton};

EvaporationSettings& E() { return gEvaporationSettings; }

int16_t Flag(bool on) { return on ? 1 : 0; }

std::string Fixed3(double value) { return TidyNumber("%.3f", value); }

}  // namespace

// The variant picks the title and the window resource, and decides whether the search and
// excitation handlers are connected, since those controls belong to the prefragment variant. The
// starting autoMass_ comes from the selected nucleus when there is one, else from the nucleus
// passed in; in the evaporation variant it keeps that value, because Recompute returns early
// there.
TApfDlg::TApfDlg(QWidget* parent, Celement& nucleus, int mode, int* result, int variant)
    : TCNSDlg(parent, nucleus,
              variant == kEvaporationVariant ? "Evaporation calculations settings"
                                             : "Prefragment and Evaporation calculations settings",
              mode, result, true,
              variant == kEvaporationVariant ? kEvaporationSettingsDialog : kPrefragmentEvaporationDialog),
      variant_(variant),
      autoMass_(gSelectedNucleus ? gSelectedNucleus->GetA() : nucleus.GetA()) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  if (variant_ == kPrefragmentVariant) {
    for (int i = 0; i < kSearchMethodCount; ++i) OnCommand(kSearchMethodFirst + i, [this] { SearchMethodChanged(); });
    for (int id : {kExcitationSurface, kExcitationPerNucleon}) OnCommand(id, [this] { ExcitationMethodChanged(); });
    OnCommand(kModifyExcitation, [this] { CmModifyExcitation(); });
  }
  for (int i = 0; i < kStateDensityCount; ++i) OnCommand(kStateDensityFirst + i, [this] { StateDensityChanged(); });
  for (int id : {kModeManual, kModeAuto}) OnCommand(id, [this] { ModeChanged(); });
  OnCommand(kTunnelling, [this] { TunnellingChanged(); });
  // The button's id is also the key the plot dialog is registered under, so one handler serves
  // both buttons. FillControls uses the same key to disable a button with no registered dialog.
  for (int id : {kDensityPlots, kWidthPlots}) OnCommand(id, [this, id] {
      if (gSelectedNucleus) RunRegisteredDialog(id, this, *gSelectedNucleus);
    });
  OnChange(kTunnellingDistance, [this] { DistanceChanged(); });
  for (int id : {kDeltaEvaporation, kDeltaFission}) OnChange(id, [this] { DeltasChanged(); });
  for (int id : {kBreakupT050, kBreakupT150, kBreakupT250, kBreakupDiffuseness})
    OnChange(id, [this] { BreakupChanged(); });
  for (int id : {kKramers, kStepFunction}) OnCommand(id, [this] { DissipationChanged(); });
  OnChange(kDissipationBeta, [this] { DissipationChanged(); });
  for (int i = 0; i < kChannelCount; ++i) OnCommand(kChannelFirst + i, [this] { ChannelsChanged(); });
  for (int id : {kProtectedMode, kDebuggingMode}) OnCommand(id, [this] { DecayModeChanged(); });
  OnCommand(kAutoSettings, [this] { CmAutoSettings(); });
  OnCommand(kBarrierSettings, [this] { CmBarrierSettings(); });
}

bool TApfDlg::Manual() const { return E().Mode_manual == 1; }

void TApfDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  // Handlers that test IsReady do nothing while the controls are being filled, so half-filled
  // groups of buttons are not read back into the settings.
  SetReady(false);
  EvaporationSettings& e = E();
  ProgramOptions& o = *gOptions;
  if (variant_ == kEvaporationVariant) {
    for (int id : kNucleusControls) ShowControl(id, false);
  } else {
    saved_.searchMethod = e.MethodSearchApf;
    saved_.excitationMethod = e.MethodExApf;
    SetText(kApfReaction, ProjectileOnTargetText());
    const int mechanism = std::clamp(o.MainMechanism, 0, kMechanismCount - 1);
    SetText(kApfMechanismText, Format("ZEFA mode: %s", gMechanismNames[mechanism]));
  }
  // Saved before the handlers below run, since ModeChanged and DecayModeChanged already write to
  // the live settings.
  saved_.stateDensity = e.StateDensityMode;
  saved_.tunnelling = e.Tunnelling;
  saved_.modeManual = e.Mode_manual;
  saved_.protectedChannels = e.ProtectedChannels;
  saved_.distance = e.R_Evaporation;
  saved_.deltaEvaporation = e.DeltaOddEven;
  saved_.deltaFission = e.DeltaOddEvenFission;
  saved_.breakupTemperature = o.BreakupTemperature;
  saved_.breakupDiffuseness = o.BreakupDiffuseness;
  saved_.kramers = o.DissipationKramers;
  saved_.stepFunction = o.DissipationStepFunction;
  saved_.beta = o.DissipationBeta;
  saved_.channels = gEvaporationChannels;
  FillControls();
  ApplyEnabling();
  // The ready flag must be on before ModeChanged and DecayModeChanged, which return at once
  // without it. The channel check comes after DecayModeChanged: protected mode has by then
  // switched on channels 0, 2 and 4, so at opening the message can appear only in debugging mode.
  SetReady(true);
  ModeChanged();
  ApplyEnabling();
  DecayModeChanged();
  CheckNecessaryChannels();
  FinishSetup();
}

void TApfDlg::FillControls() {
  const EvaporationSettings& e = E();
  const ProgramOptions& o = *gOptions;
  if (variant_ == kPrefragmentVariant) {
    SetChecked(kSearchMethodFirst + std::clamp(e.MethodSearchApf, 0, kSearchMethodCount - 1));
    SetChecked(e.MethodExApf == 0 ? kExcitationSurface : kExcitationPerNucleon);
  }
  std::vector<std::string> sizes;
  for (int n : kPointCounts) sizes.push_back(Format("%d", n));
  FillList(kEvaporationPoints, sizes);
  // Picks the first listed count that is not below the stored one: 100 selects 128 at index 3. A
  // stored value above 1024 finds no entry and falls back to index 1, which is 32.
  const auto size = std::find_if(kPointCounts.begin(), kPointCounts.end(), [&](int n) { return n >= e.NPevaporation; });
  SelectIndex(kEvaporationPoints, size != kPointCounts.end() ? static_cast<int>(size - kPointCounts.begin()) : 1);
  FillList(kCrossSectionFileVersion, {"brief", "detailed"});
  SelectIndex(kCrossSectionFileVersion, std::clamp<int>(e.FullCsFile, 0, 1));

  SetChecked(kCreateCrossSectionFile, e.CreateCsReferences == 1);
  SetChecked(kCreateReferencesFile, e.CreatePdReferences == 1);
  SetChecked(kCalculateAblation, e.CalculateAblation == 1);
  for (int id : {kCreateCrossSectionFile, kCreateReferencesFile, kCalculateAblation}) EnableControl(id, false);
  SetChecked(kTakeUnbound, e.TakeAccountUnstable != 0);
  SetChecked(kTunnelling, e.Tunnelling != 0);
  SetChecked(kAvoidUnboundCrossSection, e.AvoidUnboundCS != 0);
  for (int i = 0; i < kChannelCount; ++i) SetChecked(kChannelFirst + i, gEvaporationChannels[i] != 0);
  SetChecked(e.ProtectedChannels ? kProtectedMode : kDebuggingMode);
  ShowDistance();

  SetChecked(e.EvaporationVelocity == 0 ? kVelocityDistribution : kVelocityAverage);
  SetChecked(Manual() ? kModeManual : kModeAuto);
  SetChecked(kStateDensityFirst + std::clamp<int>(e.StateDensityMode, 0, kStateDensityCount - 1));
  const struct {
    int id;
    const char* name;
    QuantityRange range;
  } cells[] = {{kDeltaEvaporation, "Odd-even delta of evaporation", kNonNegativeRange},
               {kDeltaFission, "Odd-even delta of fission", kNonNegativeRange},
               {kBreakupT050, "Breakup temperature at A = 50", kBreakupTemperatureRange},
               {kBreakupT150, "Breakup temperature at A = 150", kBreakupTemperatureRange},
               {kBreakupT250, "Breakup temperature at A = 250", kBreakupTemperatureRange},
               {kBreakupDiffuseness, "Breakup diffuseness", kBreakupDiffusenessRange},
               {kDissipationBeta, "Dissipation beta", kNonNegativeRange}};
  for (const auto& cell : cells) SetNumberField(cell.id, cell.name, cell.range);
  SetNumberField(kTunnellingDistance, "Tunnelling distance", kAnyNumber);
  SetText(kDeltaEvaporation, Fixed3(e.DeltaOddEven));
  SetText(kDeltaFission, Fixed3(e.DeltaOddEvenFission));
  for (std::size_t i = 0; i < kBreakupTemperatureCells.size(); ++i)
    SetText(kBreakupTemperatureCells[i], Fixed3(o.BreakupTemperature[i]));
  SetText(kBreakupDiffuseness, Fixed3(o.BreakupDiffuseness));
  SetChecked(kKramers, o.DissipationKramers != 0);
  SetChecked(kStepFunction, o.DissipationStepFunction != 0);
  SetText(kDissipationBeta, Fixed3(o.DissipationBeta));
  SetChecked(kEvaporationMakeDefault, false);
  ShowBarrier();
  for (int id : {kDensityPlots, kWidthPlots}) EnableControl(id, IsDialogRegistered(id));
}

// Shows a blank, not the number, when tunnelling is off or the mode is automatic. R_Evaporation
// itself is left alone, so the distance comes back when manual tunnelling is chosen again.
void TApfDlg::ShowDistance() {
  const bool shown = E().Tunnelling != 0 && Manual();
  // Keeps the rounded text from coming back through DistanceChanged: 1.23456 is shown as 1.235 and
  // would otherwise be stored so.
  const auto suspended = SuspendNotifications();
  SetText(kTunnellingDistance, shown ? Fixed3(E().R_Evaporation) : std::string(" "));
}

void TApfDlg::ShowBarrier() {
  SetText(kBarrierModel, Format("#%d", gOptions->FissionBarrierMode));
  SetText(kBarrierFactor, Fixed3(gOptions->FissionBarrierFactor));
}

// Derives the enabled state from the stored settings, not from the controls, so a handler must
// store its value before calling this.
void TApfDlg::ApplyEnabling() {
  const bool breakup = gEvaporationChannels[kBreakupChannel] != 0;
  for (int id : {kBreakupT050, kBreakupT150, kBreakupT250, kBreakupDiffuseness}) EnableControl(id, breakup);
  const bool fission = gEvaporationChannels[kFissionChannel] != 0;
  for (int id : {kKramers, kStepFunction, kDissipationBeta}) EnableControl(id, fission);
  const bool manual = Manual();
  for (int i = 0; i < kStateDensityCount; ++i) EnableControl(kStateDensityFirst + i, manual);
  EnableControl(kTunnelling, manual);
  EnableControl(kAutoSettings, !manual);
  // The odd-even cells open for the second and third state densities, and in manual mode only:
  // density mode 2 with automatic settings leaves them disabled.
  const bool deltas = manual && E().StateDensityMode >= 1;
  for (int id : {kDeltaEvaporation, kDeltaFission}) EnableControl(id, deltas);
  EnableControl(kTunnellingDistance, manual && E().Tunnelling != 0);
}

void TApfDlg::SearchMethodChanged() {
  if (!IsReady()) return;
  for (int i = 0; i < kSearchMethodCount; ++i)
    if (IsChecked(kSearchMethodFirst + i)) E().MethodSearchApf = i;
  Recompute();
}

void TApfDlg::ExcitationMethodChanged() {
  if (!IsReady()) return;
  E().MethodExApf = IsChecked(kExcitationSurface) ? 0 : 1;
  Recompute();
}

void TApfDlg::StateDensityChanged() {
  if (!IsReady()) return;
  for (int i = 0; i < kStateDensityCount; ++i)
    if (IsChecked(kStateDensityFirst + i)) E().StateDensityMode = static_cast<int16_t>(i);
  ApplyEnabling();
  Recompute();
}

// Goes on to TunnellingChanged, because the mode also decides whether the distance is shown and
// editable; that call ends in Recompute, so none is needed here.
void TApfDlg::ModeChanged() {
  if (!IsReady()) return;
  E().Mode_manual = IsChecked(kModeManual) ? 1 : 0;
  ApplyEnabling();
  TunnellingChanged();
}

void TApfDlg::TunnellingChanged() {
  if (!IsReady()) return;
  E().Tunnelling = IsChecked(kTunnelling) ? 1 : 0;
  ApplyEnabling();
  ShowDistance();
  Recompute();
}

// In automatic mode or without tunnelling the cell holds a blank, which must not be read as a
// distance. Otherwise unreadable text leaves the last good distance in place.
void TApfDlg::DistanceChanged() {
  if (!Manual() || E().Tunnelling == 0) return;
  E().R_Evaporation = FieldNumber(kTunnellingDistance).value_or(E().R_Evaporation);
  Recompute();
}

void TApfDlg::DeltasChanged() {
  E().DeltaOddEven = FieldNumber(kDeltaEvaporation).value_or(E().DeltaOddEven);
  E().DeltaOddEvenFission = FieldNumber(kDeltaFission).value_or(E().DeltaOddEvenFission);
  Recompute();
}

// Takes over the cells that can be read and skips the others, so a half-typed temperature at A =
// 150 does not hold back the other two.
void TApfDlg::BreakupChanged() {
  for (std::size_t i = 0; i < kBreakupTemperatureCells.size(); ++i)
    if (const std::optional<double> T = FieldNumber(kBreakupTemperatureCells[i]))
      gOptions->BreakupTemperature[i] = *T;
  if (const std::optional<double> diffuseness = FieldNumber(kBreakupDiffuseness))
    gOptions->BreakupDiffuseness = *diffuseness;
  Recompute();
}

// One handler serves the two boxes and the beta cell, and reads all three each time. An unreadable
// beta keeps its stored value.
void TApfDlg::DissipationChanged() {
  if (!IsReady()) return;
  gOptions->DissipationKramers = IsChecked(kKramers) ? 1 : 0;
  gOptions->DissipationStepFunction = IsChecked(kStepFunction) ? 1 : 0;
  gOptions->DissipationBeta = FieldNumber(kDissipationBeta).value_or(gOptions->DissipationBeta);
  Recompute();
}

// Stores the switches first, since ApplyEnabling reads the break-up and fission flags from
// gEvaporationChannels.
void TApfDlg::ChannelsChanged() {
  if (!IsReady()) return;
  for (int i = 0; i < kChannelCount; ++i) gEvaporationChannels[i] = Flag(IsChecked(kChannelFirst + i));
  ApplyEnabling();
  Recompute();
}

// Protected mode forces the listed channels to their table values and locks their boxes. Channels
// 5, 6 and 7 are not in the table and stay free in both modes. Going to debugging mode only
// unlocks the boxes and keeps the current switches, so nothing has to be recomputed.
void TApfDlg::DecayModeChanged() {
  if (!IsReady()) return;
  const bool protectedMode = IsChecked(kProtectedMode);
  E().ProtectedChannels = protectedMode ? 1 : 0;
  for (const ProtectedChannel& c : kProtectedChannels) {
    if (protectedMode) {
      SetChecked(kChannelFirst + c.channel, c.value != 0);
      gEvaporationChannels[c.channel] = static_cast<int16_t>(c.value);
    }
    EnableControl(kChannelFirst + c.channel, !protectedMode);
  }
  if (!protectedMode) return;
  ApplyEnabling();
  Recompute();
}

void TApfDlg::CmModifyExcitation() {
  if (TApfExDlg(this, edited_, 10, nullptr).Execute() != kIdOk) return;
  ShowNucleus();
  Recompute();
}

void TApfDlg::CmAutoSettings() {
  if (TApfAutoDlg(this, autoMass_).Execute() == kIdOk) Recompute();
}

void TApfDlg::CmBarrierSettings() {
  // The fusion-residue compound nucleus decays; otherwise the projectile's prefragments.
  const Celement* decaying = gProjectile;
  if (gOptions->MainMechanism == kFusionResidue) decaying = gFusionCompound;
  // Set before the barrier dialog opens, because that dialog is handed this object. Without a
  // selected nucleus only the barrier text is refreshed.
  if (gSelectedNucleus && decaying) gSelectedNucleus->SetNucleus(*decaying);
  if (gSelectedNucleus && RunRegisteredDialog(kFissionBarrierDialog, this, *gSelectedNucleus) == kIdOk) Recompute();
  ShowBarrier();
}

void TApfDlg::CheckNecessaryChannels() {
  const ChannelSwitches& c = gEvaporationChannels;
  if (c[0] && c[2] && c[4]) return;
  User().MessageBox("One of the  necessary channels (n,p,a) is turned off", "You are in debug mode!",
                    mb::kOk | mb::kIconInformation);
}

// Runs the prefragment search once per method and fills one table column each time. It does
// nothing in the evaporation variant, before the ready flag is on, or while the fireball or
// projectile object is absent.
void TApfDlg::Recompute() {
  if (variant_ != kPrefragmentVariant || !IsReady() || gFireball2 == nullptr || gProjectile == nullptr) return;
  const Celement nucleus = edited_;
  SetText(kEpaxCrossSection, Format("%.2e", EPAX().CrossSection(nucleus.GetZ(), nucleus.GetA(), kEpaxMethod, false)));
  // FindPrefragment is passed no method, so the loop switches the live setting and the user's
  // choice is put back afterwards. Leaving the loop early would keep the wrong method selected.
  const int current = E().MethodSearchApf;
  for (int method = 0; method < kSearchMethodCount; ++method) {
    E().MethodSearchApf = method;
    Celement prefragment;
    const double mass = FindPrefragment(*gFireball2, nucleus, prefragment);
    const PrefragmentSearchResult& r = gFireball2->Search();
    // Six ids per method: method 1 starts at 31405 + 6 = 31411 and ends at 31416.
    const int first = kPrefragmentTableFirst + kTableRows * method;
    SetText(first, r.resultNucleus.GetText());
    SetText(first + 1, r.previousNucleus.GetText());
    SetText(first + 2, Format("%.1f", mass));
    SetText(first + 3, Format("%.1f", r.expectedExcitation));
    SetText(first + 4, Format("%.2e", r.chainWeight));
    SetText(first + 5, method == kSearchAlongLine ? std::string(" ") : Format("%.2e", r.feedingWeight));
    // Remembered for the automatic dialog, from the chosen method only and never above the nucleus
    // mass: A = 40 with a found mass of 46.3 gives 40, with 38.5 gives 38.5.
    if (method == current) autoMass_ = std::min<double>(nucleus.GetA(), mass);
  }
  // Restored before the excitation below is worked out, so that text is computed under the user's
  // method.
  E().MethodSearchApf = current;
  SetText(kPrefragmentExcitationText, Format("%.2f", PrefragmentExcitation(*gFireball2, nucleus.GetA(), true, false, true)));
}

// The live settings are already in place, so what remains is the fields no handler writes. Both
// messages are information only and do not stop the dialog from closing.
void TApfDlg::CmOk() {
  EvaporationSettings& e = E();
  const int size = kPointCounts[std::clamp(SelectedIndex(kEvaporationPoints), 0, static_cast<int>(kPointCounts.size()) - 1)];
  e.NPevaporation = size;
  e.FullCsFile = static_cast<int16_t>(std::max(0, SelectedIndex(kCrossSectionFileVersion)));
  e.CreateCsReferences = Flag(IsChecked(kCreateCrossSectionFile));
  e.CreatePdReferences = Flag(IsChecked(kCreateReferencesFile));
  e.CalculateAblation = Flag(IsChecked(kCalculateAblation));
  e.TakeAccountUnstable = IsChecked(kTakeUnbound) ? 1 : 0;
  e.AvoidUnboundCS = IsChecked(kAvoidUnboundCrossSection) ? 1 : 0;
  e.EvaporationVelocity = IsChecked(kVelocityDistribution) ? 0 : 1;
  if (size == kPointCounts[0])
    User().MessageBox("NP=16 is just for\ndebugging purposes!\nAplly 32 for calculations\nand higher",
                      "Dimension is equal to 16", mb::kOk | mb::kIconInformation);
  CheckNecessaryChannels();
  CloseWindow(kIdOk);
  if (IsChecked(kEvaporationMakeDefault)) MarkOptionGroupChanged(kEvaporationSettingsOptionGroup);
  Send(gMainWindowTarget, kCmClearModelCaches);
  SendToParent(*this, kCmClearCalculations);
}

void TApfDlg::CmCancel() {
  EvaporationSettings& e = E();
  ProgramOptions& o = *gOptions;
  // The evaporation variant never saved these two, so its copies are still 0; restoring them would
  // overwrite the real choices.
  if (variant_ == kPrefragmentVariant) {
    e.MethodSearchApf = saved_.searchMethod;
    e.MethodExApf = saved_.excitationMethod;
  }
  e.StateDensityMode = static_cast<int16_t>(saved_.stateDensity);
  e.Tunnelling = saved_.tunnelling;
  e.Mode_manual = saved_.modeManual;
  e.ProtectedChannels = saved_.protectedChannels;
  e.R_Evaporation = saved_.distance;
  e.DeltaOddEven = saved_.deltaEvaporation;
  e.DeltaOddEvenFission = saved_.deltaFission;
  o.BreakupTemperature = saved_.breakupTemperature;
  o.BreakupDiffuseness = saved_.breakupDiffuseness;
  o.DissipationKramers = saved_.kramers;
  o.DissipationStepFunction = saved_.stepFunction;
  o.DissipationBeta = saved_.beta;
  gEvaporationChannels = saved_.channels;
  TCNSDlg::CmCancel();
}

void TApfDlg::CmHelp() { OpenHelpDocument("6_3/zefa++_6_3.pdf#page=11"); }

}  // namespace zefa::ui
