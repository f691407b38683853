#include "app/command_enablers.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "platform/ui/chart_commands.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_commands.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

bool NoMonteCarloDialog(const EnablerState& s) { return !s.monteCarloDialogOpen; }
bool NotIsol(const EnablerState& s) { return s.mainMechanism != kIsolMethod; }
bool FieldElementAfterStripper(const EnablerState& s) { return s.fieldElementAfterStripper; }
bool WedgePlotPossible(const EnablerState& s) { return NotIsol(s) && s.fieldElementAfterStripper; }
bool UserCrossSectionFile(const EnablerState& s) { return s.crossSectionFitFile == 1; }
bool PrefragmentMechanism(const EnablerState& s) {
  switch (s.mainMechanism) {
    case kProjectileFragmentation:
    case kAbrasionFissionLow:
    case kAbrasionFissionMiddle:
    case kAbrasionFissionHigh:
      return true;
    default:
      return false;
  }
}
bool SecondaryProductionTargets(const EnablerState& s) { return s.matterProductionBlocks > 1; }
bool WorksInUserFolder(const EnablerState& s) { return s.workInRoot == 0; }
bool GasFilledDipoleFollows(const EnablerState& s) { return s.gasFilledDipoleFollows; }
bool IsomerChosen(const EnablerState& s) { return s.isomerChosen; }

struct EnablerRule {
  int id;
  bool (*allows)(const EnablerState&);
};

constexpr EnablerRule kEnablerRules[] = {
    {24332, NoMonteCarloDialog},          // File > Open...
    {28332, NoMonteCarloDialog},          // File > Append blocks from file...
    {19020, NoMonteCarloDialog},          // File > Configuration > Load
    {19706, NoMonteCarloDialog},          // Experiment Settings > Spectrometer Design
    {18883, FieldElementAfterStripper},   // 1D-Plot > Brho selection plot
    {18884, WedgePlotPossible},           // 1D-Plot > Wedge selection plot
    {18843, NotIsol},                     // Experiment Settings > Target
    {18844, NotIsol},                     // Experiment Settings > Stripper after Target
    {18847, NotIsol},                     // Experiment Settings > Setting Fragment
    {28847, NotIsol},                     // Experiment Settings > Tune spectrometer for the primary beam
    {18858, UserCrossSectionFile},        // Physics Models > User Cross Sections from File
    {19976, PrefragmentMechanism},        // Physics Models > Excitation energy of prefragment
    {18874, SecondaryProductionTargets},  // Statistics of Fragment Production in Material (Wedge)
    {14243, WorksInUserFolder},           // Help > Update My Documents\ZEFA with last installation user files
    {21482, GasFilledDipoleFollows},      // Utilities > Gas pressure optimization for gas-filled dipole
    {18886, IsomerChosen},                // 1D-Plot > Isomeric Gamma spectrum > Plot
    {18887, IsomerChosen},                // 1D-Plot > Isomeric Gamma spectrum > File
};

bool GasFilledSeparatorAfterStripper() {
  for (BLOCK* b = gStripperBlock->NextEnabled(); b; b = b->NextEnabled())
    if (b->IsGasFilledSeparator()) return true;
  return false;
}

// The main window's commands that only redraw or arrange the views.
constexpr int kViewCommands[] = {kCmSetupLayout,       kCmRefreshSetupAndMenus, kCmRefreshIsoTable,
                                 kCmRefreshSetupPanel, kCmRefreshScheme,        kCmResizeScheme,
                                 kCmArrangeViews,      kCmToggleNavigation};

bool IsViewCommand(int id) {
  if (id >= kCmMapScrollFirst && id <= kCmMapScrollLast) return true;
  return std::find(std::begin(kViewCommands), std::end(kViewCommands), id) != std::end(kViewCommands);
}

}  // namespace

bool RunsUnderCalculation(const ui::CommandTarget* target, int id) {
  if (target == ui::gMainWindowTarget) return IsViewCommand(id);
  return !(id == kCmOptimumToConfig && dynamic_cast<const TGraph*>(target) != nullptr);
}

EnablerState CoreEnablerState(bool monteCarloDialogOpen) {
  EnablerState state;
  state.monteCarloDialogOpen = monteCarloDialogOpen;
  if (gOptions) {
    state.mainMechanism = gOptions->MainMechanism;
    state.crossSectionFitFile = gOptions->CrossSectionFitFile;
  }
  state.workInRoot = gWorkInRoot;
  if (gStripperBlock) {
    state.fieldElementAfterStripper = HasFieldElementDownstream(gStripperBlock, false);
    state.matterProductionBlocks = MatterIndexOf(nullptr);
    state.gasFilledDipoleFollows = GasFilledSeparatorAfterStripper();
  }
  state.isomerChosen = gLastIsomerIndex >= 0;
  return state;
}

bool EnablerAllows(int id, const EnablerState& state) {
  for (const EnablerRule& rule : kEnablerRules)
    if (rule.id == id) return rule.allows(state);
  return true;
}

bool IsCommandEnabled(int id, const EnablerState& state, const std::function<bool(int id)>& hasHandler) {
  if (id == kCmExit) return true;
  return hasHandler(id) && EnablerAllows(id, state);
}

}  // namespace zefa
