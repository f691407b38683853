#pragma once
// TRadCalcFileDlg: chooses, views, clears and writes the implant list file of
// the radiation residue calculator; a list can be written from the rates of
// the nuclei stopped in the calculator's detector.

#include <span>
#include <string>

#include "app/monte_carlo_file_dialogs.h"

namespace zefa {
class Radiation;
}

namespace zefa::ui {

inline constexpr int kImplantListDialog = 17478;

class TRadCalcFileDlg : public McFileDialog {
  Q_OBJECT

 public:
  // rates: one per nuclide of the model, or empty when the calculator has none.
  TRadCalcFileDlg(QWidget* parent, const Radiation& model, std::span<const double> rates);

 protected:
  void SetupWindow() override;
  void ShowCounts() override;
  bool Load(const std::string& path) override;
  const std::string& InitialFolder() const override { return gFilesFolder; }
  void CmOk() override;
  // Recounts the stored list; a stored file that cannot be read is forgotten.
  void CmCancel() override;

 private:
  void CmSave();

  const Radiation& model_;
  std::span<const double> rates_;
};

}  // namespace zefa::ui
