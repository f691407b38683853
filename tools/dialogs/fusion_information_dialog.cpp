/*
 * Shows the fusion reaction's numbers at the entrance, middle and exit of the target. SetupWindow
 * has the shared gFusionTargetTable filled first, then formats its three points through a table of
 * rows that pairs cell ids with getters, and last fits the labels and cells to the PCN option. No
 * handler here refreshes the cells afterwards. The two buttons lead on to the residue calculator
 * and to the main window's excitation-function plot.
 */
#include "tools/dialogs/fusion_information_dialog.h"

#include "deexcitation/fusion_target_table.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_ids.h"
#include "reactions/fission_entrance_runs.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "tools/calculators/fusion_residue_calculator.h"
#include "tools/dialogs/fusion_residue_calculator_dialog.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kInfoCaptureLabel = 9320;
constexpr int kInfoProbabilityLabel = 9325;
constexpr int kInfoFusionLabel = 9332;
constexpr int kInfoFissionLabel = 9331;
constexpr int kInfoBreakupLabel = 9330;
constexpr int kInfoAllRows = 3;

// One quantity at the three target points. The point's index is added to the first id, so 9460
// fills cells 9460, 9461 and 9462. The getters capture nothing, which lets them be stored as plain
// function pointers.
struct FusionInfoRow {
  int first;  // id of the entrance cell; middle and exit follow
  const char* format;
  bool tidied;
  double (*value)(const FusionTargetPoint&);
};

// Called by the getters when a cell is written, not when the static table is built, so the mass is
// the one valid at display time.
double BeamMass() { return FusionResidueMasses().beam; }

// Two rows turn energy per nucleon into total energy with the beam mass. The 9485 row subtracts
// the centre-of-mass energy from that total: mass 40 at 5 MeV/u gives 200 MeV, and with 160 MeV in
// the centre of mass 40 MeV are left.
const FusionInfoRow kFusionInfoRows[] = {
    {9460, "%.2f", false, [](const FusionTargetPoint& p) { return p.BeamEnergy; }},
    {9475, "%.1f", false, [](const FusionTargetPoint& p) { return BeamMass() * p.BeamEnergy; }},
    {9470, "%.2f", false, [](const FusionTargetPoint& p) { return p.CmEnergy; }},
    {9480, "%.2f", false, [](const FusionTargetPoint& p) { return p.ExcitationEnergy; }},
    {9485, "%.1f", false, [](const FusionTargetPoint& p) { return BeamMass() * p.BeamEnergy - p.CmEnergy; }},
    {9321, "%.3g", false, [](const FusionTargetPoint& p) { return p.CaptureCS; }},
    {9326, "%.2e", false, [](const FusionTargetPoint& p) { return p.FormationProbability; }},
    {9490, "%.3g", false, [](const FusionTargetPoint& p) { return p.FusionCS; }},
    {18230, "%.3g", true, [](const FusionTargetPoint& p) { return p.FirstChanceFissionCS; }},
    {18235, "%.3g", true, [](const FusionTargetPoint& p) { return p.BreakupCS; }},
};

}  // namespace

TFusionInfDlg::TFusionInfDlg(QWidget* parent) : Dialog(parent, kFusionInformationDialog) {
  OnCommand(kFusionInfoCalculatorButton, [this] {
    // The calculator is passed the selected nucleus by reference, so without one the click does
    // nothing.
    if (gSelectedNucleus != nullptr) RunRegisteredDialog(kFusionResidueCalculatorDialog, this, *gSelectedNucleus);
  });
  OnCommand(kFusionInfoPlotButton, [] { Send(gMainWindowTarget, kCmPlotExcitationFunction); });
}

void TFusionInfDlg::SetupWindow() {
  EnableControl(kFusionInfoPlotButton,
                gMainWindowTarget != nullptr && gMainWindowTarget->HasCommand(kCmPlotExcitationFunction));
  // The lines below dereference both objects. Without either of them the cells stay unfilled.
  if (gProjectile == nullptr || gFusionCompound == nullptr) return;
  SetText(kFusionReactionText, FusionReactionLine(gProjectile->GetEnergy()));
  SetText(kFusionQValueText, Format("%.3f", gFusionCompound->GetQ()));
  SetText(9454, Format("%.2f", gFusionCompound->bassBarrier));
  SetText(9455, Format("%.2f", gFusionCompound->bassFusionRadius));
  // Both calls have to come before the loop, which reads the table's points.
  FillFusionTargetTable();
  FusionFissionProbability(true, 0, kInfoAllRows, nullptr);
  for (const FusionInfoRow& row : kFusionInfoRows)
    for (int i = 0; i < 3; ++i) {
      const double value = row.value(gFusionTargetTable[i]);
      SetText(row.first + i, row.tidied ? TidyNumber(row.format, value) : Format(row.format, value));
    }
  const FusionTargetPoint& entrance = gFusionTargetTable[0];
  const FusionTargetPoint& exit = gFusionTargetTable[2];
  SetText(9494, Format("%.3f", entrance.ResidueEnergy));
  SetText(9495, Format("%.3f", exit.ResidueEnergy));
  SetText(kFusionResidueChargeText, Format("%.2f", entrance.ResidueCharge));
  SetText(9497, Format("%.2f", exit.ResidueCharge));
  // With PCN equal to 1 the capture and probability rows stay visible and the other rows are named
  // after compound formation. Otherwise those two rows, cells 9321 to 9323 and 9326 to 9328, are
  // hidden with their labels.
  if (gOptions != nullptr && gOptions->PCN == 1) {
    SetText(kInfoFusionLabel, "Compound formation CS [mb]");
    SetText(kInfoFissionLabel, "Compound- 1stFission CS [mb]");
    SetText(kInfoBreakupLabel, "Compound-Breakup CS [mb]");
    return;
  }
  for (int id : {kInfoCaptureLabel, kInfoProbabilityLabel}) ShowControl(id, false);
  for (int i = 0; i < 3; ++i) {
    ShowControl(9321 + i, false);
    ShowControl(9326 + i, false);
  }
}

}  // namespace zefa::ui
