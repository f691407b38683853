/*
 * Calculates one nucleus along the beam line and shows what reaches and leaves a chosen block.
 * OnNucleusValid does the calculation, looks up the matching registry entry and collects the
 * related entries; Refresh then fills the cells from them. Choosing another block or quantity
 * repeats the Refresh step without a new transmission calculation. The chosen reaction is written
 * into the global options during the session, so SetupWindow saves the earlier one and closing or
 * destruction puts it back.
 */
#include "editors/nucleus_target/transmission_statistics_dialog.h"

#include <memory>
#include <string>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/block_plane.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "engine/line_transmission.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/setting_statistics.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "platform/ui/controls.h"
#include "numerics/distribution.h"
#include "platform/ui/command_target.h"
#include "reactions/energy_after_layer.h"
#include "beamline/kinematic_distributions.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/energy_loss_plot.h"

namespace zefa::ui {

namespace {

// The reaction list holds the first nine mechanism names in order, so a list index can be used
// directly as the mechanism number.
constexpr int kListedMechanisms = 9;
constexpr int kMaxListedEntries = 99;
constexpr int kTwoBody = 7;
constexpr int kIsol = 8;

struct Quantity {
  const char* text;
  const char* unit;
};
// The row position is the quantity number used by gRateDistributionChoice and by the case labels
// in QuantityDistribution. Inserting a row in the middle shifts both: row 4 is dP/P, and case 4
// computes it.
constexpr Quantity kQuantities[] = {
    {"X [mm]", "mm"},          {"X'(Theta) [mrad]", "mrad"}, {"Y [mm]", "mm"},
    {"Y'(Phi) [mrad]", "mrad"}, {"dP/P [%]", "%"},            {"Radial [mm]", "mm"},
    {"Angle [mrad]", "mrad"},  {"Energy [MeV/u]", "MeV/u"},  {"TKE [MeV]", "MeV"},
    {"Momentum [MeV/c]", "MeV/c"}, {"Brho [T*m]", "T*m"},   {"Erho [MJ/C]", "MJ/C"},
    {"Energy Loss [MeV]", "MeV"}, {"Range [mm]", "mm"},      {"Length [m]", "m"},
};
constexpr int kQuantityCount = static_cast<int>(std::size(kQuantities));

// Factors are fractions, so 0.25 is shown as 25 percent.
std::string Percent(double factor) { return TidyNumber("%.2f", factor * 100); }
std::string RateText(double rate) { return TidyNumber("%.3e", rate); }

// The distribution of the quantity at the block; null for a quantity without one.
std::unique_ptr<distribution> QuantityDistribution(int quantity, BLOCK& block, const Ccalc& entry) {
  // The caller owns what it gets: the block's distributions are copied, and a null one stays null.
  const auto copy = [](const distribution* d) { return d ? std::make_unique<distribution>(*d) : nullptr; };
  distribution* exit = block.ExitMomentum();
  switch (quantity) {
    case 0: return copy(block.Plane(0).positions.get());
    case 1: return copy(block.Plane(0).angles.get());
    case 2: return copy(block.Plane(1).positions.get());
    case 3: return copy(block.Plane(1).angles.get());
    case 9: return copy(exit);
    default: break;
  }
  // The remaining quantities are all derived from the exit momentum. The result starts as a copy
  // of it and is then converted.
  if (exit == nullptr) return nullptr;
  auto result = std::make_unique<distribution>(*exit);
  switch (quantity) {
    case 4: {
      // The reference momentum for dP/P depends on the block. A target or stripper uses the peak
      // of its own exit distribution, other blocks the momentum they are tuned to; the floor of
      // 1e-5 keeps the reference away from zero.
      const bool layer = block.GetKind() == kTargetBlock || block.GetKind() == kStripperBlock;
      double reference = layer ? exit->XOfMax() : block.TunedMomentum(entry, entry.GetResult(7), 0);
      if (reference < 1e-5) reference = 1e-5;
      RelativeDeviationDistribution(*exit, *result, reference);
      return result;
    }
    case 7:
    case 8:
      MomentumToEnergyDistribution(entry, *exit, *result);
      // Both energy quantities start as energy per nucleon; the total kinetic energy then
      // stretches the axis by the nuclear mass.
      if (quantity == 8) result->ScaleX(entry.GetNuclearMass(), true);
      return result;
    case 10:
      MomentumToBrhoDistribution(entry.GetQ(), *exit, *result);
      return result;
    // Quantities 5, 6 and 11 to 14 end here, and ShowQuantity prints a dash for them.
    default:
      return nullptr;
  }
}

// The energy lost (MeV) by the entry's ions in the block's matter (the gas of a
// gas-filled separator): the entrance momenta as energies per nucleon, turned into
// the loss in the layer and folded with its width. Null without matter or momenta.
std::unique_ptr<distribution> EnergyLossInBlock(BLOCK& block, const Ccalc& entry) {
  const Compound* layer = nullptr;
  // The separator test comes first, so its gas is used rather than a compound material.
  // GasMaterial may give null, which ends in the same null result as a block without matter.
  if (block.IsGasFilledSeparator())
    layer = static_cast<BLOCK_GFS&>(block).GasMaterial(false);
  else if (block.IsMatter())
    layer = &static_cast<BLOCK_Compound&>(block).Material();
  if (layer == nullptr || block.EntranceMomentum() == nullptr) return nullptr;
  // The copy is overwritten twice, first with energies and then with losses; the block's entrance
  // momentum stays untouched.
  auto loss = std::make_unique<distribution>(*block.EntranceMomentum());
  MomentumToEnergyDistribution(entry, *block.EntranceMomentum(), *loss);
  EnergyLossDistribution(entry, *layer, *loss, 0, false);
  return loss;
}

}  // namespace

TShowRateDlg::TShowRateDlg(QWidget* parent, Creglage& setting, int resourceId)
    : TCN2Dlg(parent, setting, "Transmission statistics dialog", 0, nullptr, resourceId) {
  gRateDialogOpen = true;
  SetButtonGlyphs(*this, {{kPreviousBlockButton, 13399, 14},
                          {kNextBlockButton, 13398, 14},
                          {kEnergyLossPlotButton, 18591},
                          {kIdOk, 18593},
                          {kIdCancel, 18594}});
  OnChange(kRateBlockList, [this] { Refresh(); });
  OnChange(kReactionList, [this] { OnNucleusValid(); });
  OnChange(kQuantityList, [this] { EvQuantityChosen(); });
  OnCommand(kPreviousBlockButton, [this] { StepBlock(-1); });
  OnCommand(kNextBlockButton, [this] { StepBlock(1); });
  // The click only leaves a request. Refresh carries it to ShowEnergyLoss, so the plot is made
  // from the block and entry currently selected.
  OnCommand(kEnergyLossPlotButton, [this] {
    plotRequested_ = true;
    Refresh();
  });
}

TShowRateDlg::~TShowRateDlg() {
  // Covers destruction without CmClose. Before SetupWindow has run, savedMechanism_ is just its
  // initial 0 and must not be written; after CmClose the mechanism has already been restored.
  if (!closed_ && setUp_ && gOptions != nullptr) gOptions->MainMechanism = savedMechanism_;
  gRateDialogOpen = false;
}

void TShowRateDlg::SetupWindow() {
  TCN2Dlg::SetupWindow();
  ShowControl(kTableCloseButton, false);  // the table button of mode 0
  // Must be read before OnNucleusValid, which overwrites the global mechanism with the list
  // selection.
  savedMechanism_ = gOptions->MainMechanism;
  std::vector<std::string> blocks;
  // StepBlock counts blocks with this same walk, so list positions and its upper bound agree only
  // while both use the same filter.
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabledNotFit()) blocks.push_back(b->GetLabel());
  FillList(kRateBlockList, blocks);
  SelectIndex(kRateBlockList, 0);
  FillList(kReactionList, std::vector<std::string>(gMechanismNames.begin(), gMechanismNames.begin() + kListedMechanisms));
  SelectIndex(kReactionList, savedMechanism_);
  std::vector<std::string> quantities;
  for (const Quantity& q : kQuantities) quantities.push_back(q.text);
  FillList(kQuantityList, quantities);
  SelectIndex(kQuantityList, gRateDistributionChoice);
  // The lists are filled and selected before this flag is set, because OnNucleusValid reads the
  // reaction list and returns early while the flag is false. EvQuantityChosen comes last to write
  // the unit as well.
  setUp_ = true;
  SetReady(true);
  OnNucleusValid();
  EvQuantityChosen();
}

void TShowRateDlg::OnNucleusValid() {
  // Calls that arrive before set-up is complete, or without a gCalc, do nothing.
  if (!setUp_ || !checkReady_ || gCalc == nullptr) return;
  gCalc->ClearResults();
  const int mechanism = SelectedIndex(kReactionList);
  gOptions->MainMechanism = mechanism;
  const Creglage& setting = EditedFragment();
  // An index of -1 makes Refresh read gCalc instead of a registry entry.
  shownIndex_ = -1;
  // For kTwoBody and kIsol no calculation is started here, so shownIndex_ stays -1 and the cells
  // come from gCalc as it stands.
  if (mechanism != kTwoBody && mechanism != kIsol) {
    if (gSelectedNucleus != nullptr) *gSelectedNucleus = setting;
    CalculateNucleusRate(0);
    // The setting and mechanism have to be in gCalc before the transmission, since FindResult then
    // searches the registry by that same pair.
    gCalc->AssignSetting(setting);
    gCalc->SetMechanism(mechanism);
    TransmitAndRegister(*gCalc, true);
    shownIndex_ = FindResult(setting, kMatchIdentity, mechanism);
  }
  reactionEntries_.clear();
  chargeEntries_.clear();
  // gLastResultIndex is inclusive. Entries of the same nucleus go into reactionEntries_; those
  // that also match the chosen mechanism go into chargeEntries_, which is therefore a subset. The
  // scan stops once 99 entries are listed.
  for (int i = 0; i <= gLastResultIndex && static_cast<int>(reactionEntries_.size()) < kMaxListedEntries; ++i) {
    const Ccalc& entry = *gResults[i];
    if (!entry.IsSameNucleus(setting)) continue;
    reactionEntries_.push_back(i);
    if (entry.MatchesNucleus(setting, mechanism)) chargeEntries_.push_back(i);
  }
  Refresh();
}

void TShowRateDlg::EvQuantityChosen() {
  if (!IsReady()) return;
  // Kept in a global, so the next time the dialog opens it starts with the same quantity. The
  // range test below covers a list without a selection.
  gRateDistributionChoice = SelectedIndex(kQuantityList);
  if (gRateDistributionChoice >= 0 && gRateDistributionChoice < kQuantityCount)
    SetText(kQuantityUnit, kQuantities[gRateDistributionChoice].unit);
  Refresh();
}

void TShowRateDlg::StepBlock(int step) {
  const int next = SelectedIndex(kRateBlockList) + step;
  int count = 0;
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabledNotFit()) ++count;
  // Stepping stops at the ends instead of wrapping: with five blocks, a step of 1 from index 4
  // gives 5 and is ignored.
  if (next < 0 || next >= count) return;
  SelectIndex(kRateBlockList, next);
  Refresh();
}

void TShowRateDlg::ShowRows(BLOCK& block) {
  const int kind = block.GetKind();
  // A gas-filled separator counts as matter only while it is actually filled.
  const bool gas = block.IsGasFilledSeparator() && static_cast<BLOCK_GFS&>(block).IsGasFilled();
  const bool matter = block.IsMatter() || gas;
  for (int id : {23220, 23221, 23222, 23223, 23224, 23225, int{kUnreactedInto}, int{kUnstoppedInto}, int{kChargeRatioInto}})
    ShowControl(id, matter);
  for (int id : {23226, 23227, int{kSecondaryInto}}) ShowControl(id, kind == kTargetBlock);
  const bool charges = gOptions->ChargeStateMode != 0;
  for (int id : {23228, 23229, 23230, 23231, int{kLostChargeStates}, int{kChargeSumAfter}, int{kChargeShare},
                 int{kChargeShareLabel}})
    ShowControl(id, charges);
  // Target and stripper are left out although they are matter. ShowEnergyLoss tests the visibility
  // decided here, so this method has to run before it in Refresh.
  const bool energyLoss = (block.IsMatter() && kind != kTargetBlock && kind != kStripperBlock) || gas;
  for (int id : {23708, 23709, 23710, 23711, 23720, 23721, 23722, 23723, 23724, int{kEnergyLossPlotButton},
                 int{kEnergyLossFrame}})
    ShowControl(id, energyLoss);
}

void TShowRateDlg::Refresh() {
  if (!IsReady() || !setUp_) return;
  const int blockIndex = SelectedIndex(kRateBlockList);
  BLOCK* block = StatisticsBlock(blockIndex);
  if (block == nullptr) return;
  // An index outside the registry falls back to gCalc, and the rates are then requested with index
  // -1.
  const bool registered = shownIndex_ >= 0 && shownIndex_ <= gLastResultIndex;
  const Ccalc& entry = registered ? *gResults[shownIndex_] : *gCalc;
  const int index = registered ? shownIndex_ : -1;

  const BlockFactors into = FactorsOf(entry, *block);
  SetText(kTotalInto, Percent(into.total));
  SetText(kXSpaceInto, Percent(into.xSpace));
  SetText(kYSpaceInto, Percent(into.ySpace));
  SetText(kXAngleInto, Percent(into.xAngle));
  SetText(kYAngleInto, Percent(into.yAngle));
  SetText(kUnreactedInto, Percent(into.unreacted));
  SetText(kChargeRatioInto, Percent(into.chargeRatio));
  SetText(kUnstoppedInto, Percent(into.unstopped));
  SetText(kSecondaryInto, Percent(into.secondary));
  ShowRows(*block);

  // The factors above belong to this block alone; these are accumulated along the line, hence the
  // list index instead of the block.
  const CumulativeFactors after = FactorsAfter(entry, blockIndex);
  SetText(kTotalAfter, Percent(after.total));
  SetText(kSpaceAfter, Percent(after.space));
  SetText(kAngularAfter, Percent(after.angular));
  SetText(kUnreactedAfter, Percent(after.unreacted));
  SetText(kUnstoppedAfter, Percent(after.unstopped));
  SetText(kChargeRatioAfter, Percent(after.chargeRatio));
  SetText(kSecondaryAfter, Percent(after.secondary));

  const RatePair rates = RatesAt(block, index);
  SetText(kLostEvents, RateText(rates.in - rates.out));
  SetText(kRateAfter, RateText(rates.out));
  const double registrySum = RegistryRateAt(block);
  SetText(kRateShare, ShareText(rates.out, registrySum));

  ShowQuantity(*block, entry, rates.out);
  ShowEnergyLoss(*block, entry, rates.in);

  // With charge states switched off, or without a registered entry, the charge-state cells repeat
  // the rates of the single entry.
  RatePair charges = rates;
  if (gOptions->ChargeStateMode != 0 && shownIndex_ >= 0) charges = SumRatesAt(block, chargeEntries_);
  SetText(kLostChargeStates, RateText(charges.in - charges.out));
  SetText(kChargeSumAfter, RateText(charges.out));
  SetText(kChargeShare, ShareText(charges.out, registrySum));

  RatePair reactions = SumRatesAt(block, reactionEntries_);
  // The sum must not fall below the entry's own rate, which can happen when no entries were
  // listed. With a sum of 0 and an own rate of 500, 500 is shown. The incoming and outgoing rates
  // are raised separately.
  reactions.in = std::max(reactions.in, rates.in);
  reactions.out = std::max(reactions.out, rates.out);
  SetText(kLostReactions, RateText(reactions.in - reactions.out));
  SetText(kReactionSumAfter, RateText(reactions.out));
  SetText(kReactionShare, ShareText(reactions.out, registrySum));
}

void TShowRateDlg::ShowQuantity(BLOCK& block, const Ccalc& entry, double rateOut) {
  // Blank cells mean that nothing leaves the block; a dash means that the quantity has no
  // distribution there.
  if (rateOut <= 0) {
    for (int k = 0; k < 4; ++k) SetText(kFirstQuantityStatistic + k, " ");
    return;
  }
  const std::unique_ptr<distribution> d = QuantityDistribution(gRateDistributionChoice, block, entry);
  if (d == nullptr) {
    for (int k = 0; k < 4; ++k) SetText(kFirstQuantityStatistic + k, "-");
    return;
  }
  SetText(kFirstQuantityStatistic, RateText(d->Mean()));
  SetText(kFirstQuantityStatistic + 1, RateText(d->XOfMax()));
  SetText(kFirstQuantityStatistic + 2, RateText(d->FWHM(nullptr)));
  SetText(kFirstQuantityStatistic + 3, RateText(d->Sigma()));
}

void TShowRateDlg::ShowEnergyLoss(BLOCK& block, const Ccalc& entry, double rateIn) {
  for (int k = 0; k < 4; ++k) SetText(kFirstEnergyLossStatistic + k, " ");
  const bool plot = plotRequested_;
  // The request is cleared before the early returns. Otherwise a click that could not be served
  // would open a plot at some later Refresh.
  plotRequested_ = false;
  // isVisibleTo asks whether the control would show once the dialog does, so the test also works
  // while the window is still being set up.
  if (QWidget* frame = FindControlById(*this, kFirstEnergyLossStatistic); frame == nullptr || !frame->isVisibleTo(this))
    return;
  const std::unique_ptr<distribution> loss = EnergyLossInBlock(block, entry);
  // A mean of -1 marks a block without a loss distribution. It hides the plot button and leaves
  // the cells blank.
  const double mean = loss ? loss->Mean() : -1;
  ShowControl(kEnergyLossPlotButton, mean > 0);
  if (mean < 0) return;
  SetText(kFirstEnergyLossStatistic, RateText(mean));
  SetText(kFirstEnergyLossStatistic + 1, RateText(loss->XOfMax()));
  // A mean of exactly zero still shows the mean and the maximum, but no widths and no plot.
  if (mean <= 0) return;
  SetText(kFirstEnergyLossStatistic + 3, RateText(loss->Sigma()));
  SetText(kFirstEnergyLossStatistic + 2, RateText(loss->FWHM(nullptr)));
  const int textMode = gOptions->ChargeStateMode != 0 ? 11 : 10;
  if (plot) PlotEnergyLoss(*loss, rateIn, block.GetLabel(), entry.GetText(textMode));
}

// OK and Cancel both end here, since there is no separate set of edits to accept. closed_ keeps
// the destructor from restoring the mechanism a second time, and the main window is notified after
// the restore.
void TShowRateDlg::CmClose() {
  closed_ = true;
  Dialog::CmCancel();
  gOptions->MainMechanism = savedMechanism_;
  gRateDialogOpen = false;
  Post(gMainWindowTarget, kCmAfterRateDialog);
}

void RegisterTransmissionStatisticsDialog() {
  RegisterDialog(kTransmissionStatisticsDialog,
                 [](QWidget* parent, Creglage& setting) { return TShowRateDlg(parent, setting).Execute(); });
}

}  // namespace zefa::ui
