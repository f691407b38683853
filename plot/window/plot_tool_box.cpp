/*
 * Builds a plot window's button column from one constant table. Each row carries a predicate on
 * the plot mode; ToolButtonsOfMode keeps the rows whose predicate holds, and the TGraphTool
 * constructor turns them into widgets in the same order. A press runs through ForwardCommand to
 * the owner, so no command is carried out here. The buttons are held twice, in order_ by position
 * and in buttons_ by id, and both must change together.
 */
#include "plot/window/plot_tool_box.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/resource_images.h"

namespace zefa {

namespace {

// Both ends belong to the range.
bool Between(int m, int low, int high) { return m >= low && m <= high; }
bool McMode(int m) { return Between(m, 26, 30); }
// The exact complement of TwoDimensional: modes 4 and 6 count as two-dimensional although they lie
// below 10. A change to one of the two needs the same change in the other, or a mode would fall
// into both groups or neither.
bool CurveMode(int m) { return m < 10 && m != 4 && m != 6; }
bool TwoDimensional(int m) { return m > 9 || m == 4 || m == 6; }

// One table row. The predicate is a plain function pointer, which a lambda without captures
// converts to, so the table can be constexpr. The row order is the order on screen. The two
// kCmIdentification rows exclude each other: the first rejects modes 26 to 30, the second takes
// just 28, where the button therefore comes last, after the help button.
struct ToolButtonRow {
  int id;
  const char* hint;
  bool (*created)(int mode, bool isomers);
  bool enabled;
};

// The buttons in creation order with the modes that get them.
constexpr ToolButtonRow kToolButtons[] = {
    {kCmPrintWholePage, "Print whole page, portrait", [](int, bool) { return true; }, true},
    {kCmPrintHalfPage, "Print half page, landscape", [](int, bool) { return true; }, true},
    {kCmInvertX, "Invert X-axis", [](int m, bool) { return m != 25 && m != 29 && m != 30 && m != 35; }, true},
    {kCmAxisScales, "Change axis scales", [](int, bool) { return true; }, true},
    {kCmColours, "Make different colors", [](int m, bool) { return m != 35; }, true},
    {kCmLogScale, "Log/Lin scale", [](int m, bool) { return (m < 10 && m != 6) || m == 25 || m == 29; }, true},
    {kCmDrawingMethod, "choose a method to draw the plot: simple, interpolation(2or 3 points), cubic spline",
     [](int m, bool) { return CurveMode(m); }, true},
    {kCmLegend, "Make a legend", [](int m, bool) { return CurveMode(m); }, true},
    {kCmSaveText, "Save X-axis and plots to TXT-file",
     [](int m, bool) { return CurveMode(m) || m == 25 || m == 30 || m == 35; }, true},
    {kCmOptimumToConfig, "Put Optimal parameters to config", [](int m, bool) { return m == 2; }, true},
    {kCmContributionFile, "Read file 'contribution.txt' from disk", [](int m, bool) { return m == 3; }, true},
    {kCmStatistics, "Get distribution statistics: mean, deviation, maximum, area",
     [](int m, bool) { return m == 1 || m == 8; }, true},
    {kCmFillCircles, "Fill Circles",
     [](int m, bool) { return TwoDimensional(m) && m != 4 && m != 21 && !Between(m, 25, 30) && m != 35; }, true},
    {kCmIdentification, "Identification", [](int m, bool) { return (m > 9 || m == 6) && !McMode(m); }, true},
    {kCmSwapAxes, "Interchange X-axis and Y-axis",
     [](int m, bool) { return TwoDimensional(m) && m != 4 && m != 6 && m != 29 && m != 30; }, true},
    {kCmContour, "", [](int m, bool) { return m == 4 || m == 20 || m == 25 || McMode(m); }, true},
    {kCmProjection, "", [](int m, bool) { return m == 4 || m == 20 || m == 25 || McMode(m); }, true},
    {kCmSaveSpectrum, "", [](int m, bool) { return m == 20 || McMode(m); }, false},
    {kCmMcStatistics, "", [](int m, bool) { return Between(m, 28, 30); }, true},
    {kCmCalibrations, "Calibrations",
     [](int m, bool) { return TwoDimensional(m) && m != 4 && m != 6 && !Between(m, 25, 30) && m != 35; }, true},
    {kCmGammaValue, "", [](int m, bool isomers) { return m == 20 && isomers; }, true},
    {kCmSigmas, "Choose an ellipse width as number of sigmas",
     [](int m, bool) { return TwoDimensional(m) && m != 4 && !Between(m, 25, 30) && m != 35; }, true},
    {kCmSizeRectangles, "Make Different Size Rectangles plot", [](int m, bool) { return m == 25 || m == 35; }, true},
    {kCmChartBackground, "", [](int m, bool) { return m == 25 || m == 35; }, false},
    {kCmZScale, "Edit Z-scale",
     [](int m, bool) { return (m > 19 || m == 4 || m == 6) && m != 26 && m != 27 && m != 28 && m != 30 && m != 35; },
     true},
    {kCmSavePeaks, "Save peak charateristic changes to file", [](int m, bool) { return m == 6; }, true},
    {kCmRestoreView, "Restore original view", [](int, bool) { return true; }, true},
    {kCmLargerText, "", [](int, bool) { return true; }, true},
    {kCmSmallerText, "", [](int, bool) { return true; }, true},
    {kCmPlotHelp, "Help for Plot-Window", [](int, bool) { return true; }, true},
    {kCmIdentification, "Identification", [](int m, bool) { return m == 28; }, true},
};

// The spectrum export shows the text export's picture.
int GlyphOf(int id) { return id == kCmSaveSpectrum ? kCmSaveText : id; }

}  // namespace

// Filters the table without creating widgets, so the choice of buttons can be examined on its own.
// Mode 2, for example, gets the ten rows from kCmPrintWholePage to kCmOptimumToConfig that accept
// it, then restore, larger text, smaller text and help: fourteen buttons.
std::vector<ToolButtonSpec> ToolButtonsOfMode(int mode, bool isomers) {
  std::vector<ToolButtonSpec> buttons;
  for (const ToolButtonRow& row : kToolButtons) {
    if (!row.created(mode, isomers)) continue;
    // The spectrum export exists in modes 20 and 26 to 30 but starts enabled in mode 20 alone;
    // elsewhere it stays grey until EnableButton is called. The chart background button, disabled
    // in its row, has no such exception.
    const bool enabled = row.enabled || (row.id == kCmSaveSpectrum && mode == 20);
    buttons.push_back({row.id, row.hint, enabled});
  }
  return buttons;
}

TGraphTool::TGraphTool(ui::Window& owner, int mode, bool isomers)
    : QWidget(&owner), owner_(owner), mode_(mode) {
  // A child widget lets its parent show through unless it fills its own background.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);
  for (const ToolButtonSpec& spec : ToolButtonsOfMode(mode, isomers)) {
    auto* button = new QToolButton(this);
    // ButtonIds reads the id back from this property.
    button->setProperty("id", spec.id);
    button->setIcon(ui::ResourcePixmap(GlyphOf(spec.id), QSize(48, 48)));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(QString::fromUtf8(spec.hint));
    button->setEnabled(spec.enabled);
    // The lambda needs its own copy of the id, since spec refers into a temporary vector that is
    // gone once the loop ends.
    const int id = spec.id;
    connect(button, &QToolButton::clicked, this, [this, id] { ForwardCommand(id); });
    column->addWidget(button);
    order_.push_back(button);
    // For a repeated id the later button would replace the earlier one here, while order_ would
    // keep both.
    buttons_[spec.id] = button;
  }
  // The stretch takes up the spare height, so the buttons stay packed at the top.
  column->addStretch(1);
}

std::vector<int> TGraphTool::ButtonIds() const {
  std::vector<int> ids;
  for (const QToolButton* button : order_) ids.push_back(button->property("id").toInt());
  return ids;
}

bool TGraphTool::IsEnabled(int id) const {
  const auto it = buttons_.find(id);
  return it != buttons_.end() && it->second->isEnabled();
}

void TGraphTool::EnableButton(int id, bool enable) {
  if (const auto it = buttons_.find(id); it != buttons_.end()) it->second->setEnabled(enable);
}

// Takes the button out of both containers before deleting it, so neither is left with a dangling
// pointer. Deleting the widget also takes it out of its parent and the layout. A second call finds
// nothing and returns.
void TGraphTool::RemoveIdentButton() {
  const auto it = buttons_.find(kCmIdentification);
  if (it == buttons_.end()) return;
  QToolButton* button = it->second;
  std::erase(order_, button);
  buttons_.erase(it);
  delete button;
}

// The owner is activated first, so the request to bring its window forward precedes whatever the
// command does.
void TGraphTool::ForwardCommand(int id) {
  owner_.activateWindow();
  ui::Send(&owner_, id);
}

}  // namespace zefa
