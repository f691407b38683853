/*
 * Builds a plot window, lays it out, paints it and decides when it may close. CreatePlots fills
 * plots_, EvSize derives the font heights from the window, and Paint draws in a page of 1000 by
 * 1000 units whose y axis points up: the header on top, the plots in the middle, the date lines
 * below. plotsOnly_ and hoverRepaint_ link painting to the mouse: the first leaves out the header
 * for one paint, the second lets mouse moves ask for such paints. With gHiddenPlots set there is
 * neither tool box nor gauge, and sizing and painting return at once.
 */
#include "plot/window/graph_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QProgressBar>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "platform/ui/command_ids.h"
#include "foundation/compound.h"
#include "platform/ui/markup_text.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "platform/system/user_channel.h"
#include "platform/ui/calculation_input_filter.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/window_placement.h"
#include "plot/painting/painter_support.h"
#include "plot/window/plot_tool_box.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/push_buttons.h"
#include "views/screen_size.h"
#include "views/window_printout.h"

namespace zefa {

namespace {

constexpr int kGaugeId = 7040;
constexpr int kPageMargin = 25;  // pixels left of the plots' page, for the y labels
constexpr ui::Colour kYieldGreen = ui::Rgb(32, 136, 32);
constexpr ui::Colour kGrey = ui::Rgb(128, 128, 128);
constexpr const char* kContourEditingHint =
    "Left mouse button - add new point;  Right mouse button - close contour";
constexpr const char* kPseudoMonteCarloNote = "It's PSEUDO Monte Carlo!";
constexpr int kPseudoMonteCarloLeft = 30;

// The range test depends on the order of the mode values between kPlotMcFission and
// kPlotTrajectoryCounts, so a mode inserted between them counts as a Monte Carlo window.
bool McWindowMode(int mode) { return mode == kPlotSpots || (mode >= kPlotMcFission && mode <= kPlotTrajectoryCounts); }

// For the window caption only; PaintHeader draws the title with its dollar signs.
std::string WithoutDollars(std::string text) {
  std::erase(text, '$');
  return text;
}

// The main window's caption, for the date line.
std::string MainWindowCaption() {
  // Empty if the main target is null or no widget, and DateLineRows then reserves a single row.
  const auto* main = dynamic_cast<const QWidget*>(ui::gMainWindowTarget);
  return main ? main->windowTitle().toStdString() : std::string();
}

// Draws a header line centred at x = 550, or moved or shrunk so that it lies
// within left .. right.
void DrawHeaderLine(ui::DC& dc, int y, std::string_view text, ui::FontSpec font, int left, int right) {
  constexpr int kCentre = 550;
  font = FontFittingWidth(dc, text, font, right - left);
  const int width = MarkupTextWidth(dc, text, font);
  // The width test also keeps the lower bound of std::clamp from exceeding the upper one. Between
  // 200 and 990, a text 700 wide stays at 550, one 780 wide moves to 590, and one that fills the
  // room is centred at 595.
  const int x = width >= right - left ? (left + right) / 2 : std::clamp(kCentre, left + width / 2, right - width / 2);
  DrawMarkupText(dc, x, y, text, font, ui::TextAlign::kCenter, MarkupClip::kNone, nullptr);
}

}  // namespace

// The larger of the two quotients counts, up to maxSize. On screen 1000 by 600 gives max(50, 40) =
// 50 and a gap of min(3, 2) = 2; a height under 250 gives a gap of 1. Printing divides by more and
// so gets smaller text.
GraphTextMetrics ComputeGraphTextMetrics(int width, int height, bool printing, int maxSize) {
  const int a = width / (printing ? 25 : 20);
  const int b = height / (printing ? 20 : 15);
  return {std::min(std::max(a, b), maxSize), std::min(height / 250 + 1, 2)};
}

// Multiplies before dividing, to lose little in the integer division. Text size 40 gives 20, 50
// and 30 for small, title and note, or 15, 40 and 25 in the small layout.
void SetGraphFontHeights(GraphFonts& fonts, int textSize, bool small) {
  fonts.small.height = (small ? 3 : 4) * textSize / 8;
  fonts.title.height = (small ? 8 : 10) * textSize / 8;
  fonts.note.height = (small ? 5 : 6) * textSize / 8;
}

TGraph::TGraph(QWidget* owner, int mode, int variant, int sizeMode)
    : TRubber(owner), mode_(mode), variant_(variant), textSize_(gPlotTextMaxSize) {
  setWindowFlag(Qt::Window);
  // Qt deletes the window once a close is accepted, so it has to be created with new and no
  // pointer to it may be used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Plot");
  SetBkgndColour(ui::Rgb(255, 255, 255));
  const ui::Size screen = ScreenSize();
  const int x = sizeMode == 1 ? 0 : screen.cx / 8;
  // Works in whole eighths of the screen: at a width of 1366 an eighth is 170, so the window gets
  // 1360 at x = 0 or 1020 at x = 170.
  const int width = sizeMode == 1 ? 8 * (screen.cx / 8) : 6 * (screen.cx / 8);
  const int height = 6 * (screen.cy / 8);
  setGeometry(x, screen.cy / 8, width, height);
  // A hidden plot window stays minimized and gets no gauge or tool box, which is why other methods
  // test both pointers.
  if (gHiddenPlots) {
    setWindowState(Qt::WindowMinimized);
  } else {
    gauge_ = new QProgressBar(this);
    gauge_->setProperty("id", kGaugeId);
    gauge_->setRange(0, 100);
    gauge_->setFormat("%p%");
    gauge_->setValue(0);
    gauge_->hide();
    toolBox_ = new TGraphTool(*this, mode, false);
    ui::KeepUsableDuringCalculations(*this);  // Escape stops a batch or scan run
  }
  // The bindings come first, since the next call disables each tool button whose command is not
  // bound.
  BindCommands();
  // Until a Monte Carlo run starts, contour and projection have no response either.
  DisableMissingDialogButtons();
}

TGraph::~TGraph() = default;

// --- Building ---------------------------------------------------------------------

void TGraph::SetTitle(const char* title) {
  // Null keeps the present title.
  if (!title) return;
  title_ = title;
  setWindowTitle(QString::fromStdString(WithoutDollars(title_)));
}

void TGraph::StartProgress() {
  if (!gauge_) return;
  // Also makes PaintHeader write the waiting text, for which the header has to be painted again.
  busy_ = true;
  gauge_->setValue(0);
  gauge_->show();
  hoverRepaint_ = false;
  Invalidate();
}

void TGraph::SetProgress(int percent) {
  // Progress reported before StartProgress or after StopProgress is ignored.
  if (busy_ && gauge_) gauge_->setValue(std::clamp(percent, 0, 100));
}

void TGraph::StopProgress() {
  if (!gauge_) return;
  busy_ = false;
  gauge_->hide();
  hoverRepaint_ = false;
  Invalidate();
}

int TGraph::ProgressValue() const { return gauge_ ? gauge_->value() : 0; }

// Replaces all plots, so pointers and indices taken from the old ones no longer hold. The label
// modes are settled before the loop because the plots depend on them.
int TGraph::CreatePlots(int count, bool chargeLabels) {
  plots_.clear();
  // The index could otherwise point to a plot that is gone, and the next mouse move would use it.
  zoomPlot_ = -1;
  showChargeLabels_ = chargeLabels;
  const ProgramOptions& options = *gOptions;
  const bool separated = chargeLabels && variant_ == 2;
  // A sum of charge states, 2, becomes 1, all separate, when the charge labels are shown in
  // variant 2. Other settings pass unchanged.
  chargeLabelMode_ = options.PlotChargeStates == 2 && separated ? 1 : options.PlotChargeStates;
  // Comes after the line above so that it wins: with charge state mode 0 the label always reads
  // "without charge states".
  if (options.ChargeStateMode == 0) chargeLabelMode_ = 3;
  reactionLabelMode_ = options.PlotReaction == 2 && separated ? 1 : options.PlotReaction;
  for (int i = 0; i < count; ++i) {
    auto plot = std::make_unique<TMyPlot>();
    plot->SetLineThickness(gPlotLineThickness);
    // True when charge labels are wanted, except in variant 2 with a label mode other than 0.
    plot->SetDefaultChargeStatesOnly(chargeLabels && !(variant_ == 2 && chargeLabelMode_ != 0));
    // The charts have threshold buttons in every plot, the other modes in the first one only.
    if (!gHiddenPlots && (i == 0 || mode_ == kPlotChart)) plot->SetThresholdBitmaps(kThresholdUpImage, kThresholdDownImage);
    // A single plot needs no button to stand alone, and plots beyond the reserved range of command
    // ids get none, so PlotButton can be null.
    if (count > 1 && !gHiddenPlots && i <= kCmPlotAloneLast - kCmPlotAlone) {
      plot->CreatePlotButton(*this, kCmPlotAlone + i);
      plot->PlotButton()->setToolTip("Show this plot alone");
      plot->HidePlotButton();  // shown at the end of the first paint
    }
    plots_.push_back(std::move(plot));
  }
  // Has to follow the loop, as it counts the plots.
  EnableExportButtons();
  return count;
}

// There are three notes, 0 to 2. Null and other indices are ignored, and the caller has to ask for
// the repaint.
void TGraph::SetNote(const char* text, int index) {
  if (index < 0 || index > 2 || !text) return;
  notes_[index] = text;
}

// The pointer leads into the stored note and holds only until that note is set again.
const char* TGraph::GetNote(int index) const {
  if (index < 0 || index > 2 || !notes_[index]) return nullptr;
  return notes_[index]->c_str();
}

// Null removes the yield note from the header; a name is stored in quotation marks.
void TGraph::SetYieldBlock(const char* blockName) {
  if (!blockName) {
    yieldBlock_.reset();
    return;
  }
  yieldBlock_ = "\"" + std::string(blockName) + "\"";
}

void TGraph::SetOptimumMaterials(const Compound& target, const Compound& stripper) {
  // In other modes the materials stay unset, and CmOptimumToConfig then returns without touching
  // the setup.
  if (mode_ != kPlotPointCurves) return;
  optimumMaterial1_ = std::make_unique<Compound>(target);
  optimumMaterial2_ = std::make_unique<Compound>(stripper);
}

// Needed after the constructor has disabled the button, if the background dialog has become
// available since.
void TGraph::EnableBackgroundTool() {
  if (toolBox_ && (mode_ == kPlotChart || mode_ == kPlotClassChart))
    toolBox_->EnableButton(kCmChartBackground, CommandAvailable(kCmChartBackground));
}

TMyGlyphButton* TGraph::PlotButton(int i) const {
  return i >= 0 && i < PlotCount() ? plots_[i]->PlotButton() : nullptr;
}

int TGraph::PageLeft() const {
  return (toolBox_ ? toolBox_->width() : 0) + kPageMargin;
}

// --- Size and paint ---------------------------------------------------------------

void TGraph::EvSize(ui::Size client) {
  // A window for hidden plots has no layout to keep up to date.
  if (gHiddenPlots) return;
  // ChangeTextSize passes a zero width to apply a new text size without a resize.
  if (client.cx > 0) {
    clientWidth_ = client.cx;
    clientHeight_ = client.cy;
    const GraphTextMetrics metrics = ComputeGraphTextMetrics(client.cx, client.cy, gWindowPrinting, gPlotTextMaxSize);
    textSize_ = metrics.textSize;
    lineGap_ = metrics.lineGap;
    if (toolBox_) toolBox_->setGeometry(0, 0, toolBox_->sizeHint().width(), client.cy);
    if (gauge_) gauge_->setGeometry(client.cx / 4, client.cy * 3 / 4, client.cx / 2, 30);
  } else {
    textSize_ = gPlotTextMaxSize;
  }
  // Three or more visible plots use the smaller proportions. Paint applies the same limit when it
  // draws the plots.
  SetGraphFontHeights(fonts_, textSize_, ShownPlots() >= 3);
  // The old positions no longer fit; Paint places the buttons again after drawing.
  for (auto& plot : plots_) plot->HidePlotButton();
  plotsOnly_ = false;
  hoverRepaint_ = false;
  Invalidate(true);
}

int TGraph::ShownPlots() const {
  return static_cast<int>(std::count_if(plots_.begin(), plots_.end(), [](const auto& p) { return p->Visible(); }));
}

int TGraph::HeaderHeight() const {
  // Matches the steps of PaintHeader. With a gap of 2, a title of 50 and notes of 30 it is 8 + 50
  // + 90 = 148 units.
  return 4 * lineGap_ + fonts_.title.height + 3 * fonts_.note.height;
}

int TGraph::DateLineRows() const { return MainWindowCaption().empty() ? 1 : 2; }

// Two rows of height 20 and a gap of 2 take 44 units at the bottom of the page.
int TGraph::DateLinesHeight() const { return DateLineRows() * fonts_.small.height + 2 * lineGap_; }

void TGraph::Paint(ui::DC& dc, bool, const ui::Rect& given) {
  if (gHiddenPlots) return;
  // A printout paints into the page area it is given, a screen paint always into the whole client
  // area.
  const ui::Rect rect = gWindowPrinting ? given : ClientRect();
  // The first paint after a change of activation draws everything, even if a mouse move asked for
  // the plots alone.
  if (!paintedSinceActivation_) plotsOnly_ = false;

  dc.SetBkMode(ui::BackgroundMode::kTransparent);
  dc.SetMapMode(ui::MapMode::kAnisotropic);
  const int left = gWindowPrinting ? 0 : PageLeft();
  clientWidth_ = rect.Width() - left;
  clientHeight_ = rect.Height();
  dc.SetWindowOrg({0, 0});
  dc.SetWindowExt({1000, 1000});
  // The negative height turns the y axis upwards, with the origin at the lower left of the page.
  // The lower limit of 1 keeps the extents from being 0 in a collapsed window.
  dc.SetViewportExt({std::max(clientWidth_, 1), -std::max(clientHeight_, 1)});
  dc.SetViewportOrg({rect.left + left, rect.top + clientHeight_});

  if (!plotsOnly_) PaintHeader(dc);
  MapPlotArea(dc);
  const bool small = ShownPlots() >= 3;
  // Has to come before the plots are painted, since it decides whether each legend lies inside the
  // frame.
  PlaceColourLegends();
  for (auto& plot : plots_) plot->Paint(dc, textSize_, lineGap_, plotsOnly_, small);
  // The buttons are child widgets of the window and have no place on a printed page.
  if (!gWindowPrinting) PlacePlotButtons();
  // Undoes MapPlotArea, so that whatever is drawn next uses the page's own units.
  dc.SetWindowOrg({0, 0});
  dc.SetWindowExt({1000, 1000});
  // The request holds for one paint. From here on mouse moves may ask for the next one.
  plotsOnly_ = false;
  hoverRepaint_ = true;
  paintedSinceActivation_ = true;
}

void TGraph::PaintContourOverlays(ui::DC& dc) {
  PaintOverPlots(dc, [&dc](TMyPlot& plot) { plot.PaintContourOverlay(dc); });
}

// Sets only the window origin and extent, so the dc must already have the map mode and viewport
// that Paint gives it.
void TGraph::PaintOverPlots(ui::DC& dc, const std::function<void(TMyPlot&)>& paint) {
  MapPlotArea(dc);
  for (auto& plot : plots_) paint(*plot);
  dc.SetWindowOrg({0, 0});
  dc.SetWindowExt({1000, 1000});
}

// Stretches the units so that 0 to 1000 fill the room between the date lines and the header. With
// a header of 148 and a bottom of 44 the span is 808, the extent 1237 and the origin -54: plot
// unit 0 then lies at about 44 and unit 1000 at about 852 of the page.
void TGraph::MapPlotArea(ui::DC& dc) const {
  const int bottom = DateLinesHeight();
  const int span = std::max(1000 - HeaderHeight() - bottom, 1);
  dc.SetWindowExt({1000, 1000000 / span});
  dc.SetWindowOrg({0, -bottom * 1000 / span});
}

void TGraph::PlaceColourLegends() {
  for (auto& plot : plots_) {
    if (!plot->Visible() || !plot->UsesRoomBesideFrame()) continue;
    const PlotRect& f = plot->Frame();
    const int legendRight = f.right + f.Width() * kColourLegendRoom / kPlotSpace;
    const bool covered = std::any_of(plots_.begin(), plots_.end(), [&](const auto& other) {
      const PlotRect& o = other->Frame();
      // Another visible frame is in the way if it reaches into the strip right of this frame and
      // overlaps it in height. As y points up, top is the larger value.
      return other != plot && other->Visible() && o.left < legendRight && o.right > f.right && o.bottom < f.top &&
             o.top > f.bottom;
    });
    // The legend also moves inside when it would pass the right edge of the page at 1000.
    plot->SetLegendInsideFrame(covered || legendRight > 1000);
  }
}

void TGraph::PlacePlotButtons() {
  for (auto& plot : plots_) {
    if (plot->Visible()) {
      plot->PlacePlotButton();
    } else {
      plot->HidePlotButton();
    }
  }
}

void TGraph::PaintHeader(ui::DC& dc) {
  const int g = lineGap_;
  const ui::Colour oldColour = dc.SetTextColour(kLightMagenta);
  // The centred lines keep clear of the yield note at the left and the
  // charge label at the right.
  const bool yieldNote = yieldBlock_ && !(mode_ == kPlotSpots && monteCarloState_ < 0);
  const std::string yieldLines[] = {"Yield values", "correspond to", yieldBlock_.value_or(""), "block!"};
  int left = g;
  if (yieldNote) {
    // The widest yield line sets the left limit; 7 is the x where these lines start, and two gaps
    // follow them.
    for (const std::string& line : yieldLines)
      left = std::max(left, MarkupTextWidth(dc, line, fonts_.note) + 7 + 2 * g);
  }
  std::array<std::string, 2> chargeLines;
  int right = 1000 - g;
  if (showChargeLabels_) {
    chargeLines = ChargeLabelLines();
    // The charge labels are drawn from the right edge, so the wider one limits the notes from that
    // side.
    for (const std::string& line : chargeLines)
      right = std::min(right, 1000 - 3 * g - MarkupTextWidth(dc, line, fonts_.small));
  }
  int y = 1000 - g;
  // The title may run to the right edge, because the charge labels stand lower, beside the third
  // note.
  DrawHeaderLine(dc, y, title_, fonts_.title, left, 1000 - g);
  y -= fonts_.title.height + g;
  // The first note keeps clear of the Monte Carlo note in its line.
  int firstNoteLeft = left;
  if (mode_ == kPlotSpots && monteCarloState_ >= 0) {
    dc.SetTextColour(kLightGreen);
    const int end = DrawMarkupText(dc, kPseudoMonteCarloLeft, y, kPseudoMonteCarloNote, fonts_.note,
                                   ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
    // The first note begins two gaps after the end of the Monte Carlo text, or at the common left
    // limit if that lies further right.
    firstNoteLeft = std::max(left, end + 2 * g);
  }
  for (int i = 0; i < 3; ++i) {
    // While a contour is drawn the hint takes the place of the third note, which stays stored.
    if (i == 2 && contourEditing_) {
      dc.SetTextColour(kLightRed);
      DrawHeaderLine(dc, y, kContourEditingHint, fonts_.note, left, right);
    } else if (notes_[i]) {
      dc.SetTextColour(kLightBlue);
      DrawHeaderLine(dc, y, *notes_[i], fonts_.note, i == 0 ? firstNoteLeft : left, right);
    }
    // Moves down for an unset note too, so each note keeps its own row.
    y -= fonts_.note.height + g;
  }

  // The date line over the main window's caption, below the plots.
  dc.SetTextColour(kGrey);
  const int smallHeight = fonts_.small.height;
  DrawMarkupText(dc, g, smallHeight + g, MainWindowCaption(), fonts_.small, ui::TextAlign::kLeft, MarkupClip::kNone,
                 nullptr);
  const QDateTime now = QDateTime::currentDateTime();
  char date[64];
  std::snprintf(date, sizeof date, "%02d-%02d-%4d  %02d:%02d:%02d", now.date().day(), now.date().month(),
                now.date().year(), now.time().hour(), now.time().minute(), now.time().second());
  // Stands one row above the caption, or in the bottom row when there is no caption.
  DrawMarkupText(dc, g, DateLineRows() * smallHeight + g, date, fonts_.small, ui::TextAlign::kLeft, MarkupClip::kNone,
                 nullptr);

  if (yieldNote) {
    dc.SetTextColour(kYieldGreen);
    int yy = 1000 - 2 * g;
    for (const std::string& line : yieldLines) {
      DrawMarkupText(dc, 7, yy, line, fonts_.note, ui::TextAlign::kLeft, MarkupClip::kNone, nullptr);
      yy -= fonts_.note.height + g;
    }
  }
  if (showChargeLabels_) PaintChargeLabels(dc, chargeLines);
  // Part of the header pass, so a paint of the plots alone doesn't draw it.
  if (busy_) {
    dc.SetTextColour(kLightBlue);
    DrawMarkupText(dc, 500, 500, " Be patient, I'm working ....", fonts_.title, ui::TextAlign::kCenter,
                   MarkupClip::kNone, nullptr);
  }
  dc.SetTextColour(oldColour);
}

std::array<std::string, 2> TGraph::ChargeLabelLines() const {
  const ProgramOptions& options = *gOptions;
  std::string charges;
  switch (chargeLabelMode_) {
    case 1: charges = "all charge states separ."; break;
    case 2: charges = "sum of charge states"; break;
    case 3: charges = "without charge states"; break;
    default:
      // Lists the selected electron counts: entries 0, 1 and 2 give "only Z-Q=0,1,2".
      charges = "only Z-Q=";
      for (std::size_t i = 0; i < options.ChargeStateElectrons.size(); ++i)
        charges += (i ? "," : "") + std::to_string(options.ChargeStateElectrons[i]);
      break;
  }
  std::string reactions;
  switch (reactionLabelMode_) {
    case 1: reactions = "all reactions separ."; break;
    case 2: reactions = "sum of reactions"; break;
    default:
      // An index outside the table of names gives an empty label instead of reading past it.
      reactions = options.MainMechanism >= 0 && options.MainMechanism < kMechanismCount
                      ? gMechanismNames[options.MainMechanism]
                      : "";
      break;
  }
  return {charges, reactions};
}

void TGraph::PaintChargeLabels(ui::DC& dc, const std::array<std::string, 2>& lines) {
  const int g = lineGap_;
  // Follows the steps of PaintHeader down to the third note. With a gap of 2, a title of 50 and
  // notes of 30, that note starts at 882 and the label at 875, or 877 in variant 2.
  const int y1 = 1000 - g - (fonts_.title.height + g) - 2 * (fonts_.note.height + g) - fonts_.note.height / 3 + 3 +
                 (variant_ == 2 ? 2 : 0);
  dc.SetTextColour(kYieldGreen);
  DrawMarkupText(dc, 1000 - g, y1, lines[0], fonts_.small, ui::TextAlign::kRight, MarkupClip::kNone, nullptr);
  DrawMarkupText(dc, 1000 - g, y1 - 4 * fonts_.small.height / 5, lines[1], fonts_.small, ui::TextAlign::kRight,
                 MarkupClip::kNone, nullptr);
}

// --- Activation, keys, closing ---------------------------------------------------------

void TGraph::EvActivate(bool active) {
  // The count of 4 takes three mouse moves to reach 1, where a click can start a zoom; 0 makes the
  // mouse handlers ignore an inactive window.
  clickCountdown_ = active ? 4 : 0;
  hoverRepaint_ = active;
  paintedSinceActivation_ = false;
}

// The base class still gets the event, whatever its type.
void TGraph::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) EvActivate(isActiveWindow());
  TRubber::changeEvent(event);
}

void TGraph::showEvent(QShowEvent* event) {
  TRubber::showEvent(event);
  if (gHiddenPlots) return;
  BringToFront();
}

void TGraph::BringToFront() {
  ui::StackAboveOpener(*this, dynamic_cast<QWidget*>(ui::gMainWindowTarget));
  activateWindow();
}

// True tells the caller that the key has been dealt with.
bool TGraph::EvKeyDown(int key) {
  switch (key) {
    case Qt::Key_F1: ui::OpenHelpContext(kCmPlotHelp); return true;
    case Qt::Key_Escape: CmEscape(); return true;
    default: return false;
  }
}

// Escape does one thing at a time: Monte Carlo windows ignore it, a batch run is told to stop, a
// running calculation gets it next, and only when none of these applies does the window close.
void TGraph::CmEscape() {
  if (McWindowMode(mode_)) return;
  if (gRunMode != 0) {
    gAbortCalculation = 1;
    return;
  }
  // Closing the window of a running scan would pull it from under the scan.
  if (ui::PassEscapeToCalculation()) return;
  close();
}

bool TGraph::CanClose() {
  if (gHiddenPlots) return true;
  if (QWidget* owner = parentWidget()) {
    owner->activateWindow();
    // Set before the message, so that the owner can already see the window as closing while it
    // handles it.
    closing_ = true;
    ui::Send(dynamic_cast<ui::CommandTarget*>(owner), kCmPlotWindowClosing);
  } else {
    // Without an owner the main window takes over and refreshes its own menus and tables.
    ui::Send(ui::gMainWindowTarget, kCmRefreshSetupAndMenus);
    ui::Send(ui::gMainWindowTarget, kCmRefreshIsoTable);
    if (auto* main = dynamic_cast<QWidget*>(ui::gMainWindowTarget)) main->activateWindow();
  }
  // Only edited peaks need a question. A cancel keeps the window open, a No closes it without
  // writing the file.
  if (mode_ != kPlotPeaks || plots_.empty() || !plots_[0]->PeaksModified()) return true;
  const int answer = User().MessageBox("Save changes in file?", windowTitle().toStdString(),
                                       mb::kYesNoCancel | mb::kIconQuestion);
  if (answer == kIdCancel) return false;
  if (answer == kIdYes) SavePeaks();
  return true;
}

void TGraph::closeEvent(QCloseEvent* event) {
  // The window stays while the calculation that fills it runs.
  const bool userDuringCalculation = event->spontaneous() && ui::CalculationRunning();
  // Only a close from the window system is spontaneous, so close() called by the program still
  // works during a calculation. A refused user close never reaches CanClose and so sends no
  // messages.
  if (!userDuringCalculation && CanClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace zefa
