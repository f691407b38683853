/*
 * Collects the source, rate and times of an implantation, runs the residue calculation and
 * presents its results. The inputs live in the program-wide gRadiationIrradiation, while run_
 * holds this dialog's run and whether its results are still valid. Handlers that change an input
 * call Invalidate and then Refresh, which enables either the calculate button or the result
 * buttons. CmCalculate makes the results valid again, and the plots and the text window are
 * offered only in that state. SetupWindow must create the shared isotope model before the detector
 * rates are sized and filled.
 */
#include "tools/dialogs/radiation_calculator_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "engine/rate_at_block.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/ui/colour.h"
#include "platform/ui/shell_open.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/dialogs/implant_list_dialog.h"
#include "tools/dialogs/radiation_plots.h"
#include "tools/dialogs/radiation_settings_dialog.h"
#include "tools/nucleardata/implant_list.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_report.h"
#include "tools/nucleardata/radiation_settings.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr int kPickNucleusInPlace = 1;
constexpr const char* kRadiationCaption = "Radiation residue calculator";
// The option group of IrrRate, IrrTime and DecayTime in the second changed-groups mask.
constexpr unsigned kIrradiationOptionGroup = 1;

std::string ShortNumber(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

}  // namespace

// The base class gets the caller's nucleus, while nucleus_ is a separate copy that holds the
// nucleus used for the run. OnNucleusValid compares the two to detect a real change.
TRadiationCalculatorDlg::TRadiationCalculatorDlg(QWidget* parent, Celement& nucleus)
    : TCNSDlg(parent, nucleus, kRadiationCaption, kPickNucleusInPlace, nullptr, true, kRadiationCalculatorDialog),
      nucleus_(nucleus) {
  SetNumberField(kRadiationRateEdit, "Implantation rate", InUnit(kNonNegativeRange, "pps"));
  SetNumberField(kRadiationTimeEdit, "Irradiation time", InUnit(kNonNegativeRange, "s"));
  SetNumberField(kRadiationDecayEdit, "Decay time", InUnit(kNonNegativeRange, "s"));
  for (const int id : {kRadiationRateEdit, kRadiationTimeEdit, kRadiationDecayEdit})
    OnChange(id, [this] { EvEditChange(); });
  for (int mode = 0; mode < 3; ++mode) OnCommand(kRadiationModeFirst + mode, [this, mode] { CmMode(mode); });
  // Choosing another detector discards the current results in every implant mode, because
  // ComputeDetectorRates begins by invalidating the run.
  OnChange(kRadiationDetectorCombo, [this] {
    gRadiationIrradiation.detector = SelectedIndex(kRadiationDetectorCombo);
    ComputeDetectorRates();
    Refresh();
  });
  OnCommand(kRadiationRefreshButton, [this] {
    CmRefresh();
    Refresh();
  });
  OnCommand(kRadiationListButton, [this] { CmListFile(); });
  OnCommand(kRadiationOptionsButton, [this] { CmOptions(); });
  OnCommand(kRadiationCalculateButton, [this] { CmCalculate(); });
  OnCommand(kRadiationTextButton, [this] { CmText(); });
  OnCommand(kRadiationResiduePlotButton, [this] {
    if (run_.ResultsValid()) PlotRadiationResidues(nullptr, run_, NoteLines());
  });
  OnCommand(kRadiationChartButton, [this] {
    if (run_.ResultsValid()) PlotRadiationChart(nullptr, NoteLines());
  });
  OnCommand(kRadiationActivityPlotButton, [this] {
    if (run_.ResultsValid()) PlotRadiationActivity(nullptr, run_, gRadiationIrradiation.rate, NoteLines());
  });
}

void TRadiationCalculatorDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  SetBackgroundColour(Rgb(215, 230, 235));
  SetStaticTextColour(Rgb(85, 0, 0));
  // The model is built by the first calculator that needs it and then shared, so later dialogs
  // skip this step.
  if (!gRadiationAll) {
    TMyGauge gauge("Radiation class init");
    gauge.Start();
    gauge.SetValue(10);
    gRadiationAll = std::make_unique<Radiation>();
    gauge.Finish();
  }
  // One slot per isotope of the model. This has to come before CmRefresh, which leads to writes at
  // the indexes that IndexOf returns.
  detectorRates_.assign(gRadiationAll->Count(), 0.0);
  if (!gPaths[kRadiationFilePath].empty()) {
    gImplantListRows = ReadImplantList(ImplantListPath());
    // A negative row count is stored as 0, so the count shown is never negative.
    if (gImplantListRows < 0) gImplantListRows = 0;
  }
  const RadiationIrradiation& irradiation = gRadiationIrradiation;
  SetText(kRadiationRateEdit, ShortNumber("%.3g", irradiation.rate));
  SetText(kRadiationTimeEdit, ShortNumber("%.3g", irradiation.time));
  SetText(kRadiationDecayEdit, ShortNumber("%.3g", irradiation.decayTime));
  const int mode = std::clamp(irradiation.implantMode, 0, 2);
  for (int m = 0; m < 3; ++m) SetChecked(kRadiationModeFirst + m, m == mode);
  CmRefresh();
  // Set only after the fields, mode buttons and detector list hold their starting values.
  SetReady(true);
  FinishSetup();
}

// Refresh follows the base class check because it reads nucleus_ and the state of the run, and it
// waits for checkReady_ so that a check made during setup does not draw half-filled controls.
void TRadiationCalculatorDlg::CheckNucleus(bool forceError) {
  TCNSDlg::CheckNucleus(forceError);
  if (checkReady_) Refresh();
}

void TRadiationCalculatorDlg::OnNucleusValid() {
  // An unchanged nucleus must not invalidate the run: CmCalculate ends with a nucleus check, and
  // the new results have to survive it.
  if (edited_.GetZ() == nucleus_.GetZ() && edited_.GetN() == nucleus_.GetN()) return;
  nucleus_.Set(edited_.GetZ(), edited_.GetN(), edited_.GetZ());
  Invalidate();
}

void TRadiationCalculatorDlg::Invalidate() { run_.Invalidate(); }

// A field that yields no number keeps the last stored value, so clearing the rate field leaves the
// previous rate in force. The run is invalidated in either case.
void TRadiationCalculatorDlg::EvEditChange() {
  RadiationIrradiation& irradiation = gRadiationIrradiation;
  irradiation.rate = FieldNumber(kRadiationRateEdit).value_or(irradiation.rate);
  irradiation.time = FieldNumber(kRadiationTimeEdit).value_or(irradiation.time);
  irradiation.decayTime = FieldNumber(kRadiationDecayEdit).value_or(irradiation.decayTime);
  Invalidate();
  Refresh();
}

void TRadiationCalculatorDlg::CmMode(int mode) {
  // Clicking the mode already in use keeps the results.
  if (gRadiationIrradiation.implantMode == mode) return;
  gRadiationIrradiation.implantMode = mode;
  Invalidate();
  Refresh();
}

// Brings the controls in line with the mode and the run; it changes no input, so it can be called
// after any change. Mode 0 uses the single nucleus, mode 1 the list file and mode 2 the detector.
void TRadiationCalculatorDlg::Refresh() {
  const int mode = gRadiationIrradiation.implantMode;
  const bool valid = run_.ResultsValid();
  ShowControl(kRadiationNucleusGroup, mode == 0);
  ShowControl(kRadiationEscapeText, mode != 0);
  ShowControl(3040, mode != 0);
  EnableControl(kRadiationCalculateButton, !valid);
  for (const int id : {kRadiationResiduePlotButton, kRadiationActivityPlotButton, kRadiationChartButton,
                       kRadiationTextButton})
    EnableControl(id, valid);
  EnableControl(kRadiationListButton, mode == 1);
  EnableControl(kRadiationDetectorCombo, mode == 2);
  EnableControl(kRadiationRefreshButton, mode == 2);
  SetText(kRadiationListCount, Format("N of isotopes = %d", gImplantListRows));
  SetText(kRadiationDetectorCount, Format("N of isotopes = %d", detectorCount_));
  SetText(kRadiationTotalRate, Format("%.3e", mode == 1 ? gImplantListTotalRate : detectorTotal_));
  const std::string& list = gPaths[kRadiationFilePath];
  SetText(kRadiationListButton, list.empty() ? "no file" : "\"" + ExtractFileName(list, true) + "\"");
  if (mode == 0) {
    int state = NuclideStateAt(nucleus_.GetZ(), nucleus_.GetN());
    // For the half-life text an unbound nuclide is looked up as an absent one.
    if (state == kStateUnbound) state = kStateAbsent;
    SetText(kRadiationHalfLife, RadiationHalfLifeText(gRadiationHalfLife(nucleus_.GetZ(), nucleus_.GetN(), state)));
  }
  ShowResults(valid);
}

void TRadiationCalculatorDlg::ShowResults(bool valid) {
  // A stage in which the run handed over to the stiff method says so.
  const auto stiffness = [this, valid](int id, int index, int firstPoint, int lastPoint) {
    const int point = run_.stiffFromPoint;
    const bool handedOver = point > firstPoint && point <= lastPoint;
    if (handedOver && index < 0) index = point - firstPoint - 1;
    ShowControl(id, valid && index >= 0);
    SetText(id, RadiationStiffnessText(index, handedOver));
  };
  stiffness(kRadiationImplantStiffness, run_.implantStiffness, 0, run_.nimplant);
  stiffness(kRadiationDecayStiffness, run_.decayStiffness, run_.nimplant, run_.nimplant + run_.nfinal);
  // Blanked first so that no figure of an earlier run remains when the results are invalid. The
  // two single-nucleus yields also stay blank in modes 1 and 2.
  for (const int id : {kRadiationTotalYield, kRadiationYieldFT, kRadiationYieldIT, kRadiationResiduesIT,
                       kRadiationResiduesFT, kRadiationElapsed})
    SetText(id, " ");
  if (!valid) return;
  Radiation& model = *gRadiationRun;
  SetText(kRadiationTotalYield, Format("%.3g", model.TotalAmount()));
  if (gRadiationIrradiation.implantMode == 0) {
    const int index = model.IndexOf(nucleus_.GetZ(), nucleus_.GetN());
    // A nucleus the model does not list has a negative index and is shown with yield 0.
    SetText(kRadiationYieldFT, Format("%.3g", index >= 0 ? model.amounts[index] : 0.0));
    SetText(kRadiationYieldIT, Format("%.3g", run_.yieldAtIT));
  }
  SetText(kRadiationResiduesIT, Format("%d", static_cast<int>(run_.residues.size()) - 1));
  SetText(kRadiationResiduesFT, Format("%d", model.residueCount));
  const TimeStamp& e = run_.elapsed;
  SetText(kRadiationElapsed, Format("Elapsed time is %02d:%02d:%02d.%02d\nor %.2f sec", e.hour, e.minute, e.second,
                                    e.hundredths, e.seconds));
}

// Finds the matter block that belongs to the selected combo row, or null if there is none. The
// walk must match the one in CmRefresh, or the row would point to another block.
BLOCK* TRadiationCalculatorDlg::DetectorBlock() const {
  int position = 0;
  for (BLOCK* block = gFirstBlock; block != nullptr; block = block->NextEnabledNotFit()) {
    // position advances only on matter blocks: with matter, other, matter and detector 1, the
    // third block is returned. The cup test comes afterwards, so a cup that counts as matter can
    // still be selected.
    if (block->IsMatter() && position++ == gRadiationIrradiation.detector) return block;
    if (block->IsFaradayCup()) break;
  }
  return nullptr;
}

void TRadiationCalculatorDlg::CmRefresh() {
  std::vector<std::string> labels;
  for (BLOCK* block = gFirstBlock; block != nullptr; block = block->NextEnabledNotFit()) {
    if (block->IsMatter()) labels.push_back(block->GetLabel());
    if (block->IsFaradayCup()) break;
  }
  FillList(kRadiationDetectorCombo, labels);
  int& detector = gRadiationIrradiation.detector;
  // The order of the limits matters for an empty list: min gives -1 and max raises it to 0. With
  // two labels a stored index of 4 becomes 1.
  detector = std::max(std::min(detector, static_cast<int>(labels.size()) - 1), 0);
  if (!labels.empty()) SelectIndex(kRadiationDetectorCombo, detector);
  ComputeDetectorRates();
}

// Adds up, isotope by isotope, what stops in the selected block. The old sums are cleared before
// the block is looked up, so a missing block leaves zero rates and a zero count.
void TRadiationCalculatorDlg::ComputeDetectorRates() {
  Invalidate();
  std::fill(detectorRates_.begin(), detectorRates_.end(), 0.0);
  detectorTotal_ = 0;
  detectorCount_ = 0;
  const BLOCK* block = DetectorBlock();
  if (block == nullptr) return;
  for (int j = 0; j <= gLastResultIndex; ++j) {
    const int Z = gResults[j]->GetZ(), N = gResults[j]->GetN();
    // Results outside the model's range of Z and N are dropped before the index lookup.
    if (Z < 1 || Z > kRadiationMaxZ || N < 0 || N > kRadiationMaxN) continue;
    const double rate = StoppedRateInBlock(block, j);
    const int index = gRadiationAll->IndexOf(Z, N);
    // Written as a negated comparison so that a NaN rate is skipped as well.
    if (!(rate > 0) || index < 0) continue;
    // Several results may share one Z and N, so rates are added: 3 and 2 pps for the same isotope
    // give a slot of 5.
    detectorRates_[index] += rate;
    detectorTotal_ += rate;
  }
  // Counting filled slots instead of results makes such an isotope count once.
  detectorCount_ = static_cast<int>(std::count_if(detectorRates_.begin(), detectorRates_.end(), [](double r) { return r > 0; }));
}

void TRadiationCalculatorDlg::CmListFile() {
  // The span only refers to detectorRates_, which must not be resized while the list dialog is
  // open. An empty span is passed when nothing stops in the detector.
  const std::span<const double> rates =
      detectorTotal_ > 0 ? std::span<const double>(detectorRates_) : std::span<const double>();
  if (TRadCalcFileDlg(this, *gRadiationAll, rates).Execute() != kIdOk) return;
  Invalidate();
  Refresh();
}

void TRadiationCalculatorDlg::CmOptions() {
  // Accepted settings allow a new run while the present results stay available.
  if (TRadiationSettingsDlg(this).Execute() == kIdOk) EnableControl(kRadiationCalculateButton, true);
}

void TRadiationCalculatorDlg::CmCalculate() {
  if (!NumbersValid()) return;
  const RadiationImplant implant{gRadiationIrradiation.implantMode, nucleus_.GetZ(), nucleus_.GetN(), detectorRates_};
  run_.Calculate(implant);
  // Ends in Refresh through the nucleus check, which is how the new results reach the screen.
  CheckNucleus(false);
}

// Reads gRadiationRun without a null test, so callers check ResultsValid first, as the plot
// handlers and ResultLines do. In mode 0 the source name stays empty and its count 0.
std::array<std::string, 3> TRadiationCalculatorDlg::NoteLines() const {
  const int mode = gRadiationIrradiation.implantMode;
  RadiationNoteInput notes{mode, nucleus_.GetText(10), "", 0, gRadiationIrradiation.rate,
                           run_.nimplant, run_.nfinal, run_.absErr, run_.relErr, run_.stiffFromPoint >= 0,
                           run_.residuesCut, run_.leftOut};
  if (mode == 1) {
    notes.sourceName = gPaths[kRadiationFilePath];
    notes.sourceCount = gImplantListRows;
  } else if (mode == 2) {
    const BLOCK* block = DetectorBlock();
    notes.sourceName = block != nullptr ? block->GetLabel() : "";
    notes.sourceCount = detectorCount_;
  }
  return RadiationNoteLines(notes, *gRadiationRun);
}

// Without valid results only the caption is returned. Otherwise the non-empty notes follow, marked
// with "!", then a bare "!" line and the table.
std::vector<std::string> TRadiationCalculatorDlg::ResultLines() const {
  std::vector<std::string> lines = {kRadiationCaption};
  if (!run_.ResultsValid()) return lines;
  for (const std::string& note : NoteLines())
    if (!note.empty()) lines.push_back("! " + note);
  lines.push_back("!");
  for (std::string& line : RadiationResultTable(*gRadiationRun, gOptions->RadiationIsotopesToPlot))
    lines.push_back(std::move(line));
  return lines;
}

void TRadiationCalculatorDlg::CmText() {
  if (!run_.ResultsValid()) return;
  // The window gets no parent, so it does not depend on the calculator; deletion on close is what
  // frees it.
  auto* window = new TListWin(nullptr, "", false);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle("Radiation Residue calculations results");
  for (const std::string& line : ResultLines()) window->AddLine(line);
  window->UpdateExtents();
  window->show();
}

void TRadiationCalculatorDlg::CmHelp() { OpenHelpContext(kRadiationCalculatorDialog); }

// The edit fields have already written to the shared settings, so cancelling does not undo them;
// the option group is marked as changed instead.
void TRadiationCalculatorDlg::CmCancel() {
  MarkOptionGroupChanged2(kIrradiationOptionGroup);
  TCNSDlg::CmCancel();
}

void RegisterRadiationCalculatorDialog() {
  RegisterModelessDialog<TRadiationCalculatorDlg>(kRadiationCalculatorDialog);
}

}  // namespace zefa::ui
