#pragma once
// TNewVersionDlg: asks the version server (platform/web) for the newest
// program version, shows it beside the running one, opens the download and
// release-notes pages, and holds the settings of the periodic check (the
// "Internet" group of the options file). In automatic mode it checks once,
// shortly after it shows, and closes itself when no newer version exists.

#include <string>

#include "platform/ui/dialog.h"
#include "settings/calendar_date.h"

namespace zefa::ui {

inline constexpr int kNewVersionDialog = 6400;
inline constexpr int kCmNewVersion = 14240;

// The next check date of the period index counted from today, "dd-mm-yyyy";
// empty for "never" (index 0 or less).
std::string NextCheckDate(int periodicity, const CalendarDate& today);
// The text the dialog shows for a "dd-mm-yyyy" date: "dd-MON-yyyy", empty
// for "never".
std::string CheckDateText(int periodicity, const std::string& date);

class TNewVersionDlg : public Dialog {
  Q_OBJECT

 public:
  TNewVersionDlg(QWidget* parent, bool automatic, int resourceId = kNewVersionDialog);

  // Asks the selected server; what the timer of the automatic mode runs.
  void CheckNow();
  bool NewerExists() const { return newerExists_; }
  bool IsAutomatic() const { return automatic_; }

 protected:
  void SetupWindow() override;

 private:
  void PeriodChanged();

  bool automatic_;
  bool newerExists_ = false;
};

// Opens the dialog modeless over the parent; it deletes itself when closed.
TNewVersionDlg* OpenNewVersionDialog(QWidget* parent, bool automatic);

}  // namespace zefa::ui
