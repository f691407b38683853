#pragma once
// TCustomShapeDlg: the custom shape of a wedge: a thickness profile across the
// dispersive coordinate found point by point with the full transmission so that
// the setting fragment arrives achromatic or monochromatic at the last block
// for calculation, or given by a polynomial of order 1 to 4 (a0 the wedge
// thickness in mm). The calculated shape becomes the current one on "Make it
// as Current", kept in the document or in an attached shape file (folder
// gDegraderFolder, name gCustomShapeFile); a polynomial can be fitted to it.
// OK writes the current shape, its storage and the polynomial to the block.

#include <array>
#include <optional>

#include "editors/nucleus_target/curved_profile_dialog.h"
#include "engine/custom_shape_search.h"

namespace zefa::ui {

inline constexpr int kCustomShapeDialogId = 16396;

enum CustomShapeControl : int {
  kShapeThicknessText = 16323,
  kPolynomialOrderCombo = 13371,
  kShapeCoefficientEdit = 13310,   // + k for a_k
  kShapeCoefficientLabel = 13300,  // + k
  kShapeCoefficientUnit = 13320,   // + k
  kFitLeftEdit = 13372,
  kFitRightEdit = 13373,
  kFitPolynomialButton = 13370,
};

// Shape modes (the fourth entry only while a current shape exists).
enum CustomShapeMode : int {
  kShapeAchromatic = kFirstProfileMode,
  kShapeMonochromatic = 1,
  kShapePolynomial = 2,
  kShapeCurrent = kCurrentProfileMode
};

class TCustomShapeDlg : public TProfileStorageDlg {
  Q_OBJECT

 public:
  TCustomShapeDlg(QWidget* parent, BLOCK_Wedge_Dlg& record);

  const CustomShape& Current() const { return current_; }
  const CustomShape& Calculated() const { return calculated_; }
  const std::optional<CustomShapeCurves>& Results() const { return results_; }
  int Mode() const { return mode_; }
  int Order() const { return order_; }
  const std::array<double, 5>& Coefficients() const { return coefficients_; }
  double CurrentAngle() const { return currentAngle_; }
  // 1, or -1 no wedge thickness, -2 no shape, -8/-7 no or a shielded last
  // block, -3/-4 no entry or no setting block, 0 ended by Escape.
  int RecalculateShape();

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void UpdateControls() override;
  void CurrentCleared() override;

 private:
  void EvOrderChanged();
  void CmCalculate() override;
  void CalculatePolynomialShape();
  // Five plots against x: positions and energies at the last block, thickness,
  // slope angle and height of the shape.
  void CmPlot() override;
  void CmFitPolynomial();
  void CmMakeCurrent() override;
  void TakeParameters() override;
  void SetHeaderLines();
  // The calculated shape on gWedgePointCount intervals over [-X0, L - X0].
  void PrepareGrid();
  void ReadCoefficients();
  void ShowCoefficients();
  // After a calculation: results current, the angle at x = 0 taken.
  void TakeResults(bool withResults);

  CustomShape current_;
  CustomShape calculated_;
  std::optional<CustomShapeCurves> results_;
  double e0_ = 0;
  double height_ = 0;
  double thickness_ = 0;  // micron along the path
  std::array<double, 5> coefficients_{};
  int order_ = 2;
  double fitLeft_ = 0;
  double fitRight_ = 0;
  double currentAngle_ = -777;
  bool transport_ = true;  // energy and position calculations done
};

}  // namespace zefa::ui
