/*
 * Edits the global gGammaDetection record live: cells are read into it as they change, so other
 * code can see values before OK. SetupWindow keeps a copy, and done puts it back on any close
 * other than OK. The ready flag tells cells filled by code from cells typed by the user: the
 * handlers return at once while it is down. The efficiency plot is drawn from the same record and
 * so shows the values now in the dialog.
 */
#include "views/gamma_detection_dialog.h"

#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <string>

#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "engine/result_registry.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/shell_open.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/option_groups.h"

namespace zefa::ui {

namespace {

constexpr int kGeometryRows = 3;
constexpr int kCoefficients = 5;
constexpr int kTextLimit = 20;
constexpr double kMaxGeometricEfficiency = 50;
// The row order is shared by the units, the consecutive radio and edit ids, GeometryValue and
// geometricMode, so a row can only be moved in all of them together.
constexpr const char* kGeometryNames[kGeometryRows] = {"Detector surface area", "Distance to detector",
                                                       "Geometrical efficiency"};
constexpr const char* kGeometryUnits[kGeometryRows] = {"cm^2", "cm", "%"};

// The one open dialog.
QPointer<TGammaDetector> gOpenGammaDetector;

double CellValue(const Dialog& dialog, int id) { return CellDouble(dialog.Text(id)); }

// Returns a reference so that the row loops can both show and store a field. A row other than 0 or
// 1 means the efficiency.
double& GeometryValue(s_GammaDetector& r, int row) {
  return row == 0 ? r.area : row == 1 ? r.distance : r.geometricEfficiency;
}

}  // namespace

TGammaDetector::TGammaDetector(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  SetButtonGlyphs(*this, {{kEfficiencyPlotButton, 18591}, {kIdOk, 18593}, {kIdCancel, 18594}, {kIdHelp, 18595}});
  if (auto* picture = Control<QLabel>(kDetectorPicture))
    picture->setPixmap(QPixmap::fromImage(ReadResourceImage(":/images/pictures/gamma_detector.svg", {96, 72})));
  for (int row = 0; row < kGeometryRows; ++row) {
    OnCommand(kAreaRadio + row, [this] { EvGeometryModeChosen(); });
    SetNumberField(kAreaEdit + row, kGeometryNames[row], InUnit(kNonNegativeRange, kGeometryUnits[row]));
    OnChange(kAreaEdit + row, [this] { RecalculateGeometry(); });
  }
  OnCommand(kUseGeometryCheck, [this] { RecalculateGeometry(); });
  for (int i = 0; i < kCoefficients; ++i) {
    // Labels the cells a to e: for i = 2 the character is 'a' + 2, which is c.
    SetNumberField(kCoefficientEdit + i, std::string(1, static_cast<char>('a' + i)), kAnyNumber);
    OnChange(kCoefficientEdit + i, [this] { ReadEnergyEfficiency(); });
  }
  SetNumberField(kThresholdEdit, "Threshold", InUnit(kNonNegativeRange, "keV"));
  SetNumberField(kEnergyEdit, "Energy", InUnit(kNonNegativeRange, "keV"));
  for (int id : {kThresholdEdit, kEnergyEdit}) OnChange(id, [this] { ReadEnergyEfficiency(); });
  OnCommand(kUseEnergyCheck, [this] { ReadEnergyEfficiency(); });
  SetNumberField(kDelayEdit, "Delay", InUnit(kNonNegativeRange, "microsec"));
  SetNumberField(kGateEdit, "Gate", InUnit(kNonNegativeRange, "microsec"));
  SetNumberField(kGammasPerFragmentEdit, "Gammas per fragment", kNonNegativeRange);
  for (int id : {kDelayEdit, kGateEdit, kGammasPerFragmentEdit}) OnChange(id, [this] { ReadAcquisition(); });
  for (int id : {kAreaEdit, kAreaEdit + 1, kEfficiencyEdit, kCoefficientEdit, kCoefficientEdit + 1,
                 kCoefficientEdit + 2, kCoefficientEdit + 3, kCoefficientEdit + 4, kThresholdEdit, kDelayEdit,
                 kGateEdit, kGammasPerFragmentEdit, kEnergyEdit})
    SetTextLimit(id, kTextLimit);
  OnCommand(kEfficiencyPlotButton, [this] { CmEfficiencyPlot(); });
}

TGammaDetector::~TGammaDetector() = default;

void TGammaDetector::SetupWindow() {
  const s_GammaDetector& r = gGammaDetection;
  // Copied before any handler can write to the record. The handlers later read back the rounded
  // cell texts (10.126 shown as 10.13), so only this copy keeps the exact figures for Cancel.
  saved_ = r;
  SetChecked(kMakeDefaultCheck, false);
  SetChecked(kUseGeometryCheck, r.useGeometry != 0);
  SetChecked(kUseEnergyCheck, r.useEnergy != 0);
  for (int row = 0; row < kGeometryRows; ++row) {
    SetChecked(kAreaRadio + row, row == r.geometricMode);
    SetText(kAreaEdit + row, TidyNumber("%.2f", GeometryValue(gGammaDetection, row)));
  }
  for (int i = 0; i < kCoefficients; ++i)
    SetText(kCoefficientEdit + i, TidyNumber("%.6f", r.efficiencyCoefficients[i]));
  SetText(kThresholdEdit, TidyNumber("%.2f", r.threshold));
  SetText(kDelayEdit, TidyNumber("%.4f", r.start));
  SetText(kGateEdit, TidyNumber("%.4f", r.gate));
  SetText(kEnergyEdit, TidyNumber("%.2f", r.energyCell));
  SetText(kGammasPerFragmentEdit, TidyNumber("%.4g", r.gammasPerFragment));
  // Raised only after all cells are filled; otherwise the first SetText would make a handler read
  // half-filled cells into the record. The two calls below then bring the derived cells and
  // enabled states up to date.
  SetReady(true);
  EvGeometryModeChosen();
  ReadEnergyEfficiency();
}

void TGammaDetector::EvGeometryModeChosen() {
  if (!IsReady()) return;
  // Stays -1 when no radio is checked; RecalculateGeometry then solves nothing and all three cells
  // can be typed in.
  int mode = -1;
  for (int row = 0; row < kGeometryRows; ++row)
    if (IsChecked(kAreaRadio + row)) mode = row;
  gGammaDetection.geometricMode = mode;
  // The chosen row is the one computed from the other two, so it cannot be typed in.
  for (int row = 0; row < kGeometryRows; ++row) SetReadOnly(kAreaEdit + row, row == mode);
  RecalculateGeometry();
}

// Reads all three geometry cells into the record, lets SolveGeometry work out the quantity named
// by geometricMode and writes that one back to its cell.
void TGammaDetector::RecalculateGeometry() {
  if (!IsReady()) return;
  s_GammaDetector& r = gGammaDetection;
  // Writing the derived cell below fires its change handler, which is this method; the lowered
  // flag ends that nested call at once.
  SetReady(false);
  r.useGeometry = IsChecked(kUseGeometryCheck) ? 1 : 0;
  for (int row = 0; row < kGeometryRows; ++row) {
    GeometryValue(r, row) = CellValue(*this, kAreaEdit + row);
    EnableControl(kAreaRadio + row, r.useGeometry != 0);
    EnableControl(kAreaEdit + row, r.useGeometry != 0);
  }
  // Kept before SolveGeometry works on the same record, so that the limit test at the end judges
  // the typed figure.
  const double typedEfficiency = r.geometricEfficiency;
  const int mode = r.geometricMode;
  if (mode >= 0 && mode < kGeometryRows) {
    const double derived = r.SolveGeometry();
    SetText(kAreaEdit + mode, TidyNumber("%.3f", derived));
  }
  SetReady(true);
  ShowTotalEfficiency();
  // Must follow SetReady(true), because the change has to run this method again. A typed 72 is
  // replaced by 50, and the second pass recomputes the derived row with it; 50 is not above the
  // limit, so it stops there.
  if (mode != 2 && typedEfficiency > kMaxGeometricEfficiency) SetText(kEfficiencyEdit, "50");
}

// The coefficients and threshold are stored even while the box is unchecked, so they are not lost;
// only their cells are disabled. The energy cell stays enabled because the total efficiency is
// shown for that energy in either case.
void TGammaDetector::ReadEnergyEfficiency() {
  if (!IsReady()) return;
  s_GammaDetector& r = gGammaDetection;
  r.useEnergy = IsChecked(kUseEnergyCheck) ? 1 : 0;
  for (int i = 0; i < kCoefficients; ++i) {
    r.efficiencyCoefficients[i] = CellValue(*this, kCoefficientEdit + i);
    EnableControl(kCoefficientEdit + i, r.useEnergy != 0);
  }
  r.threshold = CellValue(*this, kThresholdEdit);
  EnableControl(kThresholdEdit, r.useEnergy != 0);
  r.energyCell = CellValue(*this, kEnergyEdit);
  ShowTotalEfficiency();
}

// The total efficiency is not refreshed here. SetupWindow does not call this method, so these
// three fields keep their exact values until one of their cells changes.
void TGammaDetector::ReadAcquisition() {
  if (!IsReady()) return;
  gGammaDetection.start = CellValue(*this, kDelayEdit);
  gGammaDetection.gate = CellValue(*this, kGateEdit);
  gGammaDetection.gammasPerFragment = CellValue(*this, kGammasPerFragmentEdit);
}

void TGammaDetector::ShowTotalEfficiency() {
  SetText(kTotalEfficiencyText, TidyNumber("%.3f", gGammaDetection.Efficiency(gGammaDetection.energyCell)));
}

void TGammaDetector::CmOk() {
  CloseWindow(kIdOk);
  // The remaining steps belong to an accepted close only. CollectIsomers comes last, when the
  // record holds its final values.
  if (result() != kIdOk) return;
  if (IsChecked(kMakeDefaultCheck)) MarkOptionGroupChanged(kGammaDetectorOptionGroup);
  CollectIsomers();
}

// Qt's accept, reject and window close all end in done, so the record is restored here rather than
// in a Cancel handler.
void TGammaDetector::done(int result) {
  if (result != kIdOk) gGammaDetection = saved_;
  Dialog::done(result);
}

void TGammaDetector::CmHelp() { OpenHelpContext(kGammaDetectionDialog); }

void TGammaDetector::CmEfficiencyPlot() {
  s_GammaDetector& r = gGammaDetection;
  distribution curve(1, 4000, 500, "procent", "eff");
  // Started the wrong way round so that the first positive value replaces both. Zeros are passed
  // over, which keeps them from pulling the lower axis limit to 0.
  double smallest = 1e50, largest = -1e50;
  for (int i = 0; i <= 500; ++i) {
    const double value = r.Efficiency(curve.GetX(i));
    curve.SetValue(i, value);
    if (value > 0) {
      smallest = std::min(smallest, value);
      largest = std::max(largest, value);
    }
  }
  auto* graph = new TGraph(this, 0, 0);
  graph->show();
  graph->SetTitle("Gamma detection efficiency");
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  distribution* curves[] = {&curve};
  const char* names[] = {"Total efficency"};
  const double weights[] = {1};
  plot.SetCurves(1, curves, names, weights, 0, true, 0, false);
  // Without a positive efficiency the limits are still the start values, so the layout is left
  // alone. Efficiencies from 2 to 10 give an axis from 1.98 to 11.
  if (largest > 0) plot.SetLayout(0, 1000, 1000, 0, 1, 0.9, 4000.1, 0.99 * smallest, 1.1 * largest, false, true, false);
  plot.SetAxisTitles("Energy [keV]", "Efficiency [%]");
  // Names the product only when both factors are in use; the notes below describe each factor that
  // is switched on.
  if (r.useGeometry && r.useEnergy) graph->SetNote("Efficiency : [A] Geometrical  x  [B] Energy", 0);
  std::string second;
  if (r.useGeometry) second += Format("Geometrical efficiency: %.2f%%", r.geometricEfficiency);
  if (r.useEnergy) second += Format("     Threshold: %.1f keV  ", r.threshold);
  if (!second.empty()) graph->SetNote(second.c_str(), 1);
  if (r.useEnergy) {
    std::string third = "Energy efficiency:";
    for (int i = 0; i < kCoefficients; ++i)
      third += Format(" %c=%s;", "abcde"[i], TidyNumber("%.6f", r.efficiencyCoefficients[i]).c_str());
    graph->SetNote(third.c_str(), 2);
  }
}

void OpenGammaDetector(QWidget* parent) {
  // The pointer turns null when the dialog is deleted on closing, so the next request builds a new
  // one. A single dialog matters because each one edits the same global record and restores its
  // own copy.
  if (gOpenGammaDetector) {
    gOpenGammaDetector->raise();
    gOpenGammaDetector->activateWindow();
    return;
  }
  auto* dialog = new TGammaDetector(parent);
  dialog->SetDeleteOnClose();
  gOpenGammaDetector = dialog;
  dialog->Create();
}

}  // namespace zefa::ui
