#pragma once
// The thickness-defect group of a dialog: radio buttons "%" (13634) and "micron"
// (13635) choose the entered form, edits 13637 (%) and 13636 (micron) hold both.
// The layer changes while the user types; a cell the user leaves shows what the
// layer stored (above 100 % the layer keeps 1 %, more microns than the thickness 0.1 %).

#include "foundation/matter_layer.h"

namespace zefa::ui {

class Dialog;

inline constexpr int kDefectGroup = 13633;
inline constexpr int kDefectPercentRadio = 13634;
inline constexpr int kDefectMicronRadio = 13635;
inline constexpr int kDefectMicronEdit = 13636;
inline constexpr int kDefectPercentEdit = 13637;

class ThicknessDefectGroup {
 public:
  // format: the printf format of the cells; limit: characters of a cell.
  ThicknessDefectGroup(Dialog& dialog, const char* format, int limit);

  // Shows the layer's defect (the group is idle without a layer).
  void SetLayer(Ctarget* layer);
  // Back to the defect the layer had when SetLayer was called.
  void Restore();

 private:
  void EvUnitChosen();
  void EvEdited(int unit);
  void Show(int unit);

  Dialog& dialog_;
  const char* format_;
  Ctarget* layer_ = nullptr;
  bool savedInMicrons_ = false;
  double savedValue_ = 0;
};

}  // namespace zefa::ui
