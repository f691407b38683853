// TGraph's mouse: the rubber-band zoom inside one plot, the threshold buttons
// of the colour legends, the cursor read-out and double clicks on peaks and
// on the nuclei of identification and Monte Carlo plots.
#include "plot/window/graph_window.h"

#include <algorithm>

#include "engine/isomer_gamma_spectrum.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "plot/contour.h"
#include "plot/window/plot_window_dialogs.h"
#include "views/push_buttons.h"

namespace zefa {

namespace {

// Left and top edges inside, right and bottom outside.
bool Contains(const PlotRect& r, ui::Point p) {
  // A rectangle from 10 to 20 holds x = 10 to 19, so a point on a shared edge belongs to one
  // neighbour only, and an empty rectangle holds no point.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// States 0 and 2 block zooming and the right button; -1 and the other values don't.
bool RunGoing(int state) { return state == 0 || state == 2; }

// While the results hold isomers: the main window draws the isomeric gamma spectrum of the spot's nucleus.
void ShowIsomerSpectrumOf(const PlotPeak& spot) {
  if (gLastIsomerIndex < 0 || !spot.nucleus) return;
  // The command carries no nucleus, so the copy has to be in the global before it is sent.
  gGammaSpectrumNucleus = Celement(*spot.nucleus);
  ui::Send(ui::gMainWindowTarget, kCmIsomericGammaPlot);
}

}  // namespace

// The tests run in order of priority: an inactive window, contour points, a running Monte Carlo
// calculation, the threshold buttons, the click that follows activation, and last the zoom. Each
// stage that takes the click ends the method.
void TGraph::EvLButtonDown(unsigned flags, ui::Point point) {
  if (clickCountdown_ == 0 || gHiddenPlots) return;
  plotsOnly_ = false;
  if (contourEditing_ && PlotCount() > 0) {
    AddContourClickPoint(plots_[0]->GetContour(), point.x, point.y);
    Invalidate(false);
    return;
  }
  if (RunGoing(monteCarloState_)) return;
  zoomPlot_ = -1;
  bool thresholdChanged = false;
  for (auto& plot : plots_) {
    const int direction = Contains(plot->RaiseButtonDevice(), point)   ? 1
                           : Contains(plot->LowerButtonDevice(), point) ? -1
                                                                         : 0;
    if (direction == 0) continue;
    plot->ShiftThreshold(direction);
    thresholdChanged = true;
  }
  if (thresholdChanged) {
    hoverRepaint_ = false;
    Invalidate(true);
    return;
  }
  // Uses up a click made just after activation. EvActivate sets the count to 4 and each mouse move
  // lowers it to 1 at the least; a click at 2 or more only sets it to 1, and the next one can
  // start a zoom.
  if (clickCountdown_ >= 2) {
    clickCountdown_ = 1;
    return;
  }
  for (int i = 0; i < PlotCount(); ++i) {
    if (!Contains(plots_[i]->InnerDevice(), point)) continue;
    DragStart(flags, point);
    // The loop goes on after a hit, so if frames overlap the last matching plot gets the zoom.
    zoomPlot_ = i;
  }
}

void TGraph::EvMouseMove(unsigned flags, ui::Point point) {
  if (clickCountdown_ == 0 || gHiddenPlots) return;
  // Stops at 1, because 0 means that the window is inactive.
  if (clickCountdown_ > 1) --clickCountdown_;
  if (zoomPlot_ >= 0) {
    const PlotRect& inner = plots_[zoomPlot_]->InnerDevice();
    // Keeps the rubber band within the plot where it began, even when the mouse leaves it.
    const ui::Point clamped{std::min(std::max(point.x, inner.left), inner.right),
                            std::min(std::max(point.y, inner.top), inner.bottom)};
    DragMove(flags, clamped);
  }
  bool cursorLeft = false;  // a plot's readout is to be erased
  for (std::size_t i = 0; i < plots_.size(); ++i) {
    if (TMyGlyphButton* button = PlotButton(static_cast<int>(i)); button) button->clearFocus();
    TMyPlot& plot = *plots_[i];
    if (Contains(plot.InnerDevice(), point)) {
      plot.SetCursor(point.x, point.y);
    } else {
      // A cursor of (0, 0) stands for none. Any other value means that a read-out is still on the
      // screen.
      cursorLeft = cursorLeft || plot.CursorX() != 0 || plot.CursorY() != 0;
      plot.SetCursor(0, 0);
    }
  }
  if (hoverRepaint_) {
    // While no read-out has to go, repainting the plots without erasing is enough. Once the cursor
    // has left a plot, the window is erased and the header drawn again.
    plotsOnly_ = !cursorLeft;
    Invalidate(cursorLeft);
  }
}

void TGraph::RubberBandDone(ui::Rect rect, unsigned) {
  if (zoomPlot_ >= 0) plots_[zoomPlot_]->SetZoomRect({rect.left, rect.top, rect.right, rect.bottom});
  // Ends the zoom, so that later mouse moves no longer drag a band in this plot.
  zoomPlot_ = -1;
  hoverRepaint_ = false;
  plotsOnly_ = false;
  Invalidate(true);
}

void TGraph::EvRButtonDown(unsigned, ui::Point) {
  if (RunGoing(monteCarloState_) || gHiddenPlots) return;
  if (contourEditing_ && PlotCount() > 0) {
    contourEditing_ = false;
    // Closed before ComputeContour, which is to work on the finished outline.
    if (Contour* contour = plots_[0]->GetContour()) contour->Close();
    plots_[0]->ComputeContour();
    // A blank instead of null, because SetNote ignores null and would leave the old third note to
    // reappear once the contour hint is gone.
    SetNote(" ", 2);
    Invalidate(true);
    return;
  }
  CmRestoreView();
}

void TGraph::CmContour() {
  const auto& dialog = PlotDialogs().contour;
  if (PlotCount() == 0 || !dialog || !dialog(*this)) return;
  // Replaces the earlier contour by an empty one. From now on left clicks add points, until the
  // right button closes the contour.
  plots_[0]->SetContour(std::make_unique<Contour>());
  contourEditing_ = true;
  Invalidate(true);
}

// The point is not used: the plot's own selected peak decides. The pointer leads into Peaks() and
// holds only until that list changes.
PlotPeak* TGraph::SpotAt(TMyPlot& plot, ui::Point) {
  const int peak = plot.SelectedPeak();
  return peak >= 0 && peak < static_cast<int>(plot.Peaks().size()) ? &plot.Peaks()[peak] : nullptr;
}

void TGraph::EvLButtonDblClk(unsigned, ui::Point point) {
  const bool spots = mode_ == kPlotSpots || (mode_ >= kPlotMcFission && mode_ <= kPlotTrajectoryCounts);
  if (gHiddenPlots || (mode_ != kPlotPeaks && !spots)) return;
  // Takes the first plot under the cursor; a double click outside every plot does nothing.
  const auto hit = std::find_if(plots_.begin(), plots_.end(),
                                [point](const auto& p) { return Contains(p->InnerDevice(), point); });
  if (hit == plots_.end()) return;
  TMyPlot& plot = **hit;
  PlotPeak* spot = SpotAt(plot, point);
  if (!spot) return;
  if (spots) {
    ShowIsomerSpectrumOf(*spot);
  } else if (const auto& editPeak = PlotDialogs().editPeak; editPeak && editPeak(*this, *spot)) {
    // Makes CanClose ask whether the edited peaks are to be saved.
    plot.MarkPeaksModified();
    Invalidate(true);
  }
  hoverRepaint_ = true;
}

}  // namespace zefa
