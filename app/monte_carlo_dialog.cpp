/*
 * Runs the Monte Carlo transmission dialog, from wiring its controls to starting a calculation.
 * The constructor only connects handlers. SetupWindow fills the lists and then sets ready_, and
 * until that moment the main handlers return at once. Choices go through AxisOf into globals and
 * the two axis components, and UpdateModeFlags and UpdateAxisControls then bring the controls into
 * line. CmOk first calls FollowLine, so that no block pointer belongs to a replaced line, then has
 * ReadRequest check the axes and hands the request to the launcher.
 */
#include "app/monte_carlo_dialog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/calculation_commands.h"
#include "app/fragment_information_dialog.h"
#include "platform/ui/command_ids.h"
#include "app/mc_gate_lines.h"
#include "app/monte_carlo_axis.h"
#include "app/monte_carlo_file_dialogs.h"
#include "app/monte_carlo_gate_dialog.h"
#include "app/monte_carlo_launch.h"
#include "app/monte_carlo_options_dialog.h"
#include "app/rays_generator_dialog.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "platform/ui/cell_numbers.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/scoped_value.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/parameter_names.h"
#include "montecarlo/ray_file_settings.h"
#include "platform/system/user_channel.h"
#include "plot/window/mc_transmission_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "platform/ui/chart_commands.h"
#include "views/dialog_registry.h"
#include "views/nucleus_report_window.h"

namespace zefa::ui {

namespace {

constexpr const char* kCaption = "Monte Carlo calculation of fragment transmission";
// These are positions among an axis's choice buttons, compared with Axis::choice. The component's
// type is a separate number that McParameterType derives from the choice, and CheckAxes tests that
// one.
constexpr int kEnergyLossChoice = 12, kRangeChoice = 13, kTimeOfFlightChoice = 16;
// Gate i has its check box at kMcGateCheckFirst + 10 i. For i = 2 that is 18231, with the settings
// button at 18232 and the text lines at 18233 and 18234.
constexpr int kGateStep = 10;
constexpr int kZStepLabel = 541, kNStepLabel = 542;

// Takes n - 1 steps from the stripper, so n = 1 gives the stripper itself and n = 3 the second
// block after it. An n below 1, or a line that ends during the walk, leaves b null and gives
// gLastBlock.
BLOCK* DialogBlock(int n) {
  BLOCK* b = n >= 1 ? gStripperBlock : nullptr;
  for (int i = 1; b && i < n; ++i) b = b->NextNotFit();
  return b ? b : gLastBlock;
}

// Shows the file name without folder and extension, so "lists/run7.listiso" with 12 entries reads
// "run7: 12". The count is left out when there is no path.
std::string FileButtonText(const std::string& path, int count) {
  if (path.empty()) return "-- no file --";
  return std::filesystem::path(path).stem().string() + ": " + std::to_string(count);
}

}  // namespace

// Each axis calls DialogBlock for itself because block_ is declared after x_ and y_ and has no
// value yet when they are built.
TCN_MC_Dlg::TCN_MC_Dlg(QWidget* parent, Creglage& nucleus, int block)
    : TCN2reactDlg(parent, nucleus, kCaption, 1, nullptr, kMonteCarloDialog),
      x_(gMCAxisChoice.x, DialogBlock(block), DialogBlock(block), DialogBlock(block)),
      y_(gMCAxisChoice.y, DialogBlock(block), DialogBlock(block), DialogBlock(block)),
      source_(StartingIsotopeSource()),
      block_(DialogBlock(block)) {
  OnCommand(kMcRunButton, [this] { CmOk(); });
  // The choice is the distance of the button's id from the first one, so the ids of an axis must
  // stay consecutive and in the order of the choices.
  OnCommandRange(kMcXChoiceFirst, kMcXChoiceFirst + kMCAxisChoiceCount - 1,
                 [this](int id) { EvAxisParameter(true, id - kMcXChoiceFirst); });
  OnCommandRange(kMcYChoiceFirst, kMcYChoiceFirst + kMCAxisChoiceCount - 1,
                 [this](int id) { EvAxisParameter(false, id - kMcYChoiceFirst); });
  OnCommand(kMcXRfCheck, [this] { EvRfSignal(true); });
  OnCommand(kMcYRfCheck, [this] { EvRfSignal(false); });
  for (bool x : {true, false}) {
    const Axis a = AxisOf(x);
    // The handler keeps only x and builds the Axis again on each event, so it never depends on the
    // loop's local one.
    OnChange(a.velocity, [this, x] {
      AxisOf(x).velocityChoice = SelectedIndex(AxisOf(x).velocity);
      UpdateAxisControls();
    });
    OnChange(a.ion, [this, x] {
      AxisOf(x).ionChoice = SelectedIndex(AxisOf(x).ion);
      UpdateAxisControls();
    });
  }
  // Both block lists are filled from the same labels, so an index copied from one names the same
  // block in the other.
  OnCommand(kMcXBlockAsY, [this] { SelectIndex(kMcXBlockList, SelectedIndex(kMcYBlockList)); });
  OnCommand(kMcYBlockAsX, [this] { SelectIndex(kMcYBlockList, SelectedIndex(kMcXBlockList)); });
  OnCommandRange(kMcSourceFirst, kMcSourceFirst + kMCIsotopeSourceCount - 1,
                 [this](int id) { EvIsotopeSource(id - kMcSourceFirst); });
  for (int i = 0; i < kMonteCarloGateCount; ++i) {
    const int check = kMcGateCheckFirst + kGateStep * i;
    OnCommand(check, [this, i] { EvGateCheck(i); });
    OnCommand(check + 1, [this, i] {
      // The line may have changed since the gate was last shown, so the gates are matched to it
      // before the settings open. A gate that does not exist opens nothing.
      FollowLine();
      if (gMCGates[i] && TGateDlg(this, *gMCGates[i]).Execute() == kIdOk) ShowGate(i);
    });
  }
  OnCommand(kMcListFileButton, [this] {
    if (RunRegisteredDialog(kMcIsotopeListDialog, this, Fragment()) == kIdOk) ShowFileNames();
  });
  OnCommand(kMcRaysFileButton, [this] {
    if (RunRegisteredDialog(kMcInputRaysDialog, this, Fragment()) == kIdOk) ShowFileNames();
  });
  OnCommand(kMcOptionsButton, [this] {
    TMCoptionDlg(this, IsFissionReaction(gChosenReaction), source_).Execute();
    ShowOpticsOrder();
  });
  OnCommand(kMcOpticsOrder, [this] { CmOpticsOrder(); });
  OnCommand(kMcToFileButton, [this] { CmCalculationToFile(); });
  OnCommand(kMcDistributionButton, [this] { CmDistributionCalculation(); });
  OnCommand(kMcPrefragmentsButton, [this] { CmShowPrefragments(); });
  // Covers the ordinary closing of the dialog, while the destructor covers deletion without it. A
  // second call does no harm because the first one empties the list.
  connect(this, &QDialog::finished, this, [this] { CloseInformationDialogs(); });
  // The reaction list also decides whether the prefragments can be shown.
  OnChange(kMechanismChoiceList, [this] {
    StoreReactionChoice();
    ShowReactionControls();
  });
}

// The plot windows are children that go with the dialog: they tell it nothing then.
TCN_MC_Dlg::~TCN_MC_Dlg() {
  // Qt deletes child widgets in the base class destructor, when this class's members are already
  // gone. The destroyed handler connected in CmOk would then still run and reach for the dialog's
  // controls.
  for (TMcTransGraph* window : findChildren<TMcTransGraph*>()) window->disconnect(this);
  CloseInformationDialogs();
}

// Bundles the control ids and state of one axis so that the handlers need no separate code for x
// and y. The component and the three choices are references, so writing through even a const Axis
// changes x_ or y_ and the global choices.
TCN_MC_Dlg::Axis TCN_MC_Dlg::AxisOf(bool x) {
  if (x)
    return {x_, kMcXChoiceFirst, kMcXBlockLabel, kMcXBlockList, kMcXStartList, kMcXStopList, kMcXRfCheck,
            kMcXVelocityList, kMcXIonList, gMCAxisChoice.x, gMCVelocityChoice.x, gMCIonParameterChoice.x};
  return {y_, kMcYChoiceFirst, kMcYBlockLabel, kMcYBlockList, kMcYStartList, kMcYStopList, kMcYRfCheck,
          kMcYVelocityList, kMcYIonList, gMCAxisChoice.y, gMCVelocityChoice.y, gMCIonParameterChoice.y};
}

void TCN_MC_Dlg::SetupWindow() {
  TCN2reactDlg::SetupWindow();
  // Keeps the guarded handlers quiet while the lists and buttons are being filled, when only part
  // of the state is in place.
  ready_ = false;
  ShowFileNames();
  ShowControl(kIdOk, false);
  FillBlockLists();
  ShowOpticsOrder();
  for (bool x : {true, false}) {
    const Axis a = AxisOf(x);
    SetChecked(a.rf, a.component.rf != 0);
    // The stored choice is used as an offset to a control id, so a value out of range would check
    // some unrelated control. The clamped value goes back to the global through the reference.
    a.choice = std::clamp(a.choice, 0, kMCAxisChoiceCount - 1);
    SetChecked(a.first + a.choice);
    FillList(a.velocity, McVelocityTexts());
    SelectIndex(a.velocity, std::clamp(a.velocityChoice, 0, kMCVelocityChoiceCount - 1));
    FillList(a.ion, McIonParameterTexts());
    SelectIndex(a.ion, std::clamp(a.ionChoice, 0, kMCIonParameterChoiceCount - 1));
  }
  SetChecked(kMcSourceFirst + source_);
  EnableControl(kMcAddToPrevious, false);
  ready_ = true;
  // Has to follow ready_ = true and the check set above, since EvIsotopeSource returns without
  // either. It passes on to CheckNucleus, which was held back until now as well.
  EvIsotopeSource(source_);
  UpdateModeFlags();
  ShowReactionControls();
  for (int i = 0; i < kMonteCarloGateCount; ++i) {
    // The box is set from the gate first because EvGateCheck copies the box back into the gate.
    SetChecked(kMcGateCheckFirst + kGateStep * i, gMCGates[i] && gMCGates[i]->IsInUse());
    EvGateCheck(i);
  }
}

// Fills the six lists from the line in force and puts every one on block_ or near it. Earlier
// selections are lost, so FollowLine saves them before the call and restores them afterwards.
void TCN_MC_Dlg::FillBlockLists() {
  McLineBlocks blocks = CurrentMcLineBlocks();
  lineBlocks_.List(std::move(blocks.line));
  matterBlocks_.List(std::move(blocks.matter));
  const std::vector<BLOCK*>& line = lineBlocks_.Listed();
  const std::vector<BLOCK*>& matterLine = matterBlocks_.Listed();
  const std::vector<std::string> labels = BlockLabels(line), matter = BlockLabels(matterLine);
  const int position = std::max(BlockIndex(line, block_), 0);
  int matterPosition = BlockIndex(matterLine, block_);
  // When block_ is not a matter block, the count of matter blocks before it is the index of the
  // next one after it. With matter blocks at line positions 0, 2 and 5 and block_ at 3, the count
  // is 2, which selects the one at 5. With block_ at 6 the count is 3 and is cut to 2, the last
  // entry. An empty list gives -1, which is raised to 0 when selecting.
  if (matterPosition < 0) {
    matterPosition = 0;
    for (BLOCK* b : matterLine)
      if (BlockIndex(line, b) < position) ++matterPosition;
    matterPosition = std::min(matterPosition, static_cast<int>(matterLine.size()) - 1);
  }
  for (int id : {kMcXBlockList, kMcYBlockList}) {
    FillList(id, labels);
    SelectIndex(id, position);
  }
  for (int id : {kMcXStartList, kMcXStopList, kMcYStartList, kMcYStopList}) {
    FillList(id, matter);
    SelectIndex(id, std::max(matterPosition, 0));
  }
}

// The nucleus can be edited only when a single fragment is followed. The base class runs first so
// that the enabling done here has the last word.
void TCN_MC_Dlg::CheckNucleus(bool forceError) {
  if (!ready_) return;
  TCN2reactDlg::CheckNucleus(forceError);
  const bool one = source_ == kMcOneFragment;
  for (int id : std::initializer_list<int>{kMassEdit, kElementEdit, kProtonEdit, kSetChargeStatesButton,
                                          kChargeStateList, kMechanismChoiceList, kTableButton})
    EnableControl(id, one);
  ShowNucleusControls(true);
  for (int id : std::initializer_list<int>{kZMinusButton, kZPlusButton, kNMinusButton, kNPlusButton, kZStepLabel,
                                          kNStepLabel})
    ShowControl(id, one);
  EnableControl(kMcListFileButton, source_ == kMcIsotopeList);
  EnableControl(kMcRaysFileButton, source_ == kMcInputRays);
  ShowResultCount();
}

void TCN_MC_Dlg::EvAxisParameter(bool x, int choice) {
  // Only the button that is now checked counts, so a notice from one that has just lost its check
  // changes nothing.
  if (!ready_ || !IsChecked(AxisOf(x).first + choice)) return;
  AxisOf(x).choice = choice;
  if (choice == kTimeOfFlightChoice) EvRfSignal(x);
  UpdateModeFlags();
}

// With the RF signal on, the stop block is not the user's to choose: its list goes to the first
// entry and is disabled. CheckAxes therefore lets a time of flight with RF have the same start and
// stop.
void TCN_MC_Dlg::EvRfSignal(bool x) {
  if (!ready_) return;
  const Axis a = AxisOf(x);
  a.component.rf = IsChecked(a.rf) ? 1 : 0;
  if (a.component.rf) SelectIndex(a.stop, 0);
  EnableControl(a.stop, !a.component.rf);
}

void TCN_MC_Dlg::EvIsotopeSource(int source) {
  if (!ready_ || !IsChecked(kMcSourceFirst + source)) return;
  source_ = source;
  // Following the calculated group changes the program options themselves: the Monte Carlo charge
  // setting takes the value of the general charge state mode, and McLossReaction is switched on.
  // Choosing another source later does not put them back.
  if (source_ == kMcIsotopeGroup && gOptions) {
    gOptions->McCharge = gOptions->ChargeStateMode;
    gOptions->McLossReaction = 1;
  }
  CheckNucleus(false);
}

// Deposition and envelope plots need one block for both axes, so the axis in such a mode leads and
// the other's block list copies it and is locked. When both axes have the same mode, x leads and
// the y flag stays false.
void TCN_MC_Dlg::UpdateModeFlags() {
  const int cx = gMCAxisChoice.x, cy = gMCAxisChoice.y;
  xDeposition_ = cx == kMcDepositionChoice;
  yDeposition_ = cy == kMcDepositionChoice && !xDeposition_;
  xEnvelope_ = cx == kMcEnvelopeChoice;
  yEnvelope_ = cy == kMcEnvelopeChoice && !xEnvelope_;
  const bool xMode = xDeposition_ || xEnvelope_, yMode = yDeposition_ || yEnvelope_;
  if (xMode) SelectIndex(kMcYBlockList, SelectedIndex(kMcXBlockList));
  EnableControl(kMcYBlockList, !xMode);
  if (yMode) SelectIndex(kMcXBlockList, SelectedIndex(kMcYBlockList));
  EnableControl(kMcXBlockList, !yMode);
  ShowControl(kMcDepositionPicture, xDeposition_ || yDeposition_);
  ShowControl(kMcEnvelopePicture, xEnvelope_ || yEnvelope_);
  ShowControl(kMcToFileButton, !(xMode || yMode));
  UpdateAxisControls();
}

// Recomputes what each axis may set from its choice, the mode of the other axis and the RF flag.
// It also refreshes component.type, so it must run after any change of choice, velocity or ion
// parameter, or CheckAxes and the run would use the old type.
void TCN_MC_Dlg::UpdateAxisControls() {
  const bool anyDeposition = gMCAxisChoice.x == kMcDepositionChoice || gMCAxisChoice.y == kMcDepositionChoice;
  for (bool x : {true, false}) {
    const Axis a = AxisOf(x);
    const int c = a.choice;
    const bool otherMode = x ? (yDeposition_ || yEnvelope_) : (xDeposition_ || xEnvelope_);
    SetText(a.label, McBlockLabel(c == kEnergyLossChoice || c == kRangeChoice || anyDeposition));
    ShowControl(a.label, !IsBetweenBlocksType(c));
    // An axis uses either one block or a start and stop pair, so the single list and the pair are
    // never enabled together. The other axis's mode locks the single list as well.
    EnableControl(a.blocks, !IsBetweenBlocksType(c) && !otherMode);
    EnableControl(x ? kMcXBlockAsY : kMcYBlockAsX, !IsBetweenBlocksType(c) && !otherMode);
    EnableControl(a.start, IsBetweenBlocksType(c));
    EnableControl(a.stop, IsBetweenBlocksType(c) && !(c == kTimeOfFlightChoice && a.component.rf));
    ShowControl(a.rf, c == kTimeOfFlightChoice);
    EnableControl(a.velocity, c == kMcVelocityChoice);
    EnableControl(a.ion, c == kMcIonChoice);
    a.component.type = McParameterType({c, a.velocityChoice, a.ionChoice});
  }
  ShowResultCount();
}

void TCN_MC_Dlg::ShowResultCount() {
  char text[40];
  // gLastResultIndex is the index of the last result, so -1 shows as 0 results.
  std::snprintf(text, sizeof text, "(Ncalc = %d)", gLastResultIndex + 1);
  SetText(kMcResultCount, text);
}

void TCN_MC_Dlg::ShowFileNames() {
  SetText(kMcListFileButton, FileButtonText(gMcIsotopeListFile, gLastAuxResultIndex + 1));
  SetText(kMcRaysFileButton, FileButtonText(gMcInputRaysFile, gInputRayCount));
}

void TCN_MC_Dlg::ShowOpticsOrder() {
  if (!gOptions) return;
  // The inner max keeps the upper bound at 1 or more, because std::clamp requires that it not lie
  // below the lower one. With a maximum of 3, a stored order of 5 becomes 3.
  gOptions->McHighOrder = std::clamp(gOptions->McHighOrder, 1, std::max(MaxOpticsOrder(), 1));
  SetText(kMcOpticsOrder, "Order " + std::to_string(gOptions->McHighOrder));
}

void TCN_MC_Dlg::CmOpticsOrder() {
  if (!gOptions) return;
  // Each click goes one order up and starts again at 1 past the maximum, so with a maximum of 3
  // the orders run 1, 2, 3, 1.
  if (++gOptions->McHighOrder > MaxOpticsOrder()) gOptions->McHighOrder = 1;
  ShowOpticsOrder();
}

void TCN_MC_Dlg::EvGateCheck(int gate) {
  o_gate* g = gMCGates[gate].get();
  const int check = kMcGateCheckFirst + kGateStep * gate;
  if (g) g->SetInUse(IsChecked(check) ? 1 : 0);
  ShowControl(check + 1, IsChecked(check));
  ShowGate(gate);
}

void TCN_MC_Dlg::ShowGate(int gate) {
  // Matches the gates to the line first, so the text and the IsActive state describe the line in
  // force. The gate pointer is fetched only after that.
  GatesFollowLine();
  o_gate* g = gMCGates[gate].get();
  const int first = kMcGateCheckFirst + kGateStep * gate + 2, second = first + 1;
  const McGateLines lines = g ? DescribeGate(*g) : McGateLines{kGateAbsent, "no gate", ""};
  EnableControl(first, g && g->IsActive());
  EnableControl(second, g && g->IsInUse());
  ShowControl(second, lines.condition != kGateAbsent);
  SetText(first, lines.first);
  if (lines.condition != kGateAbsent) SetText(second, lines.second);
}

void TCN_MC_Dlg::ShowReactionControls() {
  ShowControl(kMcPrefragmentsButton, IsFissionReaction(gChosenReaction));
}

// Copies the selected blocks into x_ and y_, then tests them and stops at the first refusal with
// one message. The copies stay in place even when the axes are refused.
bool TCN_MC_Dlg::CheckAxes() {
  for (bool x : {true, false}) {
    const Axis a = AxisOf(x);
    a.component.block = lineBlocks_.At(SelectedIndex(a.blocks));
    a.component.start = matterBlocks_.At(SelectedIndex(a.start));
    a.component.stop = matterBlocks_.At(SelectedIndex(a.stop));
  }
  const auto refuse = [](const char* text) {
    User().MessageBox(text, "Check settings!", mb::kIconError);
    return false;
  };
  // Energy deposition on either axis lifts the Faraday cup test below for both of them.
  const bool deposition = x_.type == 15 || y_.type == 15;
  for (const TransPlot_component* c : {&x_, &y_})
    if (IsBetweenBlocksType(c->type) && c->start == c->stop && !(c->type == kMCTimeOfFlight && c->rf))
      return refuse("START and STOP\nare identical blocks!");
  for (const TransPlot_component* c : {&x_, &y_})
    if (!deposition && !IsIntoBlockType(c->type) && !IsBetweenBlocksType(c->type) && c->block && c->block->IsFaradayCup())
      return refuse("It is impossible to\nset this paramater after\nthe Faraday cup!");
  // A component without a block is refused here, whereas the Faraday cup test above lets it pass.
  for (const TransPlot_component* c : {&x_, &y_})
    if (IsIntoBlockType(c->type) && !(c->block && (c->block->IsMatter() || c->block->IsGasFilledSeparator())))
      return refuse("Energy loss, Range,\nEnergy Deposition\noptions should apply\nonly for MATERIAL blocks!\n");
  for (const TransPlot_component* c : {&x_, &y_})
    if (c->type == 13 && c->block == gStripperBlock) return refuse("Sorry!\nNo range plot for \ntarget or stripper!");
  for (const TransPlot_component* c : {&x_, &y_})
    if (c->type == 15 && c->block == gStripperBlock)
      return refuse("Sorry!\nNo Energy deposition plot\nfor target or stripper!");
  return true;
}

bool TCN_MC_Dlg::ReadRequest(McRunRequest& request) {
  // The request is filled only after the axes pass, so on false the caller's request is unchanged.
  // CheckAxes must come first also because it sets the blocks that x_ and y_ carry into the
  // request.
  if (!CheckAxes()) return false;
  request.nucleus = Ccalc(EditedFragment());
  request.reaction = std::max(gChosenReaction, 0);
  request.source = source_;
  request.x = x_;
  request.y = y_;
  request.rayFile = rayFileRequest_;
  return true;
}

void TCN_MC_Dlg::FollowLine() {
  GatesFollowLine();
  // The line is still the one the pointers belong to, so the lists and selections can stay as they
  // are.
  if (binding_.Current()) return;
  const auto rebound = [this](BLOCK* b) {
    BLOCK* now = binding_.Rebound(b);
    // A pointer that was null stays null; only a block that existed and has left the line is
    // replaced by the stripper.
    return now || !b ? now : gStripperBlock;
  };
  block_ = rebound(block_);
  for (TransPlot_component* axis : {&x_, &y_})
    for (const TransPlot_component::Which which : TransPlot_component::kPointers)
      axis->Pointer(which) = rebound(axis->Pointer(which));
  // The new binding is made after all pointers are converted, since Rebound needs the old one to
  // know which line they came from.
  binding_ = LineBinding();
  // The lists show the line in force, each choice on its block, the first entry when it is gone.
  const ListedBlocks line = lineBlocks_, matter = matterBlocks_;
  // before refers to the local copies of the old lists and after to the members that
  // FillBlockLists is about to replace. The same entry thus sees the old line and, once the lists
  // are filled, the new one.
  struct Shown {
    int list;
    int index;
    const ListedBlocks& before;
    const ListedBlocks& after;
  };
  std::vector<Shown> shown;
  for (const int list : {kMcXBlockList, kMcYBlockList})
    shown.push_back({list, SelectedIndex(list), line, lineBlocks_});
  for (const int list : {kMcXStartList, kMcXStopList, kMcYStartList, kMcYStopList})
    shown.push_back({list, SelectedIndex(list), matter, matterBlocks_});
  FillBlockLists();
  KeptChoices kept;
  // A list that had no selection keeps the one FillBlockLists gave it.
  for (const Shown& s : shown)
    if (s.index >= 0) SelectIndex(s.list, std::max(kept.Keep(s.before, s.index, s.after), 0));
  if (const std::string dropped = kept.DroppedText(); !dropped.empty()) User().SetStatusText(dropped);
}

void TCN_MC_Dlg::LineEdited() {
  FollowLine();
  FillChargeStates();
  ShowResultCount();
}

void TCN_MC_Dlg::CmOk() {
  FollowLine();
  ShowResultCount();
  McRunRequest request;
  if (!ready_ || !ReadRequest(request)) return;
  // previous_ is a QPointer and turns null when its window is deleted, so a closed plot window is
  // never passed on.
  TMcTransGraph* previous = previous_ && IsChecked(kMcAddToPrevious) ? previous_.data() : nullptr;
  TMcTransGraph* window = StartMonteCarloTransmission(this, request, previous);
  rayFileRequest_ = false;
  if (!window) return;
  // A run added to the previous window returns that same window, which already has the handler.
  // Connecting only for a different one avoids a second connection.
  if (window != previous_) {
    previous_ = window;
    connect(window, &QObject::destroyed, this, [this] {
      SetChecked(kMcAddToPrevious, false);
      EnableControl(kMcAddToPrevious, false);
    });
  }
  EnableControl(kMcAddToPrevious, true);
  // Adding to the previous window holds for one run and must be checked again for the next.
  SetChecked(kMcAddToPrevious, false);
}

// Turns the choices of the file dialog into ordinary axis settings and then runs through CmOk, so
// a run to file passes the same checks as a plot.
void TCN_MC_Dlg::CmCalculationToFile() {
  FollowLine();
  int position = SelectedIndex(kMcXBlockList);
  if (TCN_MC_file_Dlg(this, gRayGenerator, position, source_, EditedFragment(), gChosenReaction).Execute() != kIdOk)
    return;
  rayFileRequest_ = true;
  SelectIndex(kMcXBlockList, position);
  SelectIndex(kMcYBlockList, position);
  {
    // ready_ is false inside this block, so setting the buttons cannot start the handlers while
    // only one axis is changed. It is restored at the closing brace, and both handlers are then
    // called on purpose.
    const ScopedValue<bool> quiet(ready_, false);
    SetChecked(kMcXChoiceFirst + gRayGenerator.xAxisField);
    SetChecked(kMcYChoiceFirst + gRayGenerator.yAxisField);
  }
  EvAxisParameter(true, gRayGenerator.xAxisField);
  EvAxisParameter(false, gRayGenerator.yAxisField);
  SelectIndex(kMcXStartList, 0);
  SelectIndex(kMcYStartList, 0);
  // The locations are indexes into the line list and become block pointers here. Slots past
  // locationCount are set to null so that no block of an earlier request stays in them; with a
  // count of 2, only slots 0 and 1 hold blocks.
  for (int l = 0; l < kRayFileLocationCount; ++l)
    gRayGenerator.locationBlocks[l] =
        l < gRayGenerator.locationCount ? lineBlocks_.At(gRayGenerator.locations[l]) : nullptr;
  CmOk();
}

void TCN_MC_Dlg::CmShowPrefragments() {
  const ConjugateKinematics* record =
      ComputeConjugateFragment(conjugate_, EditedFragment(), std::max(gChosenReaction, 0));
  if (!record) {
    User().MessageBox(kNoConjugateFragment, "Error!", mb::kIconError);
    return;
  }
  auto* information = new TMCFisInfDlg(this, DescribeConjugateFragment(*record));
  // The dialog deletes itself on closing, so informations_ holds QPointers that turn null by
  // themselves. Several such dialogs can be open at once.
  information->SetDeleteOnClose();
  information->Create();
  informations_.emplace_back(information);
}

std::vector<TMCFisInfDlg*> TCN_MC_Dlg::InformationDialogs() const {
  std::vector<TMCFisInfDlg*> open;
  for (const QPointer<TMCFisInfDlg>& information : informations_)
    if (information && information->isVisible()) open.push_back(information);
  return open;
}

void TCN_MC_Dlg::CloseInformationDialogs() {
  for (const QPointer<TMCFisInfDlg>& information : informations_)
    if (information) information->close();
  informations_.clear();
}

// Borrows the program's mechanism settings for one calculation under the chosen reaction. The
// active set is saved before it is changed and put back after the report, followed by the main
// mechanism. The edited fragment remains in gSelectedNucleus.
void TCN_MC_Dlg::CmDistributionCalculation() {
  if (!ready_) return;
  hide();
  Send(gMainWindowTarget, kCmRefreshIsoTable);
  gSelectedNucleus->Assign(EditedFragment());
  const int mechanism = gOptions->MainMechanism;
  gOptions->MainMechanism = std::max(gChosenReaction, 0);
  SaveActiveMechanisms();
  SetMainMechanismActive();
  Send(gMainWindowTarget, kCmCalculateAllMechanisms);
  ShowNucleusReport(*this, *gSelectedNucleus, 0);
  RestoreActiveMechanisms();
  gOptions->MainMechanism = mechanism;
  show();
  Send(gMainWindowTarget, kCmSetupLayout);
  ShowResultCount();
}

void TCN_MC_Dlg::reject() {
  // source_ is a copy, unlike the axis choices, which are written straight to their globals, so it
  // has to be stored here.
  gMCIsotopeSource = source_;
  TCN2reactDlg::reject();
}

// Registers the list and ray file dialogs that this dialog opens by id, then installs the function
// that creates it. That function returns null when there is no setting nucleus. The dialog is
// modeless and deletes itself on closing, so the caller must not delete it.
void InstallMonteCarloDialog() {
  RegisterMonteCarloFileDialogs();
  InstallMonteCarloLauncher([](QWidget* parent, int block) -> QWidget* {
    if (gSettingNucleus == nullptr) return nullptr;
    auto* dialog = new TCN_MC_Dlg(parent, *gSettingNucleus, block);
    dialog->SetDeleteOnClose();
    dialog->Create();
    return dialog;
  });
}

}  // namespace zefa::ui
