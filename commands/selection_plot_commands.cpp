/*
 * Turns a block code from the plot options into a plot id and hands it to the plotter callback. A
 * small table ties each command to its option, base id and error caption, so lookup, retry and
 * binding are shared. While the code matches no block, the user may correct the options and the
 * search runs again.
 */
#include "commands/selection_plot_commands.h"

#include <cstdlib>

#include "app/preferences_dialog.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "commands/plot_options_dialog.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

struct SelectionPlot {
  int command;
  // A member pointer, so the code is read afresh from gPlotOptions at each search and a correction
  // takes effect.
  std::string PlotOptions::*code;
  int baseId;
  const char* wrongCodeCaption;
};

constexpr SelectionPlot kSelectionPlots[] = {
    {kCmBrhoSelectionPlot, &PlotOptions::brhoPlot, 41801, "Wrong default Brho-plot name!"},
    {kCmWedgeSelectionPlot, &PlotOptions::wedgePlot, 42301, "Wrong default Wedge-plot name!"},
};

}  // namespace

int SelectionBlockPosition(const std::string& code, BLOCK** found) {
  if (code.empty() || gStripperBlock == nullptr) return 0;
  // The digits follow the kind letter: "D1" gives 1, and a lone "D" gives 0.
  const int ordinal = std::atoi(code.c_str() + 1);
  int position = 1;
  for (BLOCK* b = gStripperBlock->NextNotFit(); b; b = b->NextNotFit()) {
    // Disabled blocks are counted too, though they cannot match; the first block after the
    // stripper has position 2.
    ++position;
    if (b->IsEnabled() && b->Letter() == code[0] && b->OrdinalUpTo(nullptr) == ordinal) {
      if (found) *found = b;
      return position;
    }
  }
  return 0;
}

void CmSelectionPlot(int command, QWidget* parent, const BlockDistributionPlotter& plot) {
  const SelectionPlot* kind = nullptr;
  for (const SelectionPlot& s : kSelectionPlots)
    if (s.command == command) kind = &s;
  if (kind == nullptr || gPlotOptions == nullptr) return;
  for (;;) {
    BLOCK* block = nullptr;
    if (const int position = SelectionBlockPosition(gPlotOptions->*kind->code, &block)) {
      if (FaradayCupUpstream(block)) {
        User().MessageBox("Selected block is after a Faraday-cup!", "Error!", mb::kOk | mb::kIconError);
        return;
      }
      // Position 3 on the Brho plot gives the id 41801 + 3 = 41804.
      plot(kind->baseId + position);
      return;
    }
    if (gOptions == nullptr || gOptions->ChargeStateStageCount() < 1) return;
    if (User().MessageBox("Do You want to correct it?", kind->wrongCodeCaption,
                          mb::kYesNoCancel | mb::kIconQuestion) != kIdYes)
      return;
    // The dialog's result is not looked at: the loop searches again, and an unchanged wrong code
    // brings the question back until it is declined.
    TOplotDlg(parent, kPlotOptionsDialog).Execute();
  }
}

void BindSelectionPlotCommands(CommandTarget& target, QWidget* parent, BlockDistributionPlotter plot) {
  for (const SelectionPlot& s : kSelectionPlots)
    target.OnCommand(s.command, [command = s.command, parent, plot] { CmSelectionPlot(command, parent, plot); });
}

}  // namespace zefa::ui
