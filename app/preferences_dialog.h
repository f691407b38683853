#pragma once
// TOptDlg: the Preferences window (resource 1014). It shows the preference
// choices the program holds, opens the option dialogs of its buttons (target
// optimisation, separator drawing, plot options, cross-section file settings),
// and on OK stores the edited choices and sends the main window the refresh
// commands they call for. Cancel stores nothing.

#include <string>

#include "app/preferences.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"

namespace zefa::ui {

inline constexpr int kCmPreferences = 18018;
inline constexpr int kPreferencesDialog = 1014;
inline constexpr int kPlotOptionsDialog = 1025;

class TOptDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TOptDlg(QWidget* parent, int resourceId = kPreferencesDialog);

  // The choices as the controls show them now.
  PreferenceChoices Choices() const;

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  // A start file chosen in its folder: kept without the folder when it lies
  // there, its name shown in the label.
  void Browse(FileDialogData& dialog, std::string& file, const std::string& folder, int label);
  void ShowFileName(int label, const std::string& file);
  // The cross-section file settings apply only to cross sections from a file.
  void EnableFileSettings();

  std::string startConfigFile_;
  std::string startOptionsFile_;
  FileDialogData configurations_;
  FileDialogData options_;
};

}  // namespace zefa::ui
