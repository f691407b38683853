#pragma once
// TKAVOisoDlg: the two parameters of the chart that marks the isotopes
// reachable in a run: the running time in days and the least number of events.
// OK stores them (0 days become 1, 0 events become 1; negative or broken
// numbers are refused); Quit changes nothing.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kIsotopeLocationDialog = 31015;
inline constexpr int kIsotopeLocationDaysEdit = 31016;
inline constexpr int kIsotopeLocationEventsEdit = 31017;

// The last accepted values; they last until the program ends.
inline double gIsotopeLocationDays = 1.0;
inline int gIsotopeLocationMinEvents = 1;

class TKAVOisoDlg : public Dialog {
  Q_OBJECT

 public:
  TKAVOisoDlg(QWidget* parent, double& days, int& minEvents, int resourceId = kIsotopeLocationDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  double& days_;
  int& minEvents_;
};

}  // namespace zefa::ui
