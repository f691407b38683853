/*
 * Lets the user edit the global settings for secondary reactions, fill or clear the store of
 * coefficients, and plot or save what it holds. SetupWindow copies the globals into the controls,
 * each later edit passes through Modified, which enables the apply button, and Apply checks the
 * cells and writes everything back. The cross-section model is the exception: it goes into
 * gOptions as soon as it is picked, and keptModel_ holds the value that CmCancel puts back.
 * RefreshState has to follow each change of the store, since it reads the count that enables the
 * buttons.
 */
#include "editors/fission/secondary_reactions_dialog.h"

#include <array>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/secondary_reaction_plots.h"
#include "engine/reduced_cross_sections.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/shell_open.h"
#include "reactions/secondary_reaction_filter.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "documents/startup_stages.h"

namespace zefa::ui {

namespace {

constexpr unsigned kSecondaryReactionOptionGroup = 22;
constexpr int kCellLength = 14;

// The position in this list is the value kept in FilterUse, so the order must not change.
const std::vector<std::string> kFilterTexts = {"NO filter", "Corner rectangle filter", "Diagonal filter",
                                               "Corner rectangle or Diagonal filters"};
// CrossSectionSR holds the position in this list, so the entry labelled 1 is stored as 0.
const std::vector<std::string> kModelTexts = {
    "1 - EPAX 1.00: K.Suemmerer et al., Phys.Rev.C42(1990)2546",
    "2 - EPAX 2.15: K.Suemmerer, B.Blank, Phys.Rev.C61(2000)034607",
    "3 - EPAX 3.1a: K.Suemmerer, Phys.Rev.C86(2012)014601",
    "4 - FRACS: B.Mei, Phys.Rev.C95 (2017) 034608",
};

// The filter cells in the order they are checked, with the field each one sets.
struct FilterCell {
  int id;
  int32_t SecondaryReactionFilter::*field;
  const char* name;
};
constexpr FilterCell kFilterCells[] = {
    {kSrTopDeltaN, &SecondaryReactionFilter::NdeltaTop, "Top delta N"},
    {kSrTopDeltaZ, &SecondaryReactionFilter::ZdeltaTop, "Top delta Z"},
    {kSrBottomDeltaN, &SecondaryReactionFilter::NdeltaBot, "Bottom delta N"},
    {kSrBottomDeltaZ, &SecondaryReactionFilter::ZdeltaBot, "Bottom delta Z"},
    {kSrLineCount, &SecondaryReactionFilter::ellipse, "Diagonal count"},
};
// Whole numbers; a negative one is refused with its own message on Apply.
constexpr QuantityRange kFilterCellRange{-kInfinite, 100000, true, true, "", true};

// Picked anew at each call from the main mechanism; every mechanism other than projectile
// fragmentation shares the fission filter.
SecondaryReactionFilter& ModeFilter() {
  return gOptions->MainMechanism == kProjectileFragmentation ? gFragmentFilter : gFissionFilter;
}

// A store that does not exist counts as an empty one.
int StoreCount() { return gSecondaryReactions1 ? gSecondaryReactions1->Count() : 0; }

}  // namespace

int SecondaryPointSizeIndex(int points) {
  // Relies on the sizes rising: 100 points give index 3 (128), 10 points give 0 (16), and 2000
  // points find no size and fall through to 2.
  for (int i = 0; i < static_cast<int>(std::size(kSecondaryPointSizes)); ++i)
    if (kSecondaryPointSizes[i] >= points) return i;
  return 2;
}

TSecReactDlg::TSecReactDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  for (const FilterCell& cell : kFilterCells) {
    SetNumberField(cell.id, cell.name, kFilterCellRange);
    SetTextLimit(cell.id, kCellLength);
    OnChange(cell.id, [this] { Modified(); });
  }
  OnCommand(kSrUseBox, [this] { Modified(); });
  // The three filter lists have consecutive ids, one for each procedure.
  for (int id : {int(kSrSizeList), int(kSrFilterList), kSrFilterList + 1, kSrFilterList + 2})
    OnChange(id, [this] { Modified(); });
  // Written at once rather than on Apply, so calculations and plots started from the open dialog
  // run with the new choice already in gOptions.
  OnChange(kSrModelList, [this] {
    gOptions->CrossSectionSR = SelectedIndex(kSrModelList);
    Modified();
  });
  OnCommand(kSrApply, [this] { Apply(); });
  OnCommand(kSrCalculateButton, [this] { Calculate(); });
  OnCommand(kSrClearButton, [this] {
    if (gSecondaryReactions1) gSecondaryReactions1->Reset();
    Send(gMainWindowTarget, kCmSetupLayout);
    RefreshState();
  });
  // The dialog is out of sight while the main window handles the command and comes back when Send
  // returns.
  OnCommand(kSrAnalysisButton, [this] {
    hide();
    Send(gMainWindowTarget, kCmSecondaryReactionAnalysis);
    show();
  });
  OnCommand(kSrSaveButton, [this] { SaveReducedCrossSections(); });
  OnCommand(kSrReducedPlotButton, [this] {
    if (gSecondaryReactions1) PlotReducedCrossSections(this, *gSecondaryReactions1, DefaultReducedCrossSectionModel());
  });
  OnCommand(kSrCoefficientPlotButton, [this] {
    if (gSecondaryReactions1)
      PlotSecondaryReactionCoefficients(this, *gSecondaryReactions1, DefaultReducedCrossSectionModel());
  });
}

// Fills the controls while the dialog is not yet ready, so that change events raised by the
// filling are ignored by Modified.
void TSecReactDlg::SetupWindow() {
  std::vector<std::string> sizes;
  for (int size : kSecondaryPointSizes) sizes.push_back(std::to_string(size));
  FillList(kSrSizeList, sizes);
  // A current size that is not in the list shows as the next larger one. With 100 points the list
  // shows 128, and Apply then stores 128 even if the user never touched it.
  SelectIndex(kSrSizeList, SecondaryPointSizeIndex(gSecondaryReactionPoints));
  const SecondaryReactionFilter& filter = ModeFilter();
  for (int i = 0; i < SecondaryReactionFilter::kStages; ++i) {
    FillList(kSrFilterList + i, kFilterTexts);
    SelectIndex(kSrFilterList + i, filter.FilterUse[i]);
  }
  FillList(kSrModelList, kModelTexts);
  SelectIndex(kSrModelList, gOptions->CrossSectionSR);
  // The value to return to on Cancel as long as nothing has been applied.
  keptModel_ = gOptions->CrossSectionSR;
  for (const FilterCell& cell : kFilterCells) SetText(cell.id, std::to_string(filter.*cell.field));
  SetChecked(kSrUseBox, gUseSecondaryReactions != 0);
  SetText(kSrModeText,
          gOptions->MainMechanism == kProjectileFragmentation ? "FRAGMENTATION mode" : "FISSION mode");
  modified_ = false;
  SetReady(true);
  RefreshState();
}

void TSecReactDlg::Modified() {
  if (!IsReady()) return;
  modified_ = true;
  RefreshState();
}

void TSecReactDlg::RefreshState() {
  EnableControl(kSrApply, modified_);
  const int count = StoreCount();
  for (int id : {kSrClearButton, kSrReducedPlotButton, kSrCoefficientPlotButton, kSrSaveButton})
    EnableControl(id, count > 0);
  SetText(kSrCountText, Format("%d", count));
}

// Reads and checks all cells before it writes any setting, so a refused value leaves the filter,
// the switch and the size as they were.
bool TSecReactDlg::Apply() {
  if (!NumbersValid()) return false;
  std::array<int, std::size(kFilterCells)> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A cell that yields no number counts as 0.
    values[i] = static_cast<int>(FieldNumber(kFilterCells[i].id).value_or(0));
    if (values[i] < 0) {
      User().MessageBox("Values should be not negative!", "Check cells!", mb::kOk | mb::kIconInformation);
      return false;
    }
  }
  // From here on the chosen model is accepted, and a later Cancel returns to it and not to the one
  // found at opening.
  keptModel_ = gOptions->CrossSectionSR;
  bool changed = false;
  const int use = IsChecked(kSrUseBox) ? 1 : 0;
  // Only the switch and the size count as a change that needs the setup and menus refreshed; new
  // filter values or another model just clear the calculations.
  changed = use != gUseSecondaryReactions;
  gUseSecondaryReactions = use;
  SecondaryReactionFilter& filter = ModeFilter();
  for (std::size_t i = 0; i < values.size(); ++i) filter.*kFilterCells[i].field = values[i];
  for (int i = 0; i < SecondaryReactionFilter::kStages; ++i) filter.FilterUse[i] = SelectedIndex(kSrFilterList + i);
  const int index = SelectedIndex(kSrSizeList);
  // With nothing selected in the list the present size stays.
  const int points = index >= 0 ? kSecondaryPointSizes[index] : gSecondaryReactionPoints;
  if (points != gSecondaryReactionPoints) {
    // The global gets the new size before the distributions are freed and created again, because
    // neither call is given a size.
    gSecondaryReactionPoints = points;
    FreeSecondaryDistributions(false);
    CreateSecondaryDistributions(false);
    changed = true;
  }
  if (IsChecked(kSrMakeDefault)) {
    MarkOptionGroupChanged(kSecondaryReactionOptionGroup);
    // The box works once: it is unticked after marking the group, so the next Apply does not mark
    // it again.
    SetChecked(kSrMakeDefault, false);
  }
  modified_ = false;
  // Sent on every successful Apply, also when OK is pressed with no edit made.
  Send(gMainWindowTarget, kCmClearCalculations);
  if (changed) Send(gMainWindowTarget, kCmRefreshSetupAndMenus);
  RefreshState();
  return true;
}

// The window stays open when Apply refuses a cell, so the user can correct it.
void TSecReactDlg::CmOk() {
  if (Apply()) CloseWindow(kIdOk);
}

// Takes back only the model. The other settings reach the globals through Apply alone, and what
// was applied stays.
void TSecReactDlg::CmCancel() {
  gOptions->CrossSectionSR = keptModel_;
  Dialog::CmCancel();
}

void TSecReactDlg::CmHelp() { OpenHelpDocument("7_5/zefa++_7_5.pdf#page=18"); }

void TSecReactDlg::Calculate() {
  if (!gSecondaryReactions1 || !gProjectile || !gTargetBlock) return;
  if (gSelectedNucleus) gSelectedNucleus->Set(1, 0, 0);
  // The upper bound lies one proton and two neutrons above the projectile: for 48Ca (Z 20, N 28)
  // it is Z 21, N 30.
  const Celement upper(gProjectile->GetZ() + 1, gProjectile->GetN() + 2);
  const Celement lower(1, 0);
  int count = 0;
  ComputeSecondaryReactions(gSecondaryReactions1.get(), nullptr, gTargetBlock->Material(), kRangeRun, count, &upper,
                            &lower);
  // The count shown is read from the store again, not taken from the local variable.
  RefreshState();
}

void TSecReactDlg::SaveReducedCrossSections() {
  if (!gSecondaryReactions1 || !gProjectile || !gTargetBlock) return;
  FileDialogData data;
  data.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  data.filter = "Reduced CS files (*.cs2)|*.cs2|";
  data.defaultExtension = "cs2";
  data.initialFolder = JoinPath(gWorkDir, "CrossSections");
  data.fileName = savedPath_;
  if (!ChooseFileToSave(data)) return;
  // Remembered before writing, so the next save proposes this path even if the write fails; a
  // cancelled file dialog leaves the earlier path.
  savedPath_ = data.fileName;
  const std::string selected = gSelectedNucleus ? gSelectedNucleus->GetText() : std::string();
  const std::string reaction =
      Format("%s(%.1f MeV/u) + %s -> ", gProjectile->GetText().c_str(), gProjectile->GetEnergy(),
             gTargetBlock->Material().GetText(2).c_str()) +
      selected + Format("   (NPsec=%d)", gSecondaryReactionPoints);
  const int mechanism = gOptions->MainMechanism;
  // A mechanism outside the name table gives an empty name instead of reading past its end.
  const std::string name = mechanism >= 0 && mechanism < kMechanismCount ? gMechanismNames[mechanism] : "";
  const std::vector<double> values =
      ComputeReducedCrossSections(*gSecondaryReactions1, kReducedCrossSection, DefaultReducedCrossSectionModel());
  if (!WriteFileAtomically(savedPath_, ReducedCrossSectionFileText(*gSecondaryReactions1, values, reaction, name)))
    User().MessageBox("error: open file", savedPath_, mb::kOk | mb::kIconError);
}

}  // namespace zefa::ui
