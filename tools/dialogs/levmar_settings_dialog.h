#pragma once
// TOpticFitSettingsDlg (11056): edits the solver settings gLevmarSettings in
// place (iteration limit, bounds flag, the five options, the self-test
// problem). Cancel puts back the values of set-up, also after the self-test
// ran with the edited ones; OK with "Make default" marks the Levmar group for
// the options file. "Run minimzation" runs the chosen problem four times and
// shows the four logs tiled 2 x 2.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/geometry.h"
#include "tools/fitting/fit_settings.h"

namespace zefa::ui {

inline constexpr int kLevmarSettingsDialog = 11056;

enum LevmarSettingsControl : int {
  kLevmarIterationsEdit = 3001,
  kLevmarExampleEdit = 3002,
  kLevmarRunButton = 3003,
  kLevmarBoundsCheck = 3004,
  kLevmarOptionFirst = 3010,  // 3010..3014
  kLevmarMakeDefault = 10519,
};

// Tile 0..3 of the 2 x 2 arrangement of the self-test logs on a screen of w x h pixels.
Rect LevmarLogTile(int tile, int screenWidth, int screenHeight);

class TOpticFitSettingsDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TOpticFitSettingsDlg(QWidget* parent);

  // The logs of the last self-test, in tile order.
  const std::vector<std::string>& LogFiles() const { return logs_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void ReadCells();
  void CmRunExample();

  LevmarSettings kept_;
  std::vector<std::string> logs_;
};

}  // namespace zefa::ui
