/*
 * Picks one plot of a graph by button or combo box, and builds the axis-limit editor on top of
 * that choice. The base class numbers the buttons in SetupWindow and later reads the pressed
 * button's label back to find the plot, so labels and order must stay in step. The derived dialog
 * passes no result pointer and overrides the button handler to switch the plot shown instead of
 * closing.
 */
#include "plot/window/plot_choice_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/cell_numbers.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {

namespace {

constexpr int kMaxChoicePlots = 6;
constexpr int kPlotButtonBase = 18730;
constexpr int kChoicePlotCombo = 18715;
constexpr int kRowOrder[kMaxChoicePlots] = {1, 2, 3, 4, 5, 6};
// Four plots and more fill the 2 x 3 grid column by column.
constexpr int kColumnOrder[kMaxChoicePlots] = {1, 4, 2, 5, 3, 6};

constexpr int kXMinEdit = 18711;
constexpr int kXMaxEdit = 18712;
constexpr int kYMinEdit = 18713;
constexpr int kYMaxEdit = 18714;
constexpr int kAxisEdits[] = {kXMinEdit, kXMaxEdit, kYMinEdit, kYMaxEdit};
constexpr const char* kAxisEditNames[] = {"X min", "X max", "Y min", "Y max"};

}  // namespace

// --- TChoicePlotDlg ------------------------------------------------------------

TChoicePlotDlg::TChoicePlotDlg(QWidget* parent, TGraph& graph, int* result, int resourceId)
    : Dialog(parent, resourceId),
      graph_(graph),
      result_(result),
      order_(graph.PlotCount() >= 4 ? kColumnOrder : kRowOrder) {
  for (int k = 0; k < kMaxChoicePlots; ++k) {
    const int id = kPlotButtonBase + order_[k];
    OnCommand(id, [this, id] { CmPlotButton(id); });
  }
}

void TChoicePlotDlg::SetupWindow() {
  for (int k = 0; k < kMaxChoicePlots; ++k) {
    SetText(kPlotButtonBase + order_[k], Format("%1d", k + 1));
    ShowControl(kPlotButtonBase + order_[k], false);
  }
  std::vector<std::string> entries;
  for (int k = 0; k < std::min(graph_.PlotCount(), kMaxChoicePlots); ++k) {
    entries.push_back(Format("%1d", k + 1));
    // A hidden plot gets no button but keeps its combo box entry, so that an entry's index is also
    // the plot's index.
    if (graph_.Plot(k).Visible()) ShowControl(kPlotButtonBase + order_[k]);
  }
  FillList(kChoicePlotCombo, entries);
  SelectIndex(kChoicePlotCombo, 0);
  buttonPressed_ = false;
}

int TChoicePlotDlg::ButtonPlot(int id) const { return std::atoi(Text(id).substr(0, 14).c_str()); }

void TChoicePlotDlg::CmPlotButton(int id) {
  if (result_) *result_ = ButtonPlot(id) - 1;
  // Keeps CmOk from overwriting the result just stored with the combo box's selection.
  buttonPressed_ = true;
  CmOk();
}

void TChoicePlotDlg::CmOk() {
  if (!buttonPressed_ && result_) *result_ = SelectedIndex(kChoicePlotCombo);
  CloseWindow(kIdOk);
}

// --- TSetAxisDlg ---------------------------------------------------------------

TSetAxisDlg::TSetAxisDlg(QWidget* parent, TGraph& graph, int resourceId)
    : TChoicePlotDlg(parent, graph, nullptr, resourceId) {
  for (int k = 0; k < 4; ++k) {
    SetTextLimit(kAxisEdits[k], 15);
    SetNumberField(kAxisEdits[k], kAxisEditNames[k], kAnyNumber);
  }
  OnChange(kChoicePlotCombo, [this] { ShowPlotRanges(SelectedIndex(kChoicePlotCombo)); });
}

void TSetAxisDlg::SetupWindow() {
  TChoicePlotDlg::SetupWindow();
  ShowPlotRanges(0);
}

void TSetAxisDlg::ShowPlotRanges(int plot) {
  // An index outside the graph's plots leaves both the fields and shown_ as they were, so CmOk
  // still writes to the plot whose limits are displayed.
  if (plot < 0 || plot >= graph_.PlotCount()) return;
  shown_ = plot;
  const TMyPlot& p = graph_.Plot(plot);
  const PlotAxisScale& s = p.Scale();
  // A logarithmic axis shows the limits it was given, not the decades it was widened to.
  const ValueRange x = p.XLog() ? s.XLinear() : ValueRange{s.GetXLow(), s.GetXHigh()};
  const ValueRange y = p.YLog() ? s.YLinear() : ValueRange{s.GetYLow(), s.GetYHigh()};
  SetText(kXMinEdit, TidyNumber("%g", x.low));
  SetText(kXMaxEdit, TidyNumber("%g", x.high));
  SetText(kYMinEdit, TidyNumber("%g", y.low));
  SetText(kYMaxEdit, TidyNumber("%g", y.high));
}

void TSetAxisDlg::CmPlotButton(int id) {
  const int plot = ButtonPlot(id) - 1;
  {
    // Selecting the entry would otherwise run the combo box's change handler as well; the ranges
    // are filled once, below, after this scope ends.
    const auto quiet = SuspendNotifications();
    SelectIndex(kChoicePlotCombo, plot);
  }
  ShowPlotRanges(plot);
}

void TSetAxisDlg::CmOk() {
  const auto value = [this](int id) { return CellDouble(Text(id).substr(0, 14)); };
  const double xMin = value(kXMinEdit), xMax = value(kXMaxEdit);
  const double y1 = value(kYMinEdit), y2 = value(kYMaxEdit);
  TMyPlot& plot = graph_.Plot(shown_);
  // Both limits are tested before the plot is touched, so a refusal changes nothing. Limits 0 and
  // 100 are refused on a logarithmic axis and accepted on a linear one.
  const bool xRefused = plot.XLog() && (xMin <= 0 || xMax <= 0);
  const bool yRefused = plot.YLog() && (y1 <= 0 || y2 <= 0);
  if (xRefused || yRefused) {
    User().MessageBox("Values on a logarithmic axis must be above 0.", "Check cells!", mb::kOk | mb::kIconError);
    return;
  }
  plot.ResetZoom();
  // The present frame is handed back, so only the limits change and not the plot's place. The x
  // limits go in as typed; only y is sorted.
  const PlotRect& f = plot.Frame();
  plot.SetLayout(f.left, f.top, f.right, f.bottom, 2, xMin, xMax, std::min(y1, y2), std::max(y1, y2), plot.YLog(),
                 false, plot.XLog());
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
