/*
 * Shows the Monte Carlo fields of gOptions and writes them back on OK. Three tables tie control
 * ids to option members, and both SetupWindow and CmOk walk them, so loading and storing stay in
 * step. SetupWindow first adjusts some options in gOptions itself, then fills the controls from
 * the adjusted values.
 */
#include "app/monte_carlo_options_dialog.h"

#include <algorithm>
#include <string>

#include "app/monte_carlo_dialog.h"
#include "app/monte_carlo_run.h"
#include "beamline/line_calculations.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr unsigned kMcOptionGroup = 28;  // "MC_options"
constexpr int kOrderCount = 5;
constexpr int kWidthReadLength = 20;
constexpr double kWidthMin = 0.001, kWidthMax = 0.5;

// The check boxes checked when their option is 1.
struct OptionBox {
  int id;
  // A pointer to member, applied to the live options as o.*option, so one loop can serve every
  // row.
  int ProgramOptions::*option;
};
constexpr OptionBox kOptionBoxes[] = {
    {kMcoStragglingAngular, &ProgramOptions::McStragAng},
    {kMcoStragglingEnergy, &ProgramOptions::McStragEne},
    {kMcoStragglingLateral, &ProgramOptions::McStragLat},
    {kMcoResolution, &ProgramOptions::McResolution},
    {kMcoXYResolution, &ProgramOptions::McXYResolution},
    {kMcoAngularAcceptance, &ProgramOptions::McAngAcceptance},
    {kMcoUseBore, &ProgramOptions::McUseBore},
    {kMcoEnvelopeShow, &ProgramOptions::McEnvelopeShow},
    {kMcoDefect, &ProgramOptions::McDefect},
    {kMcoLossReaction, &ProgramOptions::McLossReaction},
    {kMcoCharge, &ProgramOptions::McCharge},
    {kMcoReactionAngular, &ProgramOptions::McReactionAng},
    {kMcoReactionMomentum, &ProgramOptions::McReactionMom},
    {kMcoRecycleInput, &ProgramOptions::McOutsideCikl},
    {kMcoInputSigma, &ProgramOptions::McOutsideSigma},
};

// Radio groups: the option is `first value` + the index of the checked button.
struct OptionRadios {
  // The ids of a group must be consecutive from firstId. With first value 1, the order button 9112
  // has index 2 and stands for order 3.
  int firstId;
  int count;
  int firstValue;
  int ProgramOptions::*option;
};
constexpr OptionRadios kOptionRadios[] = {
    {kMcoOrderFirst, kOrderCount, 1, &ProgramOptions::McHighOrder},
    {kMcoAbsolute, 2, 0, &ProgramOptions::McXYOrientation},
    {kMcoCosy, 2, 0, &ProgramOptions::McDpSelection},
    {kMcoSignFirst, 3, 0, &ProgramOptions::McRadialSign},
};

struct WidthCell {
  int id;
  const char* name;
  double ProgramOptions::*option;
};
constexpr WidthCell kWidthCells[] = {{kMcoXSigma, "X sigma", &ProgramOptions::McAZQXsigma},
                                     {kMcoYSigma, "Y sigma", &ProgramOptions::McAZQYsigma}};


}  // namespace

TMCoptionDlg::TMCoptionDlg(QWidget* parent, bool fission, int source)
    : Dialog(parent, kMcOptionsDialog), fission_(fission), source_(source) {
  for (const WidthCell& cell : kWidthCells) {
    SetNumberField(cell.id, cell.name, {kWidthMin, kWidthMax, true, true, ""});
    SetTextLimit(cell.id, kWidthReadLength);
  }
  OnCommand(kMcoReactionAngular, [this] { EvReactionAngular(); });
}

void TMCoptionDlg::SetupWindow() {
  ProgramOptions& o = *gOptions;
  // For fission the momentum option copies the angular one. This is done before the boxes are
  // filled, so the disabled box already shows the copied value.
  if (fission_) {
    o.McReactionMom = o.McReactionAng;
    EnableControl(kMcoReactionMomentum, false);
  }
  // The result lies in 1..5: a maximum of 0 gives 1 and a maximum of 7 gives 5. With a highest
  // order of 2, a stored order of 4 is lowered to 2, so the button checked later is an enabled
  // one.
  const int highest = std::clamp(MaxOpticsOrder(), 1, kOrderCount);
  o.McHighOrder = std::clamp(o.McHighOrder, 1, highest);
  SetText(kMcoHighestOrder, std::to_string(highest));
  for (int order = 1; order <= kOrderCount; ++order) EnableControl(kMcoOrderFirst + order - 1, order <= highest);
  // Must precede the box loop, which would otherwise show the old value in a box the user cannot
  // change.
  o.McStragLat = 0;
  EnableControl(kMcoStragglingLateral, false);
  for (const OptionBox& box : kOptionBoxes) SetChecked(box.id, o.*box.option == 1);
  // This box is inverted: checked means McCSUse is 0, which is why it is not in the table.
  SetChecked(kMcoEqualCrossSections, o.McCSUse == 0);
  for (const OptionRadios& radios : kOptionRadios) {
    const int index = o.*radios.option - radios.firstValue;
    // A stored value outside the group checks no button here; if none is chosen, CmOk finds none
    // checked and leaves the option as it was.
    if (index >= 0 && index < radios.count) SetChecked(radios.firstId + index);
  }
  // An isotope group disables the loss and charge boxes; for the other sources the equal cross
  // sections box is enabled only for a list of isotopes.
  if (source_ == kMcIsotopeGroup) {
    EnableControl(kMcoLossReaction, false);
    EnableControl(kMcoCharge, false);
  } else {
    EnableControl(kMcoEqualCrossSections, source_ == kMcIsotopeList);
  }
  // Not an option of its own: it starts cleared each time the dialog is set up.
  SetChecked(kMcoMakeDefault, false);
  for (const WidthCell& cell : kWidthCells) SetText(cell.id, TidyNumber("%.4f", o.*cell.option));
  SetReady(true);
}

void TMCoptionDlg::EvReactionAngular() {
  // For fission the momentum box is disabled, so it can follow only through this handler; CmOk
  // then reads both boxes alike.
  if (IsReady() && fission_) SetChecked(kMcoReactionMomentum, IsChecked(kMcoReactionAngular));
}

void TMCoptionDlg::CmOk() {
  ProgramOptions& o = *gOptions;
  for (const OptionRadios& radios : kOptionRadios)
    for (int i = 0; i < radios.count; ++i)
      if (IsChecked(radios.firstId + i)) {
        o.*radios.option = radios.firstValue + i;
        break;
      }
  for (const OptionBox& box : kOptionBoxes) o.*box.option = IsChecked(box.id) ? 1 : 0;
  o.McCSUse = IsChecked(kMcoEqualCrossSections) ? 0 : 1;
  for (const WidthCell& cell : kWidthCells) o.*cell.option = CellDouble(Text(cell.id));
  // The values are in gOptions either way; this box only decides whether their group is also
  // marked as changed.
  if (IsChecked(kMcoMakeDefault)) MarkOptionGroupChanged(kMcOptionGroup);
  CloseWindow(kIdOk);
}

void TMCoptionDlg::CmHelp() { OpenHelpDocument("9_2/9_2_85/9_2_97_bounds.pdf"); }

}  // namespace zefa::ui
