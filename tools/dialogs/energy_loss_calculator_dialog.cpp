/*
 * Keeps one calculator window in step with its fragment, its two materials and the beam line.
 * Changes to a list, a material, the fragment or the line end in Recalculate, which first refills
 * lists that no longer match the line, then puts one question to AnswerEnergyLoss and spreads the
 * answer over the number fields. Nothing is calculated until SetupWindow has filled the lists and
 * set setupDone_. The materials are the window's own copies and reach the shared objects only when
 * it closes.
 */
#include "tools/dialogs/energy_loss_calculator_dialog.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "editors/nucleus_target/material_dialog.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"
#include "tools/calculators/energy_loss_calculator.h"
#include "views/window_printout.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kGoodiesRangeName = 716;
constexpr int kGoodiesLossText = 704;
constexpr int kGoodiesHelpContext = 18859;
// The number fields, blanked when the fragment is not valid.
constexpr int kGoodiesAfterFields[] = {694, 24870, 695, 697, 696, 698, 699, 718, 701, 702, 705, 707, 24871, 714};
constexpr int kGoodiesIntoFields[] = {709, 24872, 710, 711, 719};

// The setting fragment; the base dialog keeps its own copy and never writes this one back.
Creglage& GoodiesFragment() {
  // Static because the base constructor is handed a reference to it. It is assigned on each call,
  // so a new window starts from the present setting nucleus, or from Creglage(6, 6) when there is
  // none.
  static Creglage fragment;
  fragment = gSettingNucleus != nullptr ? *gSettingNucleus : Creglage(6, 6);
  return fragment;
}

Compound ProgramMaterial(const Compound* material) { return material ? *material : Compound(14, 100, kMicron); }

std::vector<std::string> Labels(const std::vector<BLOCK*>& blocks, const char* format) {
  std::vector<std::string> labels;
  for (BLOCK* b : blocks) labels.push_back(Format(format, b->GetLabel().c_str()));
  return labels;
}

}  // namespace

TCalculDlg::TCalculDlg(QWidget* parent)
    : TCN2Dlg(parent, GoodiesFragment(), "Goodies", 1, &result_, kEnergyLossCalculatorDialog),
      lossMaterial_(ProgramMaterial(gGoodiesMaterial)),
      rangeMaterial_(ProgramMaterial(gSharedRangeMaterial)) {
  OnChange(kGoodiesAfterList, [this] { ChangeAfterBlock(); });
  OnChange(kGoodiesStartList, [this] { Recalculate(); });
  OnChange(kGoodiesStopList, [this] { Recalculate(); });
  OnCommand(715, [this] { CmRangeTo(); });
  OnCommand(703, [this] { CmEnergyLossTo(); });
  OnCommand(kIdHelp, [] { OpenHelpContext(kGoodiesHelpContext); });
  OnCommand(kGoodiesPrintButton, [this] { PrintShownDialog(*this, "Calculation"); });
}

void TCalculDlg::SetupWindow() {
  // The flag stays up through the base setup and the first calculation, and must come down again
  // at the end of this method.
  gCalculatorSetupActive = 1;
  TCN2Dlg::SetupWindow();
  ShowControl(kIdOk, false);
  ListBlocks(gOptions != nullptr ? gOptions->CalculatorDefault : 0);
  const PlotOptions options = gPlotOptions != nullptr ? *gPlotOptions : PlotOptions();
  // FlightChoiceIndex looks the plot options up in the listed flight blocks, so ListBlocks has to
  // come first.
  SelectFlight(FlightChoiceIndex(flight_.Listed(), options.tofStart), FlightChoiceIndex(flight_.Listed(), options.tofStop));
  SetText(kGoodiesRangeName, rangeMaterial_.GetText(0));
  SetText(kGoodiesLossText, lossMaterial_.GetText(1));
  // Until here, change notices from filling the lists find setupDone_ false and do nothing. The
  // call that follows makes the first calculation on purpose, once all choices and material names
  // are in place.
  setupDone_ = true;
  ChangeAfterBlock();
  gCalculatorSetupActive = 0;
}

void TCalculDlg::ListBlocks(int after) {
  after_.List(ExitChoiceBlocks());
  FillList(kGoodiesAfterList, Labels(after_.Listed(), "after %s"));
  const int last = static_cast<int>(after_.Listed().size()) - 1;
  // With 5 entries an index of 9 becomes 4; with an empty list the upper bound is raised from -1
  // to 0, which keeps the clamp's bounds in order.
  SelectIndex(kGoodiesAfterList, std::clamp(after, 0, std::max(last, 0)));
  flight_.List(FlightChoiceBlocks());
  // Start and stop show the same blocks, so one ListedBlocks serves both and an index means the
  // same block in either list.
  const std::vector<std::string> flightLabels = Labels(flight_.Listed(), "%s");
  FillList(kGoodiesStartList, flightLabels);
  FillList(kGoodiesStopList, flightLabels);
}

void TCalculDlg::SelectFlight(int start, int stop) {
  const int lastFlight = std::max(static_cast<int>(flight_.Listed().size()) - 1, 0);
  SelectIndex(kGoodiesStartList, std::min(start, lastFlight));
  SelectIndex(kGoodiesStopList, std::min(stop, lastFlight));
}

void TCalculDlg::FollowLine() {
  // Cheap when the line has not changed, which lets Recalculate call this each time.
  if (after_.Current() && flight_.Current()) return;
  // ListBlocks overwrites both members, so the old lists and the old indices are saved first: an
  // index has a meaning only together with the list it was chosen in.
  const ListedBlocks afterBefore = after_, flightBefore = flight_;
  const int after = SelectedIndex(kGoodiesAfterList);
  const int start = SelectedIndex(kGoodiesStartList);
  const int stop = SelectedIndex(kGoodiesStopList);
  ListBlocks(0);
  // One object goes through all three lists, so the status text can cover what was dropped from
  // them together.
  KeptChoices kept;
  SelectIndex(kGoodiesAfterList, kept.Keep(afterBefore, after, after_));
  SelectIndex(kGoodiesStartList, kept.Keep(flightBefore, start, flight_));
  SelectIndex(kGoodiesStopList, kept.Keep(flightBefore, stop, flight_));
  // chosen_ may still point to a block of the line before the edit, so it is taken again from the
  // new list before it is used.
  TakeChosenBlock();
  if (const std::string dropped = kept.DroppedText(); !dropped.empty()) User().SetStatusText(dropped);
}

void TCalculDlg::LineEdited() {
  FillChargeStates();
  Recalculate();
}

void TCalculDlg::TakeChosenBlock() {
  chosen_ = after_.At(SelectedIndex(kGoodiesAfterList));
  // A stripper is matter too, but is left out here, so choosing one leaves the "into" text blank.
  const bool intoMatter = chosen_ != nullptr && chosen_->IsMatter() && chosen_->GetKind() != kStripperBlock;
  SetText(kGoodiesIntoText, intoMatter ? Format("into %s", chosen_->GetLabel().c_str()) : " ");
}

void TCalculDlg::ChangeAfterBlock() {
  if (!setupDone_) return;
  FollowLine();
  TakeChosenBlock();
  Recalculate();
}

// Only a negative nuclide state writes "Error!"; state 0, or a missing block, just blanks the
// numbers.
void TCalculDlg::BlankResults() {
  if (GetNuclideState() < 0) SetText(kStateText, "Error!");
  for (int id : kGoodiesAfterFields) SetText(id, "    ");
  for (int id : kGoodiesIntoFields) SetText(id, "    ");
}

void TCalculDlg::Recalculate() {
  if (!setupDone_) return;
  FollowLine();
  if (GetNuclideState() <= 0 || chosen_ == nullptr) return BlankResults();
  EnergyLossQuestion question;
  question.chosen = chosen_;
  question.start = flight_.At(SelectedIndex(kGoodiesStartList));
  question.stop = flight_.At(SelectedIndex(kGoodiesStopList));
  // The range is not taken from the answer: fields 701 and 702 read it from rangeMaterial_ after
  // this call, as two thickness units of one material.
  const EnergyLossAnswer answer = AnswerEnergyLoss(Fragment(), question, rangeMaterial_, lossMaterial_);
  const FragmentTrace& r = answer.trace;
  // The absent mark is tested before scaling, since multiplied by 100 it would no longer be
  // recognised and would be shown as a number. A survival of 0.85 is shown as 85.000.
  const double absentOr100 = r.refSurvival == kAbsent ? kAbsent : r.refSurvival * 100;
  // Beta times the speed of light in cm/ns: a beta of 0.5 gives about 14.99.
  const double velocity = r.refBeta == kAbsent ? kAbsent : r.refBeta * kSpeedOfLightCmNs;
  const struct {
    int id;
    const char* format;
    double value;
  } after[] = {
      {694, "%.3f", r.refEnergy},
      {24870, "%.3f", r.refEnergySigma},
      {695, "%.4f", r.refBrho},
      {697, "%.4f", r.refEnergyStraggling},
      {696, "%.4f", r.refAngularStraggling},
      {698, "%.4f", velocity},
      {699, "%.4f", r.refBeta},
      {718, "%.3f", absentOr100},
      {701, "%.3f", rangeMaterial_.GetThickness(kMgPerCm2Effective)},
      {702, "%.3f", rangeMaterial_.GetThickness(kMicronEffective)},
      {705, "%.3f", answer.lossInMaterial},
      {707, "%.3f", r.tof},
      {24871, "%.3f", r.tofSigma},
      {714, "%.3f", answer.flightLength},
  };
  for (const auto& cell : after) SetText(cell.id, TraceValueText(cell.format, cell.value));
  // The share lost, in percent, from the share that survives: 0.98 gives 2.0000. The absent mark
  // passes through unchanged, as above.
  const double lost = r.lastSurvival == kAbsent ? kAbsent : (1 - r.lastSurvival) * 100;
  const struct {
    int id;
    const char* format;
    double value;
  } into[] = {
      {709, "%.3f", r.dE},
      {24872, "%.3f", r.dESigma},
      {710, "%.4f", r.lastEnergyStraggling},
      {711, "%.4f", r.lastAngularStraggling},
      {719, "%.4f", lost},
  };
  // Without matter to enter, these cells are blanked, which also clears numbers left by an earlier
  // choice.
  for (const auto& cell : into) SetText(cell.id, answer.intoMatter ? TraceValueText(cell.format, cell.value) : " ");
}

void TCalculDlg::CmEnergyLossTo() {
  // The dialog's answer is not tested: the name is read back and the numbers are renewed after
  // Cancel as well.
  TThicknessDlg(this, lossMaterial_, "Energy Loss to", 0).Execute();
  SetText(kGoodiesLossText, lossMaterial_.GetText(1));
  Recalculate();
}

void TCalculDlg::CmRangeTo() {
  TThicknessDlg(this, rangeMaterial_, "Range to", 1).Execute();
  SetText(kGoodiesRangeName, rangeMaterial_.GetText(0));
  Recalculate();
}

// The way out for Cancel, and where both materials are written back for the next window. With
// several calculators open, the last one closed decides what the shared materials hold.
void TCalculDlg::CmQuit() {
  if (gGoodiesMaterial != nullptr) *gGoodiesMaterial = lossMaterial_;
  if (gSharedRangeMaterial != nullptr) *gSharedRangeMaterial = rangeMaterial_;
  CloseWindow(kIdCancel);
}

void RegisterEnergyLossCalculator() {
  RegisterModelessDialog<TCalculDlg>(kEnergyLossCalculatorDialog);
}

}  // namespace zefa::ui
