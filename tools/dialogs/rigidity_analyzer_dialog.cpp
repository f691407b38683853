/*
 * Traces how a beam and its spreads pass one dipole, working on its own copy of the ion. Change
 * handlers put typed values into input_ and drop earlier results; Calculate passes input_ to
 * AnalyzeRigidities, and Plot draws from the stored analysis. One of four dipole quantities is
 * typed, the one inputMode_ names, and the others are derived from it. computed_ tells whether
 * analysis_ may still be plotted.
 */
#include "tools/dialogs/rigidity_analyzer_dialog.h"

#include <QLabel>
#include <cmath>
#include <optional>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "matter/residual_energy.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_ids.h"
#include "foundation/quantity_ranges.h"
#include "platform/ui/resource_images.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

constexpr int kAnalyzerPlotRadiusEdit = 18851;
constexpr int kAnalyzerIonText = 18811;
constexpr int kAnalyzerDipoleKind = 18843;
constexpr int kAnalyzerResultsBox = 18860;
constexpr int kAnalyzerBeamButtons[] = {18810, 18812, 18814, 18817};
constexpr int kAnalyzerTableClosed = 2;
constexpr int kAnalyzerPlotMode = 7;

// The energy is followed through the target and then the stripper, the second loss starting from
// what the first left. With no beam defined a fixed ion stands in, and with no target block the
// beam is taken as it is.
Cproj AnalyzedBeam() {
  if (gProjectile == nullptr) return Cproj(6, 6, 6, 100, 1, 0);
  Cproj ion(*gProjectile);
  if (gTargetBlock == nullptr) return ion;
  double energy = ResidualEnergyInCompound(ion, ion.GetEnergy(), gTargetBlock->Material());
  if (energy > 0 && gStripperBlock != nullptr && gStripperBlock->MaterialThickness() != 0)
    energy = ResidualEnergyInCompound(ion, energy, gStripperBlock->Material());
  // An ion stopped on the way has no energy left to analyse, so it keeps the energy it had before
  // the target.
  if (energy > 0) ion.SetEnergy(energy);
  return ion;
}

// Indexed like the radio buttons, the edits and the input number given to DipoleSettingsFrom; all
// must stay in one order.
const char* const kDipoleInputNames[4] = {"Brho_0", "B_0", "Erho_0", "E_0"};

// The search starts behind the stripper, so dipoles before it are ignored, and without a stripper
// block the result is null. The cast relies on the kind having been tested first.
BLOCK_D* FirstDipoleAfterStripper() {
  for (BLOCK* b = gStripperBlock != nullptr ? gStripperBlock->NextEnabled() : nullptr; b != nullptr;
       b = b->NextEnabled())
    if (b->GetKind() == kDipoleBlock) return static_cast<BLOCK_D*>(b);
  return nullptr;
}

}  // namespace

TBeamAnalyzer::TBeamAnalyzer(QWidget* parent) : Dialog(parent, kRigidityAnalyzerDialog), ion_(AnalyzedBeam()) {
  for (int i = 0; i < 4; ++i) {
    OnCommand(kAnalyzerFirstInputRadio + i, [this] { SelectDipoleInput(); });
    SetNumberField(kAnalyzerFirstInputEdit + i, kDipoleInputNames[i], kAnyNumber);
    OnChange(kAnalyzerFirstInputEdit + i, [this, i] { UpdateDipoleFields(i); });
  }
  SetNumberField(kAnalyzerRadiusEdit, "Radius", kRadiusRange);
  SetNumberField(kAnalyzerPlotRadiusEdit, "d Radius", InUnit(kPositiveRange, "m"));
  SetNumberField(kAnalyzerAngleEdit, "Angle", kAngleRange);
  SetNumberField(kAnalyzerDriftEdit, "Length", InUnit(kNonNegativeRange, "m"));
  OnChange(kAnalyzerRadiusEdit, [this] { EvRadiusChange(); });
  OnChange(kAnalyzerAngleEdit, [this] {
    if (const std::optional<double> angle = FieldNumber(kAnalyzerAngleEdit)) input_.angle = *angle;
    ClearResults();
  });
  OnChange(kAnalyzerDriftEdit, [this] {
    if (const std::optional<double> length = FieldNumber(kAnalyzerDriftEdit)) input_.driftLength = *length;
    ClearResults();
  });
  OnCommand(kAnalyzerDriftCheck, [this] { CmUseDrift(); });
  for (int id : kAnalyzerBeamButtons) OnCommand(id, [this] { CmBeam(); });
  OnCommand(kAnalyzerCalculateButton, [this] { CmCalculate(); });
  OnCommand(kAnalyzerPlotButton, [this] { CmPlot(); });
  if (auto* warning = Control<QLabel>(kAnalyzerRadiusWarning)) {
    QPixmap picture = QPixmap::fromImage(ReadResourceImage(":/images/pictures/radius_warning.svg", {48, 48}));
    picture.setDevicePixelRatio(2);
    warning->setPixmap(picture);
  }
}

void TBeamAnalyzer::SetupWindow() {
  input_.positionSpread = gBeam[0];
  input_.momentumSpread = gBeam[5];
  ShowBeam();
  SetChecked(kAnalyzerFirstInputRadio);
  SetChecked(kAnalyzerDriftCheck, input_.useDrift);
  SetText(kAnalyzerDriftEdit, Format("%.4f", input_.driftLength));
  if (BLOCK_D* dipole = FirstDipoleAfterStripper()) {
    input_.angle = std::fabs(dipole->Angle());
    input_.radius = dipole->Radius();
    input_.dipole.brho = dipole->MainField();
  } else {
    input_.angle = 45;
    input_.radius = 3.0;
    const BeamRigidities beam = BeamRigiditiesOf(ion_.GetEnergy(), input_.mass, input_.charge, 0);
    input_.dipole.brho = beam.brho;
    input_.dipole.erho = beam.erho;
  }
  input_.plotRadius = 0.1;
  SetText(kAnalyzerFirstInputEdit, TidyNumber("%.5f", input_.dipole.brho));
  SetText(kAnalyzerRadiusEdit, TidyNumber("%.4f", input_.radius));
  SetText(kAnalyzerPlotRadiusEdit, TidyNumber("%.4f", input_.plotRadius));
  SetText(kAnalyzerAngleEdit, TidyNumber("%.2f", input_.angle));
  // Until this flag is set UpdateDipoleFields derives nothing, so filling the fields above cannot
  // compute from a half-filled input_. The mode must be selected next, as EvRadiusChange derives
  // the other quantities from the field that inputMode_ names.
  analyzerReady_ = true;
  SelectDipoleInput();
  EvRadiusChange();
  UpdateDipoleFields(kDipoleBrho);
  ClearResults();
  CmUseDrift();
}

void TBeamAnalyzer::ShowBeam() {
  input_.mass = ion_.GetIonMass();
  input_.charge = ion_.GetQ();
  input_.energy = ion_.GetEnergy();
  SetText(kAnalyzerIonText, ion_.GetText(1));
  SetText(18813, TidyNumber("%.3f", input_.energy));
  SetText(18815, TidyNumber("%.2f", input_.momentumSpread));
  SetText(18818, TidyNumber("%.2f", input_.positionSpread));
  const BeamRigidities beam = BeamRigiditiesOf(input_.energy, input_.mass, input_.charge, input_.momentumSpread);
  SetText(18841, TidyNumber("%.4f", beam.brho));
  SetText(18842, TidyNumber("%7.4g", beam.erho * 1e-6));
  std::string spreads = Format("+%.1f  &  -%.1f", beam.erhoPlus, beam.erhoMinus);
  TrimNumberText(spreads);
  SetText(18816, spreads);
}

// Edits copies, so leaving the dialog by anything but OK changes neither the ion nor the spreads.
// A request for the chart hides this window, takes over the nuclide chosen there and opens the
// dialog again on the same copies.
void TBeamAnalyzer::CmBeam() {
  Cproj copy(ion_);
  BEAM spreads;
  spreads.Assign(gBeam);
  spreads[0] = input_.positionSpread;
  spreads[5] = input_.momentumSpread;
  for (;;) {
    int result = 0;
    TBeamDlg dialog(this, copy, &spreads, nullptr, 0, &result, false, kBeamFull);
    const int answer = dialog.Execute();
    if (result == kAnalyzerTableClosed && gSelectedNucleus != nullptr) {
      hide();
      Send(gMainWindowTarget, kCmChooseNucleusOnChart);
      copy.SetNucleus(*gSelectedNucleus);
      show();
      continue;
    }
    if (answer != kIdOk) return;
    break;
  }
  ion_.Assign(copy);
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(ion_);
  input_.positionSpread = spreads[0];
  input_.momentumSpread = spreads[5];
  ClearResults();
  ShowBeam();
}

// With no radio checked inputMode_ stays -1 and all four fields are read-only. Changing the mode
// derives nothing: the field that becomes editable keeps the text it displayed.
void TBeamAnalyzer::SelectDipoleInput() {
  inputMode_ = -1;
  for (int i = 0; i < 4; ++i)
    if (IsChecked(kAnalyzerFirstInputRadio + i)) inputMode_ = i;
  for (int i = 0; i < 4; ++i) SetReadOnly(kAnalyzerFirstInputEdit + i, i != inputMode_);
  // Relies on the magnetic quantities being numbered before the electric ones: input 1, B_0, means
  // a magnetic dipole and input 3, E_0, an electrostatic one.
  input_.magnetic = inputMode_ < kDipoleErho;
  SetText(kAnalyzerDipoleKind, input_.magnetic ? "MAGNETIC" : "ELECTROSTATIC");
  ClearResults();
}

// Derives the three other dipole quantities from the typed one. The results are cleared before the
// index is tested, so even a call that is then ignored invalidates them.
void TBeamAnalyzer::UpdateDipoleFields(int input) {
  ClearResults();
  if (!analyzerReady_ || input != inputMode_) return;
  const std::optional<double> typed = FieldNumber(kAnalyzerFirstInputEdit + input);
  // Holds to the end of the method; without it, writing the derived fields would call their change
  // handlers.
  auto quiet = SuspendNotifications();
  if (!radiusValid_ || !typed) {  // nothing derived from an impossible input
    for (int i = 0; i < 4; ++i)
      if (i != input) SetText(kAnalyzerFirstInputEdit + i, "-");
    return;
  }
  // Erho is typed in millions of the unit used inside, so 12.5 becomes 12500000; the display below
  // divides by the same factor.
  const double value = input == kDipoleErho ? *typed * 1000000 : *typed;
  input_.dipole = DipoleSettingsFrom(input, value, input_.radius, input_.mass, input_.charge);
  const DipoleSettings& s = input_.dipole;
  const std::string shown[] = {TidyNumber("%.5f", s.brho), TidyNumber("%.5f", s.field),
                               TidyNumber("%7.3g", s.erho * 1e-6), TidyNumber("%7.3g", s.electricField)};
  for (int i = 0; i < 4; ++i)
    if (i != input) SetText(kAnalyzerFirstInputEdit + i, shown[i]);
}

// A refused radius leaves the last good one in input_ and raises the warning. The typed dipole
// quantity stays, while the other three are derived again or, with a refused radius, replaced by
// dashes.
void TBeamAnalyzer::EvRadiusChange() {
  const std::optional<double> radius = FieldNumber(kAnalyzerRadiusEdit);
  radiusValid_ = radius.has_value();
  if (radiusValid_) input_.radius = *radius;
  ShowControl(kAnalyzerRadiusWarning, !radiusValid_);
  EnableControl(kAnalyzerPlotButton, radiusValid_ && computed_);
  UpdateDipoleFields(inputMode_);
}

void TBeamAnalyzer::CmUseDrift() {
  const bool use = IsChecked(kAnalyzerDriftCheck);
  // SetupWindow also calls this, merely to bring the controls into line; only a real change of the
  // check box drops the results.
  const bool changed = use != input_.useDrift;
  input_.useDrift = use;
  EnableControl(kAnalyzerDriftEdit, use);
  SetText(kAnalyzerResultsBox, std::string("Shift(mm) from central axis at the end of ") + (use ? "DRIFT" : "DIPOLE"));
  if (changed) ClearResults();
}

// analysis_ keeps its old content; computed_ is what bars Plot from using it.
void TBeamAnalyzer::ClearResults() {
  for (int i = 0; i < kAnalyzerRayCount; ++i) SetText(kAnalyzerFirstCell + i, " ");
  SetText(kAnalyzerBrhoDispersion, "---");
  SetText(kAnalyzerErhoDispersion, "---");
  EnableControl(kAnalyzerPlotButton, false);
  computed_ = false;
}

void TBeamAnalyzer::CmCalculate() {
  if (!NumbersValid()) return;
  // Kept in a local until it proves computed, so a failed analysis does not overwrite the stored
  // one.
  const RigidityAnalysis analysis = AnalyzeRigidities(input_);
  if (!analysis.computed) return;
  analysis_ = analysis;
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) {
      // Rays fill each row from right to left: ray 3 (k = 1, j = 0) goes to the sixth cell and ray
      // 5 to the fourth.
      const AnalyzerRay& ray = analysis_.rays[3 * k + j];
      std::string text = "---";
      // Shifts below 0.0001 take the fixed format, so 0.00003 shows as zero and not as 3e-05.
      if (ray.valid) text = TidyNumber(std::fabs(ray.shift) >= 0.0001 ? "%7.3g" : "%.2f", ray.shift);
      SetText(kAnalyzerFirstCell + 3 * k + (2 - j), text);
    }
  EnableControl(kAnalyzerPlotButton, radiusValid_);
  computed_ = true;
  const bool shown = analysis_.hasDispersion;
  SetText(kAnalyzerBrhoDispersion, shown ? Format("%.2f", analysis_.brhoDispersion) : "---");
  SetText(kAnalyzerErhoDispersion, shown ? Format("%.2f", analysis_.erhoDispersion) : "---");
}

QWidget* TBeamAnalyzer::CmPlot() {
  if (!computed_ || !NumbersValid()) return nullptr;
  // The plot radius is read only here, so changing it needs no new calculation. The dereference
  // relies on NumbersValid having accepted the field just before.
  input_.plotRadius = *FieldNumber(kAnalyzerPlotRadiusEdit);
  auto* graph = new TGraph(this, kAnalyzerPlotMode, 1);
  graph->show();
  std::string title = "Brho Analyzer";
  if (!input_.magnetic) title[0] = 'E';
  graph->SetTitle(title.c_str());
  graph->StartProgress();
  RigidityAnalyzerPlot plot = BuildRigidityAnalyzerPlot(input_, analysis_);
  graph->StopProgress();
  graph->CreatePlots(1, false);
  // These collect only pointers into plot, so its curves and names must not be resized or
  // destroyed before the curves are set.
  std::vector<distribution2*> curves;
  std::vector<const char*> names;
  for (size_t i = 0; i < plot.curves.size(); ++i) {
    curves.push_back(&plot.curves[i]);
    names.push_back(plot.names[i].c_str());
  }
  const std::vector<double> weights(curves.size(), 1.0);
  TMyPlot& p = graph->Plot(0);
  p.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), 1, true,
                               kDrawSimpleLine, false);
  p.SetLayout(0, 1000, 1000, 0, 1, plot.xLow, plot.xHigh, plot.yLow, plot.yHigh, false, true, false);
  p.SetAxisTitles("X [m]", "Y [m]");
  p.SetXMarker(0.00001, 0);
  p.SetYMarker(0.00001, 0);
  for (int i = 0; i < 3; ++i) graph->SetNote(plot.notes[i].c_str(), i);
  return graph;
}

}  // namespace zefa::ui
