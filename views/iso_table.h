#pragma once
// TIsoTable: the chart of nuclides, the main result view. One cell per
// nucleus, N growing to the right (column c holds N = c) and Z upward (row r,
// counted from the top, holds Z = 130 - r), scrolled by cells. It answers the
// commands 26201 (centre on gSelectedNucleus and repaint) and 211..219 (page
// scrolls), opens per-nucleus reports on a right or double click, and offers
// the modal pick of a nucleus (ChooseNucleus).

#include <QPointer>
#include <functional>

#include "foundation/charge_state_setting.h"
#include "platform/ui/window.h"

namespace zefa {

struct ChartCell;

// Rows and columns of the chart: Z 130 down to 1, N 0 up to 200.
inline constexpr int kChartColumns = 200;
inline constexpr int kChartRows = 130;

// Set by a right click on the chart; the calculation of all mechanisms clears
// it when the user cancels, and the report opens only while it stays set.
inline bool gChartReportPending = false;

class TIsoTable : public ui::Window {
  Q_OBJECT

 public:
  explicit TIsoTable(QWidget* parent);

  // Cell size from the shared bold 10-point font.
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  int VisibleColumns() const { return visibleColumns_; }
  int VisibleRows() const { return visibleRows_; }

  // The navigation map, whose clicks go through during a pick; null when there is none.
  void SetNavigationMap(QWidget* map) { navigationMap_ = map; }
  // Called after every paint to show the registry count and the rate sum.
  void SetShowCalcCount(std::function<void()> hook) { showCalcCount_ = std::move(hook); }

  // Visible columns and rows from the client size, the scroll ranges and
  // pages; then the setting fragment becomes the selection and is centred.
  void UpdateLayout();
  // 26201: centre on gSelectedNucleus, repaint with erasing.
  void CmRefresh();
  // 211..219: 211 centres on the selection; the others scroll a page, after
  // which the nucleus at the view centre becomes the selection.
  void CmScroll(int id);
  // The nucleus becomes gSelectedNucleus (charge states Z) and is centred.
  void CenterOn(const Celement& nucleus);
  void CenterOnSelected();
  // The nucleus of the cell under a client point, charge state Z (Z below 1
  // taken as 1); returns its nuclide state.
  int NucleusAt(ui::Point point, Creglage& nucleus) const;
  // The modal pick: 1 a nucleus was picked (now gSelectedNucleus), 0 cancelled
  // with the right button, -1 a window was destroyed or another window
  // scrolled, -2 the program quits.
  int ChooseNucleus();
  void ShowCalcCount();

  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;
  void EvSize(ui::Size client) override;
  void EvLButtonDblClk(unsigned flags, ui::Point point) override;
  void EvRButtonDown(unsigned flags, ui::Point point) override;

 private:
  // Draws the cell at its top-left corner (x, y).
  void DrawCell(ui::DC& dc, int x, int y, const ChartCell& cell) const;
  void ScrollToCentre(int Z, int N);

  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int labelHeight_ = 0;  // character height of the bold 10-point font
  int labelCharWidth_ = 0;  // its average character width
  int visibleColumns_ = 1;
  int visibleRows_ = 1;
  QPointer<QWidget> navigationMap_;
  std::function<void()> showCalcCount_;
};

}  // namespace zefa
