/*
 * Edits one peak in place: SetupWindow loads its label, name and flag into the controls, and CmOk
 * writes the name and flag back. A refused name returns before either is written and leaves the
 * dialog open.
 */
#include "plot/window/edit_peak_dialog.h"

#include "platform/system/user_channel.h"
#include "plot/peak_list.h"

namespace zefa::ui {

namespace {
constexpr int kPeakNumberText = 11310;
constexpr int kPeakAvailableBox = 11311;
constexpr int kPeakNameCell = 11312;
constexpr int kPeakNameLimit = 39;
}  // namespace

TEditPeakDlg::TEditPeakDlg(QWidget* parent, PlotPeak& peak, int resourceId) : Dialog(parent, resourceId), peak_(peak) {}

void TEditPeakDlg::SetupWindow() {
  SetTextLimit(kPeakNameCell, kPeakNameLimit);
  SetText(kPeakNumberText, peak_.label);
  SetText(kPeakNameCell, peak_.name);
  SetChecked(kPeakAvailableBox, peak_.good);
}

void TEditPeakDlg::CmOk() {
  std::string name = Text(kPeakNameCell).substr(0, kPeakNameLimit);
  if (!IsPeakFileText(name)) {
    User().MessageBox("Name: a comma or a line break cannot be kept in the peak file.", "Edit peak",
                      mb::kOk | mb::kIconWarning);
    return;
  }
  // The peak file keeps a name without blanks at its ends.
  const std::size_t first = name.find_first_not_of(" \t");
  // A name of blanks alone becomes empty; without the npos test substr would throw for it.
  name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(" \t") - first + 1);
  peak_.name = name;
  peak_.good = IsChecked(kPeakAvailableBox);
  Dialog::CmOk();
}

}  // namespace zefa::ui
