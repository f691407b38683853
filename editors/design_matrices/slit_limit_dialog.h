#pragma once
// TAccLimitDlg: one number of a range with an optional lower and upper limit
// (resource 6097). The limits are shown; a value beyond one is refused and the
// dialog stays open; a value equal to a limit is taken. The caller's value is
// written on OK only.

#include <optional>
#include <string>

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kSlitLimitDialog = 6097;

class TAccLimitDlg : public Dialog {
  Q_OBJECT

 public:
  TAccLimitDlg(QWidget* parent, double& value, std::optional<double> minimum, std::optional<double> maximum,
               const std::string& title, const QuantityRange& range = kAnyNumber, int resourceId = kSlitLimitDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  double& value_;
  std::optional<double> minimum_;
  std::optional<double> maximum_;
  std::string title_;
};

}  // namespace zefa::ui
