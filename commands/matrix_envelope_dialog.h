#pragma once
// TMatrixEnvelopeDlg (11307): the options of the first-order matrix-element
// plot: components, the "L" row, global or local matrices, the dimension, the
// elements shown and the quadrupole plot. "Plot" (and Enter) stores them and
// closes with OK, writing the program settings at once with "Make it default";
// "Quit" stores nothing. A button sends the main window the command that copies
// the current quadrupole fields to the scratch store.

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kMatrixEnvelopeDialog = 11307;
inline constexpr int kCmCopyQuadFieldsToScratch = 29026;

enum MatrixEnvelopeControl : int {
  kEnvelopeComponentsFirst = 15501,  // 15501..15503
  kEnvelopeLRowBox = 15504,
  kEnvelopeMatricesFirst = 15509,    // 15509..15511
  kEnvelopeDimensionFirst = 15516,   // 15516..15517
  kEnvelopeElementsFirst = 15526,    // 15526..15528
  kEnvelopeQuadPlotBox = 15529,
  kEnvelopeMakeDefault = 10519,
  kEnvelopePlotButton = 15520,
  kEnvelopeScratchButton = 15521,
};

class TMatrixEnvelopeDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TMatrixEnvelopeDlg(QWidget* parent, int resourceId = kMatrixEnvelopeDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
};

}  // namespace zefa::ui
