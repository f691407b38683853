#pragma once
// The small dialogs in front of plots (besides TOptimalPlotDlg and the
// elapsed-time window):
//   TAngStrPlotDlg          (11450) a nucleus and a material, edited in place,
//                           for the angular-straggling plot;
//   TURangePlotDlg          (18400) the same plus the thickness unit of the
//                           material, which OK makes 10.0 thick;
//   TDebugPlotDlg           (18760) abscissa and D4 class of the block-selection plot;
//   TInputNumberDlg         (1004) a matter block behind the stripper;
//   TInputAfterMaterialDlg  (1004) a matter block from the target on.

#include <vector>

#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kAngularStragglingPlotDialog = 11450;
inline constexpr int kRangePlotDialog = 18400;
inline constexpr int kDebugPlotDialog = 18760;
inline constexpr int kMaterialChoiceDialog = 1004;

// Remembered for the program run.
inline int gDebugPlotAbscissa = 0;  // 0 P .. 5 Y-angle, 6 "Fission" mode
inline int gDebugPlotD4Class = 0;   // 0 "Current", 1 "Previous"
inline int gDebugPlotGenerateWidths = 1;
inline int gRangeMaterialIndex = -1;  // -1: none chosen yet, the first block holding matter is offered

class TAngStrPlotDlg : public Dialog {
  Q_OBJECT

 public:
  TAngStrPlotDlg(QWidget* parent, Celement& nucleus, Compound& material,
                 int resourceId = kAngularStragglingPlotDialog);

 protected:
  void SetupWindow() override;
  void ShowTexts();

  Celement& nucleus_;
  Compound& material_;
};

class TURangePlotDlg : public TAngStrPlotDlg {
  Q_OBJECT

 public:
  TURangePlotDlg(QWidget* parent, Celement& nucleus, Compound& material, int resourceId = kRangePlotDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
};

class TDebugPlotDlg : public Dialog {
  Q_OBJECT

 public:
  TDebugPlotDlg(QWidget* parent, int& abscissa, int& d4Class, int resourceId = kDebugPlotDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  int& abscissa_;
  int& class_;
  bool fission_ = false;
};

class TInputNumberDlg : public Dialog {
  Q_OBJECT

 public:
  // On OK block is the chosen matter block, the target block for an empty list.
  TInputNumberDlg(QWidget* parent, BLOCK*& block, int resourceId = kMaterialChoiceDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  // The listed blocks in line order.
  virtual std::vector<BLOCK*> ListedBlocks() const;
  virtual int& RememberedIndex() { return gRangeMaterialIndex; }

 private:
  BLOCK*& block_;
};

class TInputAfterMaterialDlg : public TInputNumberDlg {
  Q_OBJECT

 public:
  TInputAfterMaterialDlg(QWidget* parent, BLOCK*& block, int resourceId = kMaterialChoiceDialog);

 protected:
  void SetupWindow() override;
  std::vector<BLOCK*> ListedBlocks() const override;
  int& RememberedIndex() override { return index_; }

 private:
  int index_ = 0;
};

}  // namespace zefa::ui
