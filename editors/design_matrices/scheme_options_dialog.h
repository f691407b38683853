#pragma once
// TSchemeOptDlg: the options of the separator drawing (resource 1074): start
// angle, size in chart cells, margins, background and one colour per kind of
// drawn element. Colours are edited in the dialog's own table; the record is
// written on OK once the range checks pass, and the main window rearranges
// the drawing (19056) or, for a new background, rebuilds it (19027 twice).

#include <array>

#include "platform/ui/dialog.h"
#include "settings/scheme_options.h"

namespace zefa::ui {

class TColorControl;

inline constexpr int kSchemeOptionsDialog = 1074;

class TSchemeOptDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TSchemeOptDlg(QWidget* parent, int resourceId = kSchemeOptionsDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  // The record index of the entry chosen in the list.
  int ChosenColour() const;
  void ShowSwatch();
  void ChooseSwatchColour();

  std::array<ColourWord, kSchemeColourCount> colours_;
  TColorControl* swatch_;
};

}  // namespace zefa::ui
