/*
 * Offers two linked radio pairs and an isotope list, and turns them into two integers owned by the
 * caller. SetupWindow loads the controls from these integers, ApplyRule keeps the combination
 * consistent after a radio click, and CmOk writes the result back through the references, which
 * must outlive the dialog.
 */
#include "editors/fission/excitation_function_plot_request.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {
constexpr int kMaximumCount = 19;
}  // namespace

T_NI_Dlg::T_NI_Dlg(QWidget* parent, int& showMode, int& isotopeCount, int resourceId)
    : Dialog(parent, resourceId), showMode_(showMode), isotopeCount_(isotopeCount) {
  for (int id : {kFinalOnlyRadio, kWithIntermediateRadio, kAllIsotopesRadio, kUserIsotopesRadio})
    OnCommand(id, [this] {
      if (IsReady()) ApplyRule();
    });
}

void T_NI_Dlg::SetupWindow() {
  SetChecked(showMode_ == 0 ? kFinalOnlyRadio : kWithIntermediateRadio);
  SetChecked(isotopeCount_ == 0 ? kAllIsotopesRadio : kUserIsotopesRadio);
  SetText(kRequestFragmentField, gSettingNucleus ? gSettingNucleus->GetText() : std::string());
  std::vector<std::string> entries = {"All"};
  for (int n = 1; n <= kMaximumCount; ++n) entries.push_back(Format("%d", n));
  FillList(kIsotopeCountList, entries);
  // An entry's index equals its count, with "All" at 0 and 7 at index 7, so CmOk can store the
  // selected index unconverted.
  SelectIndex(kIsotopeCountList, std::clamp(isotopeCount_, 0, kMaximumCount));
  SetReady(true);
  ApplyRule();
}

void T_NI_Dlg::ApplyRule() {
  // Not ready while the controls are set here, so a radio handler fired by these changes cannot
  // re-enter the rule.
  SetReady(false);
  const bool finalOnly = IsChecked(kFinalOnlyRadio);
  EnableControl(kAllIsotopesRadio, finalOnly);
  EnableControl(kUserIsotopesRadio, finalOnly);
  EnableControl(kIsotopeCountList, finalOnly);
  if (!finalOnly) {
    SetChecked(kUserIsotopesRadio);
    SetChecked(kAllIsotopesRadio, false);
    SelectIndex(kIsotopeCountList, 1);
  } else if (IsChecked(kAllIsotopesRadio)) {
    SelectIndex(kIsotopeCountList, 0);
    EnableControl(kIsotopeCountList, false);
  }
  SetReady(true);
}

void T_NI_Dlg::CmOk() {
  showMode_ = IsChecked(kFinalOnlyRadio) ? 0 : 1;
  isotopeCount_ = SelectedIndex(kIsotopeCountList);
  Dialog::CmOk();
}

}  // namespace zefa::ui
