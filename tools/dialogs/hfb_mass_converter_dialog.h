#pragma once
// T_KAVOmassDlg: turns an outside HFB mass table of even-even nuclei into the
// program's mass-excess file beside it. The table converted last
// (gExternalMassFile) is offered again at the next opening.

#include <string>

#include "platform/ui/dialog.h"
#include "tools/spectra/hfb_mass_table.h"

namespace zefa::ui {

inline constexpr int kCmHfbMassConverter = 19978;
inline constexpr int kHfbMassConverterDialog = 17479;
inline constexpr int kHfbOpenFile = 17481;
inline constexpr int kHfbViewFile = 17482;
inline constexpr int kHfbClear = 17495;
inline constexpr int kHfbFileName = 17483;
inline constexpr int kHfbDataRows = 17486;
inline constexpr int kHfbComments = 17394;
inline constexpr int kHfbTotalLines = 17393;

class T_KAVOmassDlg : public Dialog {
  Q_OBJECT

 public:
  explicit T_KAVOmassDlg(QWidget* parent, int resourceId = kHfbMassConverterDialog);

  // Makes the file current as "Open file" does.
  void Choose(const std::string& path);
  bool FileChosen() const { return chosen_; }
  const HfbTableCounts& Counts() const { return counts_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;

 private:
  void UpdateControls();
  void OpenFile();
  void ViewFile();

  bool chosen_ = false;
  std::string path_;
  HfbTableCounts counts_;
};

}  // namespace zefa::ui
