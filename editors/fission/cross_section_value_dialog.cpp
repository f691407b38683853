/*
 * Compares the model cross sections of one nucleus with its user entry and edits that entry in
 * gUserCrossSections. The edited nucleus and reaction_ together are the key of the entry.
 * OnNucleusValid computes the model lines and ends in RefreshEntry, which shows the state of the
 * store and decides which buttons are open. The handlers that change the store do so at once, then
 * call RefreshEntry and Notify, so nothing is left for an OK to confirm.
 */
#include "editors/fission/cross_section_value_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "editors/mechanisms/reaction_text.h"
#include "foundation/document_range.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/number_text.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "reactions/production_cross_section.h"
#include "reactions/two_body_tables.h"
#include "settings/program_options.h"
#include "platform/ui/chart_commands.h"

namespace zefa::ui {
namespace {

// The list shows the mechanisms in numeric order from 0, so a list index is the mechanism number;
// ReactionChosen relies on this.
constexpr int kShownMechanisms = 9;
// Zero and negative results fail the test against this as well and appear as "---".
constexpr double kSmallestShown = 1e-98;
constexpr int kValueLength = 15;

CSfile& CrossSectionValueStore() { return *gUserCrossSections; }

// Asks the option, not reaction_: the caption, the units and the abrasion-ablation mode don't
// follow the choice in the list.
bool IsolMain() { return gOptions->MainMechanism == kIsolMethod; }

std::string Caption() {
  return std::string(IsolMain() ? "Coefficients: " : "Cross sections: ") + gMechanismNames[gOptions->MainMechanism];
}

// The labels of the model lines of a mechanism.
std::vector<std::string> ModelLabels(int mechanism) {
  // The position of a label is the model number that OnNucleusValid passes to EPAX, so the order
  // matters. The dialog has kCsValueLineCount lines, six, for them. No labels means no model
  // lines, and the user entry can still be edited.
  switch (mechanism) {
    case kProjectileFragmentation:
      return {kFragmentationMethodLabels.begin(), kFragmentationMethodLabels.end()};
    case kFusionResidue:
      return {gFusionEvaporationModelName};
    case kCoulombFission:
    case kAbrasionFissionLow:
    case kAbrasionFissionMiddle:
    case kAbrasionFissionHigh:
      return {gMechanismNames[mechanism]};
    case kIsolMethod:
      return {"Coefficient"};
    default:
      return {};
  }
}

bool IsProjectile(const Celement& nucleus) {
  return gProjectile && nucleus.GetZ() == gProjectile->GetZ() && nucleus.GetA() == gProjectile->GetA();
}

}  // namespace

TCSDlg::TCSDlg(QWidget* parent, Celement& nucleus, int resourceId)
    : TCNSDlg(parent, nucleus, nullptr, 1, nullptr, true, resourceId) {
  SetCaption(Caption());
  gCrossSectionDialogOpen = 1;
  gAbrasionAblationCrossSectionMode = IsolMain() ? 0 : 2;
  OnChange(kCsValueMechanismList, [this] { ReactionChosen(); });
  OnCommand(kCsValueInput, [this] { InputIntegral(); });
  OnCommand(kCsValueDelete, [this] { DeleteCurrent(); });
  OnCommand(kCsValueDeleteAll, [this] { DeleteAll(); });
  OnCommand(kCsValueDifferential, [this] { InputDifferential(); });
}

// done covers closing, and the destructor covers a dialog that is destroyed without it. Putting
// the values back twice does no harm.
TCSDlg::~TCSDlg() {
  gCrossSectionDialogOpen = 0;
  gAbrasionAblationCrossSectionMode = 1;
}

void TCSDlg::done(int result) {
  gCrossSectionDialogOpen = 0;
  gAbrasionAblationCrossSectionMode = 1;
  TCNSDlg::done(result);
}

void TCSDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  ShowControl(kIdOk, false);
  std::vector<std::string> names(gMechanismNames.begin(), gMechanismNames.begin() + kShownMechanisms);
  FillList(kCsValueMechanismList, names);
  reaction_ = gOptions->MainMechanism;
  SelectIndex(kCsValueMechanismList, reaction_);
  SetText(kCsValueReaction, ProjectileOnTargetText());
  SetText(kCsValuePreference, gOptions->CrossSectionFitFile == 0 ? "FIT" : "FILE");
  SetNumberField(kCsValueCell, "Cross section", kUserCrossSectionRange);
  SetTextLimit(kCsValueCell, kValueLength);
  SetText(kCsValueCell, " ");
  SetupModelLines();
  // OnNucleusValid does nothing until the dialog is ready, so reaction_ and the model lines must
  // be in place first.
  SetReady(true);
  FinishSetup();
}

void TCSDlg::SetupModelLines() {
  const std::vector<std::string> labels = ModelLabels(reaction_);
  lineCount_ = static_cast<int>(labels.size());
  const bool units = !IsolMain();
  ShowControl(kCsValueUnit, units);
  for (int i = 0; i < kCsValueLineCount; ++i) {
    const bool shown = i < lineCount_;
    ShowControl(kCsValueLineLabelFirst + i, shown);
    ShowControl(kCsValueLineValueFirst + i, shown);
    ShowControl(kCsValueLineUnitFirst + i, shown && units);
    if (shown) SetText(kCsValueLineLabelFirst + i, labels[i]);
  }
}

void TCSDlg::OnNucleusValid() {
  if (!IsReady()) return;
  {
    // The listed mechanism stands in for the main one only inside this block, while the models are
    // evaluated.
    ScopedValue<int> reaction(gOptions->MainMechanism, reaction_);
    EPAX epax;
    for (int i = 0; i < lineCount_; ++i) {
      std::string text = "beam";
      if (!IsProjectile(edited_)) {
        const double cs = epax.CrossSection(edited_.GetZ(), edited_.GetA(), i, true);
        text = cs > kSmallestShown ? Format("%.2e", cs) : "---";
      }
      SetText(kCsValueLineValueFirst + i, text);
    }
  }
  RefreshEntry();
}

void TCSDlg::RefreshEntry() {
  const CSfile& s = CrossSectionValueStore();
  // A row holds control, mechanism and kind: mechanism -1 takes in all mechanisms, and kind 0
  // counts both sorts, 1 the integral and 2 the differential ones.
  const int counts[6][3] = {{kCsValueCountAll, -1, 0},           {kCsValueCountAllIntegral, -1, 1},
                            {kCsValueCountAllDifferential, -1, 2}, {kCsValueCountThis, reaction_, 0},
                            {kCsValueCountThisIntegral, reaction_, 1}, {kCsValueCountThisDifferential, reaction_, 2}};
  for (const auto& [id, mechanism, kind] : counts) SetText(id, std::to_string(s.Count(mechanism, kind)));
  const int index = s.Find(edited_, reaction_);
  const Ccross* entry = s.Entry(index);
  const DifCcross* differential = entry ? entry->differential.get() : nullptr;
  {
    auto quiet = SuspendNotifications();
    SetText(kCsValueCell, entry ? Format("%.2e", entry->crossSection) : "absent");
  }
  std::string file = " -- ";
  // " -- " means that no differential is attached; "absent" means that one is attached but its
  // total is not positive.
  if (differential) file = differential->GetTotal() > 0 ? differential->GetFileName() : "absent";
  SetText(kCsValueDifferentialFile, file);
  EnableControl(kCsValueDelete, entry != nullptr);
  // For a stored entry the two ways of input exclude each other. A plain value closes the
  // differential button, an attached differential closes Input, and deleting the entry opens them
  // again, the differential one for two-body reactions only.
  EnableControl(kCsValueInput, differential == nullptr);
  EnableControl(kCsValueDifferential, reaction_ == kTwoBodyReaction && (entry == nullptr || differential != nullptr));
}

void TCSDlg::ReactionChosen() {
  reaction_ = SelectedIndex(kCsValueMechanismList);
  SetupModelLines();
  OnNucleusValid();
}

void TCSDlg::InputIntegral() {
  // "absent" is not a number; a negative one is refused as out of range.
  if (!zefa::ui::ReadNumber(Text(kCsValueCell))) {
    User().MessageBox("The cross section should be a number (mb).", "Check the cell!", mb::kOk | mb::kIconError);
    return;
  }
  const std::optional<double> value = FieldNumber(kCsValueCell);
  if (!value) {
    NumbersValid();
    return;
  }
  // -2 means that the store had no room. RefreshEntry runs in either case, so the cell shows what
  // is stored: an accepted 12.3456 appears as 1.23e+01, and a new entry that found no room as
  // "absent".
  if (CrossSectionValueStore().SetCrossSection(edited_, *value, 0, reaction_) == -2)
    User().MessageBox(Format("The store of user cross sections is full (%d entries).", CSfile::kMaxEntries),
                      "User cross sections", mb::kOk | mb::kIconWarning);
  RefreshEntry();
  Notify();
}

void TCSDlg::DeleteCurrent() {
  CrossSectionValueStore().Remove(edited_, reaction_);
  RefreshEntry();
  Notify();
}

void TCSDlg::DeleteAll() {
  if (User().MessageBox("Do you want really to delete\n\rall cross sections?", "ZEFA++ attention",
                        mb::kYesNoCancel | mb::kIconQuestion) != kIdYes)
    return;
  CrossSectionValueStore().Clear();
  RefreshEntry();
  Notify();
}

void TCSDlg::InputDifferential() {
  if (!gProjectile || !gTargetBlock) return;
  CSfile& s = CrossSectionValueStore();
  const Ccross* entry = s.Entry(s.Find(edited_, reaction_));
  // The file dialog edits this copy, so Cancel leaves the stored distribution as it was.
  DifCcross copy;
  if (entry && entry->differential) copy = *entry->differential;
  const Celement target(gTargetBlock->Material());
  // The residue takes the protons and neutrons that the fragment leaves: 18O on 12C with fragment
  // 17O gives Z = 6 + 8 - 8 = 6 and N = 6 + 10 - 9 = 7, which is 13C.
  const int Z = target.GetZ() + gProjectile->GetZ() - edited_.GetZ();
  const int N = target.GetN() + gProjectile->GetN() - edited_.GetN();
  if (Z < 0 || Z > 200 || N < 0 || N > 500) return;
  const Celement residue(Z, N, Z, true);
  ReactionCinematiqueDistribution kinematics(gProjectile->GetEnergy(), *gProjectile, 0, target, 0, edited_,
                                             copy.GetExLow(), residue, copy.GetExHigh(), false);
  if (T_DifCSFileDlg(this, &copy, kinematics, kDifferentialInReaction).Execute() == kIdOk) {
    // The negated test also catches a total that is not a number. Without a positive total the
    // whole entry of this nucleus and mechanism is removed instead of being stored.
    if (!(copy.GetTotal() > 0))
      s.Remove(edited_, reaction_);
    else if (s.SetDifferential(edited_, reaction_, &copy) == CSfile::kTotalOutOfRange)
      User().MessageBox(Format("The integrated cross section (%.4g mb) lies outside the range of a user cross "
                               "section (%s): the differential cross section is not attached.",
                               copy.GetTotal(), DocumentRange(kUserCrossSectionRange).Describe().c_str()),
                        "User cross sections", mb::kOk | mb::kIconWarning);
  }
  RefreshEntry();
  Notify();
}

void TCSDlg::Notify() {
  Send(gMainWindowTarget, kCmRefreshIsoTable);
  Send(gMainWindowTarget, kCmClearCalculations);
}

}  // namespace zefa::ui
