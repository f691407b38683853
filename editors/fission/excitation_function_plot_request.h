#pragma once
// T_NI_Dlg (resource 11302, "Excitation functions plot (fission)"): what the
// fission-fragment excitation-function plot shows for the setting fragment,
// the final results only or with the intermediate ones, and for how many
// isotopes of its element. Both answers are written on OK only.

#include "platform/ui/dialog.h"

namespace zefa::ui {

enum ExcitationFunctionRequestControl : int {
  kRequestFragmentField = 11340,
  kFinalOnlyRadio = 11342,
  kWithIntermediateRadio = 11343,
  kAllIsotopesRadio = 11345,
  kUserIsotopesRadio = 11346,
  kIsotopeCountList = 11347,
};

class T_NI_Dlg : public Dialog {
  Q_OBJECT

 public:
  // showMode 0 or 1; isotopeCount 0 (all) to 19.
  T_NI_Dlg(QWidget* parent, int& showMode, int& isotopeCount, int resourceId = 11302);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ApplyRule();

  int& showMode_;
  int& isotopeCount_;
};

}  // namespace zefa::ui
