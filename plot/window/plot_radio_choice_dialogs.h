#pragma once
// The plot window's small choices, each one of a row of radio buttons; OK
// writes the choice, Quit leaves it.
//
// TProjectionDlg (11301): the projection of the first plot, 0 / 1 onto X / Y of
// the window's area (5821, 5822), 2 / 3 of the contour's (5823, 5824, offered
// only with a contour). TSigmaDlg (5800): the ellipse width, 1..4 sigmas
// (5811 ..). TGammaPlotDlg (5801): the value of the isomer plot's cells, 0..2
// (5830 ..).

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kProjectionDialog = 11301;
inline constexpr int kEllipseWidthDialog = 5800;
inline constexpr int kGammaPlotDialog = 5801;

// Value lowest + i on radio firstRadio + i (i < count).
class TRadioChoiceDlg : public Dialog {
  Q_OBJECT

 public:
  TRadioChoiceDlg(QWidget* parent, int resourceId, int firstRadio, int count, int& value, int lowest);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  int firstRadio_;
  int& value_;
  int lowest_;
  int index_;
};

class TProjectionDlg : public TRadioChoiceDlg {
  Q_OBJECT

 public:
  TProjectionDlg(QWidget* parent, int& choice, bool hasContour, int resourceId = kProjectionDialog);

 protected:
  void SetupWindow() override;

 private:
  bool hasContour_;
};

class TSigmaDlg : public TRadioChoiceDlg {
  Q_OBJECT

 public:
  TSigmaDlg(QWidget* parent, int& sigmas, int resourceId = kEllipseWidthDialog);
};

class TGammaPlotDlg : public TRadioChoiceDlg {
  Q_OBJECT

 public:
  TGammaPlotDlg(QWidget* parent, int& choice, int resourceId = kGammaPlotDialog);
};

}  // namespace zefa::ui
