/*
 * Asks for a single number and hands it back through a reference. SetupWindow shows the current
 * value and whichever limits exist. CmOk either reports the broken limit and leaves the dialog
 * open, or stores the number and closes.
 */
#include "editors/design_matrices/slit_limit_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/text_format.h"
#include "settings/version_number.h"

namespace zefa::ui {

namespace {

enum : int { kValueCell = 6070, kPromptText = 6071, kMaximumText = 6063, kMinimumText = 6064 };
constexpr const char* kCheckText = "Check the input value!\nShould be: \"Value\"";

}  // namespace

// value_ refers to the caller's variable, which must outlive the dialog; the limits and the title
// are copies.
TAccLimitDlg::TAccLimitDlg(QWidget* parent, double& value, std::optional<double> minimum,
                           std::optional<double> maximum, const std::string& title, const QuantityRange& range,
                           int resourceId)
    : Dialog(parent, resourceId), value_(value), minimum_(minimum), maximum_(maximum), title_(title) {
  // The limits are checked on OK with their own message.
  SetNumberField(kValueCell, "Value", range);
  SetTextLimit(kValueCell, 12);
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
}

void TAccLimitDlg::SetupWindow() {
  SetCaption(title_);
  SetText(kValueCell, Format("%.2f", value_));
  SetText(kPromptText, Format("Input the %s value:", title_.c_str()));
  const struct {
    int control;
    const std::optional<double>& limit;
  } limits[] = {{kMaximumText, maximum_}, {kMinimumText, minimum_}};
  for (const auto& shown : limits) {
    ShowControl(shown.control, shown.limit.has_value());
    if (shown.limit) SetText(shown.control, Format("%.2f", *shown.limit));
  }
  if (QWidget* cell = Control<QWidget>(kValueCell)) cell->setFocus();
}

void TAccLimitDlg::CmOk() {
  // Text that gives no number is compared as 0.
  const double value = FieldNumber(kValueCell).value_or(0);
  const auto refuse = [&](const char* relation, double limit) {
    User().MessageBox(Format("%s %s %s", kCheckText, relation, TidyNumber("%.2f", limit).c_str()),
                      Format("\"%s\" -  Attention!", std::string(kProductName).c_str()),
                      mb::kOk | mb::kIconInformation);
  };
  // Strict comparisons let the limits themselves through: with a minimum of -50, -50 is stored and
  // -50.01 is refused. Each refusal returns before value_ is touched.
  if (minimum_ && value < *minimum_) return refuse(">=", *minimum_);
  if (maximum_ && value > *maximum_) return refuse("<=", *maximum_);
  value_ = value;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
