#pragma once
// TTableOfNuclidesOptDlg (11303, "TOI background options"): whether a chart
// plot draws the nuclide-chart background, and the program's background
// colour, chosen through the swatch. OK stores both; Cancel neither.

#include "platform/ui/colour.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

class TColorControl;

inline constexpr int kChartBackgroundDialog = 11303;

class TTableOfNuclidesOptDlg : public Dialog {
  Q_OBJECT

 public:
  TTableOfNuclidesOptDlg(QWidget* parent, int& background, int resourceId = kChartBackgroundDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void ChooseBackgroundColour();

  int& background_;
  TColorControl* swatch_;
  Colour colour_ = 0;
};

}  // namespace zefa::ui
