#pragma once
// TErrorMeanDlg: the weighted mean <X> and width Sig(X) of the points (X, Y)
// of a data file, Y the weight of X, with their statistical, instrumental and
// Monte Carlo errors; the data plotted and the results saved. The loaded file
// is remembered (gErrorMeanFile) and loaded again at the next opening.

#include <string>

#include "platform/ui/dialog.h"
#include "tools/calculators/mean_data_file.h"

namespace zefa::ui {

inline constexpr int kCmErrorOfMean = 24183;
inline constexpr int kErrorMeanDialog = 4480;
inline constexpr int kMeanFormatXYdY = 4450;
inline constexpr int kMeanFormatXdXYdY = 4451;
inline constexpr int kMeanMonteCarloRefresh = 4452;
inline constexpr int kMeanPlotData = 4453;
inline constexpr int kMeanSaveResults = 4454;
inline constexpr int kMeanOpenFile = 17481;
inline constexpr int kMeanViewFile = 17482;
inline constexpr int kMeanFileName = 17483;
inline constexpr int kMeanColumns = 17485;
inline constexpr int kMeanRows = 17486;

class TErrorMeanDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TErrorMeanDlg(QWidget* parent, int resourceId = kErrorMeanDialog);

  // Makes the file current and reads it.
  void Load(const std::string& path);
  const MeanDataFile& Data() const { return data_; }
  const MeanResults& Results() const { return results_; }
  const std::string& Path() const { return path_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void Read();
  void Show();
  void OpenFile();
  void ChooseFormat(int format);
  void RefreshMonteCarlo();
  void Plot();
  void Save();
  void RememberFile();

  std::string path_;
  MeanDataFile data_;
  MeanResults results_{};
};

}  // namespace zefa::ui
