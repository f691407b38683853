#pragma once
// TSpectrometerDlg: the editor of the block line ("Spectrometer design",
// resource 29548). It lists every block from the target on and inserts blocks
// of every kind before or after the selected one, deletes, moves, enables,
// names and sizes them, sets their charge state and opens their dialogs. It
// works on the live line and undoes nothing; closing after a change tells the
// main window (26277). Neither the target nor the stripper can be deleted or
// moved, nor can a block go before them.

#include <array>

#include "platform/ui/dialog.h"

class QTreeWidget;

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kSpectrometerDesignDialog = 29548;
inline constexpr int kBlockArrayDialog = 29551;

// The insert buttons: 120 + block kind.
inline constexpr int kKindButtonFirst = 120;

enum SpectrometerDialogControl : int {
  kBlockList = 150,
  kInsertBefore = 102,
  kInsertAfter = 103,
  kMoveUpButton = 140,
  kMoveDownButton = 141,
  kEditBlockButton = 142,
  kDeleteBlockButton = 143,
  kArrayOperationsButton = 160,
  kEnableBox = 112,
  kBlockTypeText = 105,
  kAutomaticNameBox = 154,
  kBlockNameCell = 106,
  kChargeChangeLabel = 114,
  kBlockChargeCell = 113,
  kBlockLengthCell = 107,
  kLengthAfterText = 110,
  kSequenceText = 330,
  kBlockCountText = 331,
  kTotalLengthText = 108,
  kCmReadSelection = 111,
};

// 1 while the spectrometer design dialog (or the fast optics table) is open:
// the setup panel then does not pass its 26277 on.
inline bool gBlockListEditorOpen = false;
// The block panels reset their scroll position at their next layout.
inline bool gBlockPanelsRescroll = false;

class TSpectrometerDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TSpectrometerDlg(QWidget* parent, int resourceId = kSpectrometerDesignDialog);
  ~TSpectrometerDlg() override;

  // Widths of the five columns in a list of the given client width.
  static std::array<int, 5> ColumnWidths(int clientWidth);
  int SelectedRow() const { return selectedRow_; }
  bool Changed() const { return changed_; }

 protected:
  void SetupWindow() override;
  void CmHelp() override;
  void done(int result) override;
  // The columns share the list's client width once the dialog has its size.
  void showEvent(QShowEvent* event) override;

 private:
  void FillList();
  void UpdateRowTexts();
  void ReadSelection();
  void SelectRow(int row);
  void ShowSelected();
  void ApplyNameRule();
  BLOCK* SelectedBlock() const;
  void Insert(int kind);
  void Delete();
  void Move(bool up);
  void Edit();
  void ArrayOperations();
  void NameEdited();
  void LengthEdited();
  void ChargeEdited();
  void EnableClicked();
  void AutomaticNameClicked();
  void Refuse();
  void MarkChanged();

  QTreeWidget* list_ = nullptr;
  int selectedRow_ = 0;
  bool changed_ = false;
  bool insertAfter_ = false;
};

}  // namespace zefa::ui
