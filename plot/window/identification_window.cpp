/*
 * Builds a two-dimensional identification plot from nuclei that are already calculated. The
 * constructor fixes the plot kind, its two quantity codes and the number of points; SetupWindow
 * then chooses the detectors, gives bare ones a thickness, traces each point and hands the spots
 * to the plot. TraceNuclei has to come before the axis ranges and the spots, since both are read
 * from the arrays it fills. A failure on the way posts a close request, so the running code still
 * works on a live window.
 */
#include "plot/window/identification_window.h"

#include <QMetaObject>
#include <algorithm>
#include <cstdio>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "beamline/fragment_trace.h"
#include "engine/result_ordering.h"
#include "engine/result_registry.h"
#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "engine/setting_descriptions.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/ident_cell_axis.h"
#include "plot/identification_detectors.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Printed fills the placeholders of a note in the order a, b, c that DescribeAxis sets for the
// code; a text with fewer placeholders ignores the rest.
struct AxisText {
  const char* title;
  const char* note;
};
// By quantity code; "%s" in a title is the measuring block's label.
constexpr AxisText kAxisTexts[kIdQuantityCount] = {
    {"Total energy (MeV) /before %s/", "1st TKE detector: %s"},
    {"Energy loss (MeV) /%s/", "dE: %s - %s"},
    {"Energy loss (MeV) /%s/", "dE2: %s - %s"},
    {"Time of flight (ns)", "Start: %s;  Stop: %s;  ACQ_start: %s"},
    {"X-position (mm)", "X-detector: %s"},
    {"X2-position (mm)", "X2-detector: %s"},
    {"Y-position (mm)", "Y-detector: %s"},
    {"Z", " "},
    {"A/Q", "constructed from TOF and dE1 measurements"},
    {"A-2Q", "constructed from TOF, TKE and dE1 measurements"},
    {"A-3Q", "constructed from TOF, TKE and dE1 measurements"},
    {"Range (%s)", "Range-detector: %s"},
};

// The thickness (micrometres) a dE detector without thickness is given.
constexpr double kDefaultDetectorMicrons = 100;

std::string Label(BLOCK* b) { return b ? b->GetLabel() : std::string(); }

// A null block, or one that is no BLOCK_Compound, gives an empty string, because dynamic_cast of a
// null pointer is null again.
std::string MaterialText(BLOCK* b) {
  auto* matter = dynamic_cast<BLOCK_Compound*>(b);
  return matter ? matter->Material().GetText(3) : std::string();
}

// The buffer takes 399 characters and the closing zero; snprintf cuts a longer text there. A
// format may hold up to three %s and no other conversion, since three strings are passed.
std::string Printed(const char* format, const std::string& a = {}, const std::string& b = {},
                    const std::string& c = {}) {
  char text[400];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), c.c_str());
  return text;
}

std::string RangeUnit(BLOCK* b) {
  auto* matter = dynamic_cast<BLOCK_Compound*>(b);
  return matter ? matter->Material().UnitName(0, -1) : std::string();
}

// The calibration of a detector block, null for other blocks.
const Calibration* BlockCalibration(BLOCK* b, int index) {
  auto* detector = dynamic_cast<BLOCK_M*>(b);
  return detector ? &detector->GetCalibration(index) : nullptr;
}

}  // namespace

TGraph2::TGraph2(QWidget* parent, int kind, int requestedCount)
    : TMcGraph(parent, kPlotSpots, 2), kind_(std::clamp(kind, 0, kIdPlotKindCount - 1)) {
  const IdPlotKind& k = IdentificationPlotKind(kind_);
  detectors_.xCode = k.xCode;
  detectors_.yCode = k.yCode;
  // gLastResultIndex is the last valid index, so an empty registry at -1 gives a count of 0, which
  // TraceNuclei later reports as -1.
  count_ = std::min(requestedCount, gLastResultIndex + 1);
  nucleiPerPeriod_ = count_;
  if (gOptions && gOptions->PlotReactionFlag == 0) SortResults(gStripperBlock, false);
  // With an RF start each nucleus is drawn once per period: 40 nuclei and an rfDivider of 3 give
  // 120 points, while nucleiPerPeriod_ was stored before and stays 40. The lower limit of 1 keeps
  // the count when the divider is zero or negative.
  if (UsesQuantity(detectors_, kIdTimeOfFlight) && gPlotOptions && gPlotOptions->acquisitionStart == 1)
    count_ *= std::max(gPlotOptions->rfDivider, 1);
}

void TGraph2::RequestClose() {
  closeRequested_ = true;
  // Queued, so the close runs from the event loop after the caller has returned and not in the
  // middle of the set-up.
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TGraph2::Fail(const std::string& text, int mainWindowCommand) {
  User().MessageBox(text, kAttentionCaption, mb::kIconInformation);
  if (ui::gMainWindowTarget) Post(ui::gMainWindowTarget, mainWindowCommand);
  RequestClose();
}

void TGraph2::SetupWindow() {
  CreatePlots(1, false);
  static const PlotOptions kDefaults;
  const PlotOptions& options = gPlotOptions ? *gPlotOptions : kDefaults;
  const DetectorChoice choice = ChooseDetectors(kind_, options);
  detectors_ = choice.detectors;
  line_ = LineBinding();
  if (choice.failure != kDetectorsComplete) {
    Fail(Printed("See \"Plot Options\" dialog\n ==> %s", DetectorFailureText(choice.failure)), kCmPlotOptions);
    return;
  }
  if (GiveDetectorsThickness()) {
    User().MessageBox("One of dE-detectors thickness\n\r has been changed !", kAttentionCaption,
                      mb::kIconInformation);
    if (ui::gMainWindowTarget) Post(ui::gMainWindowTarget, kCmResetAfterThickness);
    RequestClose();  // the plot is still built; the window closes once the request is handled
  }
  TMyGauge popup("Two-dimensional plot");
  popup.Start();
  if (TraceNuclei() < 0) {
    popup.Finish();
    RequestClose();
    return;
  }
  const auto [xBlock, yBlock] = DescribeAxes();
  DetectorSet& s = detectors_.blocks;
  s.plotSlots[0] = DownstreamOf(xBlock, yBlock);
  s.plotSlots[1] = UpstreamOf(xBlock, yBlock);
  // Reads slot 1, so it must follow the line that fills it.
  s.plotSlots[2] = UpstreamOf(s.plotSlots[1], s.tofStart);
  s.plotSlots[3] = xBlock;
  s.plotSlots[4] = yBlock;

  const IdPlotKind& k = IdentificationPlotKind(kind_);
  SetTitle(k.title);
  SetNote(SettingsSummaryText(0, false).c_str(), 0);
  SetNote(SettingsSummaryText(1, false).c_str(), 1);
  TMyPlot& plot = Plot(0);

  IdPoints points;
  for (int code = 0; code < kIdQuantityCount; ++code) points.values[code] = values_[code], points.widths[code] = widths_[code];
  points.yields = yields_;
  const auto ranges = ComputeIdRanges(points, options.threshold);
  const IdRange& rx = ranges[detectors_.xCode];
  const IdRange& ry = ranges[detectors_.yCode];
  plot.SetLayout(0, 1000, 900, 0, 2, rx.min, rx.max, ry.min, ry.max, false, true, false);
  const auto& x = values_[detectors_.xCode];
  const auto& y = values_[detectors_.yCode];
  // The arrays hold count_ points but the span just one period of nuclei; point i belongs to
  // nucleus i % nucleiPerPeriod_, the order TraceNuclei wrote.
  plot.SetPeaksFromFragments(count_, x.data(), widths_[detectors_.xCode].data(), y.data(),
                             widths_[detectors_.yCode].data(),
                             std::span<const std::unique_ptr<Ccalc>>(gResults.data(), nucleiPerPeriod_));
  if (kind_ == 15 && s.tkeDetector) {
    if (auto* range = dynamic_cast<BLOCK_Compound*>(s.tkeDetector))
      plot.SetYMarker(1e-5, range->Material().GetEffectiveThicknessInCurrentUnit());
  }
  popup.Finish();
}

bool TGraph2::GiveDetectorsThickness() {
  bool changed = false;
  auto give = [&changed](BLOCK* b) {
    auto* matter = dynamic_cast<BLOCK_Compound*>(b);
    // A detector that was not chosen or has no material is passed over. One that already has a
    // thickness is kept, so a later set-up does not change it or report it again.
    if (!matter || matter->MaterialThickness() > 0) return;
    matter->Material().SetThickness(kDefaultDetectorMicrons, kMicron);
    changed = true;
  };
  if (NeedsEnergyLoss(detectors_)) give(detectors_.blocks.dEDetector);
  if (UsesQuantity(detectors_, kIdEnergyLoss2)) give(detectors_.blocks.dE2Detector);
  return changed;
}

int TGraph2::TraceNuclei() {
  for (int code = 0; code < kIdQuantityCount; ++code) {
    values_[code].assign(count_, kAbsentValue);
    widths_[code].assign(count_, kAbsentValue);
  }
  yields_.assign(count_, 0);
  // The second test also guards the modulo and the division by nucleiPerPeriod_ in the loop.
  if (gLastResultIndex < 0 || nucleiPerPeriod_ <= 0) return -1;
  FragmentTrace trace;
  trace.detectors = detectors_.blocks;
  for (int i = 0; i < count_; ++i) {
    // Points go through one whole period before the next: with 40 nuclei, point 85 is nucleus 5
    // (85 % 40) in period 2 (85 / 40).
    Ccalc& nucleus = *gResults[i % nucleiPerPeriod_];
    trace.nucleus = &nucleus;
    trace.mechanism = nucleus.GetMechanism();
    trace.rfPeriod = i / nucleiPerPeriod_;
    trace.inEnergy = nucleus.GetResult(kSlotEnergyAfterTarget);
    trace.inEnergySigma = nucleus.GetResult(kSlotEnergyDeviation);
    TraceFragment(trace);
    yields_[i] = nucleus.GetResult(kSlotIonProductionRate);
    const IdQuantities q = IdQuantitiesOfTrace(trace, nucleus.GetZ(), UsesQuantity(detectors_, kIdZ));
    for (int code = 0; code < kIdQuantityCount; ++code) values_[code][i] = q.values[code], widths_[code][i] = q.widths[code];
  }
  return 1;
}

std::array<BLOCK*, 2> TGraph2::DescribeAxes() {
  std::string note, xTitle, yTitle;
  BLOCK* xBlock = DescribeAxis(0, note, xTitle);
  // The separator stands only behind a real x note; the Z axis writes a single blank, which counts
  // as none.
  if (!note.empty() && note[0] != ' ') note += " ** ";
  BLOCK* yBlock = DescribeAxis(1, note, yTitle);
  SetNote((lost_.empty() ? note : "The detector block " + lost_ + " left the beam line").c_str(), 2);
  Plot(0).SetAxisTitles(xTitle.c_str(), yTitle.c_str());
  return {xBlock, yBlock};
}

// The block found here names the axis and is returned for the plot slots; when no detector was
// chosen it is null and its label is empty.
BLOCK* TGraph2::DescribeAxis(int axis, std::string& note, std::string& title) {
  const int code = axis == 0 ? detectors_.xCode : detectors_.yCode;
  const DetectorSet& s = detectors_.blocks;
  const AxisText& text = kAxisTexts[code];
  BLOCK* block = nullptr;
  const Calibration* calibration = nullptr;
  std::string a, b, c;
  switch (code) {
    case kIdTke:
      block = s.tkeDetector, a = Label(block);
      calibration = gPlotOptions ? &gPlotOptions->tkeCalibration : nullptr;
      break;
    case kIdEnergyLoss:
    case kIdEnergyLoss2:
      block = code == kIdEnergyLoss ? s.dEDetector : s.dE2Detector;
      a = Label(block), b = MaterialText(block);
      calibration = BlockCalibration(block, BLOCK_M::kEnergyLossCalibration);
      break;
    case kIdTimeOfFlight:
      block = s.tofStop;
      a = Label(s.tofStart), b = Label(s.tofStop);
      c = gPlotOptions && gPlotOptions->acquisitionStart == 1 ? "RF" : "Detector";
      calibration = BlockCalibration(block, BLOCK_M::kTofCalibration);
      break;
    case kIdX:
    case kIdX2:
      block = code == kIdX ? s.xDetector : s.x2Detector, a = Label(block);
      calibration = BlockCalibration(block, BLOCK_M::kXCalibration);
      break;
    case kIdY:
      block = s.yDetector, a = Label(block);
      calibration = BlockCalibration(block, BLOCK_M::kYCalibration);
      break;
    case kIdZ:
      block = DownstreamOf(s.tofStop, s.dEDetector);
      break;
    case kIdMassOverQ:
      block = s.tofStop;
      break;
    case kIdRange:
      block = s.tkeDetector, a = Label(block);
      break;
    default:
      // Codes without a case of their own take the later of the time-of-flight stop and the energy
      // detector, as both enter the quantity.
      block = DownstreamOf(s.tofStop, s.tkeDetector);
      break;
  }
  note += Printed(text.note, a, b, c);
  // The range title has its unit in the placeholder where other titles have the block's label, so
  // the label is added behind it in brackets.
  title = Printed(text.title, code == kIdRange ? RangeUnit(block) : Label(block));
  if (code == kIdRange) title += Printed(" [%s]", Label(block));
  if (axis == 0)
    Plot(0).SetXCalibration(calibration);
  else
    Plot(0).SetYCalibration(calibration);
  return block;
}

}  // namespace zefa
