#pragma once
// The identification settings of a chart plot (PlotIdentSettings).
//
// TIdentDlg (resource 11305) edits a private copy: unit text, half-life unit,
// the word for second, grids, green projectile lines, cell borders and their
// colour, and through "settings" the two label styles, each described beside
// its button. OK gives the copy to the caller and, with "Make it default", to
// gChartIdentSettings and the program settings file. Quit changes nothing.
//
// TIdentOptionDlg (resource 11306, captioned by the caller) edits one
// PlotLabelStyle in place on OK.

#include <string>

#include "platform/ui/dialog.h"
#include "settings/chart_display_settings.h"

namespace zefa::ui {

class TColorControl;

inline constexpr int kIdentificationDialog = 11305;
inline constexpr int kIdentificationOptionDialog = 11306;

// The description of a label style shown beside its "settings" button.
std::string LabelStyleDescription(const PlotLabelStyle& style);

class TIdentDlg : public Dialog {
  Q_OBJECT

 public:
  TIdentDlg(QWidget* parent, PlotIdentSettings& settings, int resourceId = kIdentificationDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void EditStyle(PlotLabelStyle& style, const char* caption);
  void ShowDescriptions();
  void CellBordersClicked();
  void ChooseBorderColour();

  PlotIdentSettings& settings_;
  PlotIdentSettings copy_;
  TColorControl* swatch_;
};

class TIdentOptionDlg : public Dialog {
  Q_OBJECT

 public:
  TIdentOptionDlg(QWidget* parent, PlotLabelStyle& style, const std::string& caption,
                  int resourceId = kIdentificationOptionDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  PlotLabelStyle& style_;
};

}  // namespace zefa::ui
