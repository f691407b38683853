#pragma once
// TCN_MC_file_Dlg (1058, "Rays generator"): the settings of the rays file a
// Monte Carlo run writes: which fields at which blocks (locations), how many
// rays, separator, header, event column, output mode, passed or all rays,
// spatial unit, the two plot axes and their block, and the output file (path
// table entry 75, stored at once). "Run" copies the settings back to the
// caller's record; "Quit" leaves the record as it was.

#include <string>
#include <vector>

#include "montecarlo/ray_file_settings.h"
#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK;
class Celement;
}  // namespace zefa

namespace zefa::ui {

enum RaysGeneratorControl : int {
  kRgFragment = 7257,
  kRgGateFirstLine = 7253,
  kRgGateSecondLine = 7254,
  kRgXField = 8325,
  kRgYField = 8326,
  kRgBlock = 8103,
  kRgLocationCount = 17346,
  kRgLocationLabelFirst = 17301,  // .. 17310
  kRgLocationFirst = 17331,       // .. 17340
  kRgFieldCount = 7251,
  kRgFieldLabelFirst = 7201,  // .. 7215
  kRgFieldFirst = 7231,       // .. 7245
  kRgRayCount = 7258,
  kRgSeparator = 7252,
  kRgHeader = 7260,
  kRgEventColumn = 7180,
  kRgModeFirst = 7190,  // .. 7193
  kRgPassedOnly = 9137,
  kRgAllRays = 9138,
  kRgMillimetre = 7182,
  kRgCentimetre = 7183,
  kRgFile = 7259,
  kRgMakeDefault = 10519,
};

class TCN_MC_file_Dlg : public Dialog {
  Q_OBJECT

 public:
  // position: the block of the plot axes as a position in CurrentMcLineBlocks().line,
  // returned on Run. source: the Monte Carlo dialog's isotope source; for
  // source 0 the fragment and its reaction are shown.
  TCN_MC_file_Dlg(QWidget* parent, s_RayFileData& settings, int& position, int source, const Celement& fragment,
                  int reaction);

  const s_RayFileData& Settings() const { return copy_; }

 protected:
  void SetupWindow() override;
  // "Run": refuses counts out of range, else stores the settings and closes.
  void CmOk() override;

 private:
  void ShowFields();
  void UpdateVisibility();
  void ReadFieldSelections();
  void EvCount(int id, int& count, int limit);
  void EvUnit();
  void EvOutputMode(int mode);
  void CmFile();
  void ShowGateLines();

  s_RayFileData& settings_;
  s_RayFileData copy_;
  int& position_;
  int source_;
  std::string fragment_;
  std::vector<BLOCK*> blocks_;
};

}  // namespace zefa::ui
