#pragma once
// TBlockCalibrationDlg: chooses, views and clears the calibration file of an
// optical block (resource 17480) and checks the file's header. The block
// keeps the name relative to the "calibrations" folder of the work directory
// when the file lies in it, else the full path; it is written on OK only.

#include <string>

#include "beamline/calibration_table.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"

namespace zefa {
class BLOCK_Optic;
}

namespace zefa::ui {

inline constexpr int kCalibrationDialogResource = 17480;

class TBlockCalibrationDlg : public Dialog {
  Q_OBJECT

 public:
  TBlockCalibrationDlg(QWidget* parent, BLOCK_Optic& block, int resourceId = kCalibrationDialogResource);

  bool HasFile() const { return hasFile_; }
  const std::string& Path() const { return path_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void OpenFile();
  void ViewFile();
  void ClearFile();
  void CheckHeader();
  void ShowFile();

  BLOCK_Optic& block_;
  std::string folder_;
  std::string path_;
  bool hasFile_;
  std::string displayName_;
  CalibrationHeader header_;
  FileDialogData files_;
};

}  // namespace zefa::ui
