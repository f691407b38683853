#pragma once
// TDBcalculDlg: the mass-formula calculations window. For a fixed nucleus it
// shows the mass excess, binding energy, separation and decay energies from
// one chosen source of masses, so the database can be compared with the
// formulas. The half-life about box of the database windows lives here too.

#include "foundation/nucleus.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kMassFormulaDialog = 1543;
inline constexpr int kHalfLifeAboutDialog = 1544;
inline constexpr int kMassSourceCombo = 16665;

class TDBcalculDlg : public Dialog {
  Q_OBJECT

 public:
  TDBcalculDlg(QWidget* parent, const Celement& nucleus, int resourceId = kMassFormulaDialog);

 protected:
  void SetupWindow() override;
  void CmHelp() override;

 private:
  void Recompute();

  Celement nucleus_;
};

// Runs the about box of the calculated half-lives modally.
void RunHalfLifeAbout(QWidget* parent);

}  // namespace zefa::ui
