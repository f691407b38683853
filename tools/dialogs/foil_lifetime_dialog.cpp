/*
 * Drives a calculator for the lifetime of a stripper foil in a beam. Handlers copy cells and
 * radios into the program-wide gFoilSettings and call Recalculate, which sets cell visibility,
 * checks the numbers, fills results_ and rewrites the derived texts. Beam, material and beam
 * vector are members edited through sub-dialogs or replaced from a foil file. The ready flag
 * separates user edits from the dialog's own writes, since edit handlers return while it is off.
 * First display and file opening share one order: fill cells, set ready, settle the k1 cells, then
 * run the capacity and flux handlers.
 */
#include "tools/dialogs/foil_lifetime_dialog.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <filesystem>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"
#include "tools/dialogs/flux_sigma_dialog.h"
#include "tools/dialogs/foil_plots.h"
#include "tools/setup/foil_file.h"
#include "tools/setup/foil_settings.h"

namespace zefa::ui {

namespace {

constexpr int kFoilBeamPickedOnChart = 2;  // the beam dialog's result code for a chart pick

// One table row ties a control to a settings member, so the same loops can fill, limit, validate
// and read back cells without naming them.
struct FoilCell {
  int id;
  double FoilSettings::*field;
  // Also decides how many digits survive a read-back, since handlers store the shown text: 0.12345
  // shown with "%.3g" comes back as 0.123.
  const char* format;
  const char* name;
};

// The material cells, read again together on any change; each takes the
// range of its file key (FoilSettingRange).
constexpr std::array<FoilCell, 10> kFoilMaterialCells = {{
    {kFoilEpsilonEdit, &FoilSettings::epsilon, "%.3g", "Epsilon"},
    {9541, &FoilSettings::DisplacementEnergy, "%.3g", "Displacement energy"},
    {kFoilK1Edit, &FoilSettings::foil_k1, "%.3g", "k1"},
    {9552, &FoilSettings::foil_k2, "%.3g", "k2"},
    {9622, &FoilSettings::foil_k10, "%.3g", "k10"},
    {9623, &FoilSettings::foil_k11, "%.3g", "k11"},
    {9580, &FoilSettings::alpha2, "%.3g", "Alpha (eq.13)"},
    {9579, &FoilSettings::alpha1, "%.3g", "Alpha (eq.22)"},
    {9584, &FoilSettings::ZEFAcoef, "%.3f", "ZEFAcoef"},
    {9538, &FoilSettings::InitialTemperature, "%.3f", "Initial temperature"},
}};

// Kept apart from the material cells because these are read by three handlers, for pulse, rotation
// and heat capacity, and not in one sweep.
constexpr std::array<FoilCell, 5> kFoilBeamCells = {{
    {kFoilPulseLengthEdit, &FoilSettings::PulseDuration, "%.3e", "Pulse length"},
    {kFoilRepetitionEdit, &FoilSettings::RepetitionFrequency, "%.3g", "Repetition frequency"},
    {kFoilRadiusEdit, &FoilSettings::RotationTargetRadius, "%.3g", "Radial position of the beam spot"},
    {kFoilRotationEdit, &FoilSettings::RotationTargetFrequency, "%.3g", "Rotation frequency"},
    {9593, &FoilSettings::CapacityConstant, "%.3g", "Heat capacity"},
}};

// The figures derived from the cells, shown as "-" while a cell in use holds no number of its range.
constexpr int kFoilResultTexts[] = {9720, 9721, 9502, 9562, kFoilPowerLostValue, 9503, 9504, 9509, 9542,
                                    kFoilTemperatureValue, kFoilRadiationLifetimeValue, 9545,
                                    kFoilSublimationSeconds, kFoilSublimationHours, 9596, 9598, 9599, 9597};

// Radio ids run on from the first one and the offset is the stored setting, so 9591 and 9592 stand
// for HeatCapacityMode 0 and 1. Renumbering the controls would change what the settings mean.
constexpr int kFirstCapacityRadio = 9591;
constexpr int kFirstSizeRadio = 9585;
// The same control as the last row of kFoilBeamCells, where the id is written out; the two must
// change together.
constexpr int kCapacityEdit = 9593;

// The first checked radio of a group, as its index; the old value when none is.
int CheckedIndex(const Dialog& dialog, int firstId, int count, int old) {
  // The offset from firstId is the answer: with firstId 9511 and 9513 checked, the result is 2.
  for (int k = 0; k < count; ++k)
    if (dialog.IsChecked(firstId + k)) return k;
  return old;
}

// Reads the live program-wide setting through the member pointer, so the text follows whatever a
// file or handler stored last.
std::string FoilCellText(const FoilCell& cell) { return Format(cell.format, gFoilSettings.*cell.field); }

// A negative time stands for no finite lifetime. NaN fails the comparison too and also reads
// "INF".
std::string TimeOrInfinity(const char* format, double value) { return value >= 0 ? Format(format, value) : "INF"; }

}  // namespace

// Without a projectile or target block in the program, a fixed default beam and an empty compound
// stand in. foilNucleus_ is built from material_, so material_ must stay declared before it in the
// class.
TFoilLifeTimeDlg::TFoilLifeTimeDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId),
      beam_(gProjectile != nullptr ? *gProjectile : Cproj(18, 22, 18, 50, 1000, kPnA)),
      material_(gTargetBlock != nullptr ? gTargetBlock->Material() : Compound()),
      foilNucleus_(material_) {
  SetButtonGlyphs(*this, {{kFoilRadiusFromAreaButton, 13280}, {9620, 18595}, {kFoilTableButton, 18595},
                          {kFoilPulsedPlotButton, 18591}, {kFoilDamagePlotButton, 18591}, {kFoilStationaryPlotButton, 18591}, {9640, 18595}, {kIdHelp, 18595},
                          {kIdCancel, 18594}, {kFoilOpenButton, 24332}, {kFoilSaveButton, 24333}});
  SetBackgroundColour(Rgb(195, 198, 198));
  SetStaticTextColour(Rgb(50, 0, 50));
  // All material cells share one handler that reads the whole table again, so a new row needs no
  // handler of its own.
  for (const FoilCell& cell : kFoilMaterialCells) {
    SetNumberField(cell.id, cell.name, FoilSettingRange(cell.field));
    SetTextLimit(cell.id, 30);
    OnChange(cell.id, [this] { EvMaterialChange(); });
  }
  // This loop sets range and length limit; the change handlers follow one by one because they
  // depend on the flux structure or capacity mode.
  for (const FoilCell& cell : kFoilBeamCells) {
    SetNumberField(cell.id, cell.name, FoilSettingRange(cell.field));
    SetTextLimit(cell.id, 30);
  }
  OnChange(kFoilPulseLengthEdit, [this] { EvPulseChange(); });
  OnChange(kFoilRepetitionEdit, [this] { EvPulseChange(); });
  OnChange(kFoilRadiusEdit, [this] { EvRotationChange(); });
  OnChange(kFoilRotationEdit, [this] { EvRotationChange(); });
  OnChange(kCapacityEdit, [this] { EvCapacityChange(); });
  // The radios of a group share a handler, which looks up the checked one itself, so it does not
  // matter which radio raised the command.
  for (int k = 0; k < 4; ++k) OnCommand(kFoilFirstFluxRadio + k, [this] { CmFluxStructure(); });
  for (int k = 0; k < 3; ++k) OnCommand(kFoilFirstShapeRadio + k, [this] { CmSpotShape(); });
  for (int k = 0; k < 2; ++k) OnCommand(kFirstCapacityRadio + k, [this] { CmHeatCapacityMode(); });
  for (int k = 0; k < 5; ++k) OnCommand(kFirstSizeRadio + k, [this] { CmSimulationSize(); });
  OnCommand(kFoilK1Check, [this] { CmK1Function(); });
  for (const int id : {8910, 7330, 7331}) OnCommand(id, [this] { CmBeam(); });
  for (const int id : {8911, 7332}) OnCommand(id, [this] { CmFoil(); });
  OnCommand(kFoilRadiusFromAreaButton, [this] { CmRadiusFromArea(); });
  OnCommand(kFoilOpenButton, [this] { CmOpenFoilFile(); });
  OnCommand(kFoilSaveButton, [this] { CmSaveFoilFile(); });
  OnCommand(kIdHelp, [] { OpenHelpContext(kFoilLifetimeDialog); });
  OnCommand(9640, [] { OpenHelpContext(kFoilLifetimeDialog); });
  OnCommand(9620, [] { OpenHelpContext(kFoilLifetimeDialog); });
  OnCommand(kFoilTableButton, [this] { CmHeatCapacityPage(); });
  // Recalculate leaves results_ untouched when a cell is refused, so the plots ask for valid
  // numbers as well as a complete spot; otherwise they could draw figures that do not match the
  // cells.
  OnCommand(kFoilDamagePlotButton, [this] {
    if (NumbersValid() && results_.spot.complete) PlotRadiationDamage(this, PlotInput());
  });
  // Unlike the other two plots, this one also takes history_, which the last successful
  // Recalculate passed to the lifetime calculation.
  OnCommand(kFoilStationaryPlotButton, [this] {
    if (NumbersValid() && results_.spot.complete) PlotStationarySublimation(this, PlotInput(), history_);
  });
  OnCommand(kFoilPulsedPlotButton, [this] {
    if (NumbersValid() && results_.spot.complete) PlotPulsedSublimation(this, PlotInput());
  });

  fileRecord_.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  fileRecord_.filter = "Stripper foil files (*.foil)|*.foil|";
  fileRecord_.defaultExtension = "foil";
  fileRecord_.initialFolder = (std::filesystem::path(gWorkDir) / "files").string();
}

void TFoilLifeTimeDlg::SetupWindow() {
  beamVector_.Assign(gBeam);
  // A bare extension means no file has been chosen yet; Recalculate recognises it and shows a
  // blank name.
  gFoilFile = ".foil";
  FillCells();
  // Must come before the two handlers below, which return at once while the dialog is not ready.
  SetReady(true);
  UpdateK1Cells();
  // Called as if the user had clicked: the handlers read back the radios just set, enable or
  // disable the capacity cell and recalculate.
  CmHeatCapacityMode();
  CmFluxStructure();
}

// Writes a cell from code without it counting as an edit: a change handler run by the write finds
// the dialog not ready and returns. The former state is restored, not forced on, so it can also be
// used during filling.
void TFoilLifeTimeDlg::SetQuietly(int id, const std::string& text) {
  const bool ready = IsReady();
  SetReady(false);
  SetText(id, text);
  SetReady(ready);
}

// Leaves the dialog not ready on return. The caller must call SetReady(true) afterwards, or the
// handlers and Recalculate stay inert.
void TFoilLifeTimeDlg::FillCells() {
  SetReady(false);
  material_.ClearExtraComponents();
  beam_.SetMaterialFlag(false);
  foilNucleus_.SetMaterialFlag(false);
  for (const FoilCell& cell : kFoilMaterialCells) SetText(cell.id, FoilCellText(cell));
  for (const FoilCell& cell : kFoilBeamCells) SetText(cell.id, FoilCellText(cell));
  // The stored value is an offset from the first radio, so it must lie within the group:
  // FluxStructure 2 checks control 9513.
  SetChecked(kFoilFirstFluxRadio + gFoilSettings.FluxStructure);
  SetChecked(kFoilFirstShapeRadio + gFoilSettings.SpotShape);
  SetChecked(kFirstCapacityRadio + gFoilSettings.HeatCapacityMode);
  SetChecked(kFirstSizeRadio + gFoilSettings.SimulationSize);
  SetChecked(kFoilK1Check, gFoilSettings.UseK1Function == 1);
}

// Either k1 is typed, or it is computed and the k10 and k11 cells open instead. Run this before
// Recalculate, because disabled cells are left out of the number check.
void TFoilLifeTimeDlg::UpdateK1Cells() {
  const bool function = gFoilSettings.UseK1Function == 1;
  EnableControl(kFoilK1Edit, !function);
  for (const int id : {9622, 9623, 9626, 9627, 9628, 9629}) EnableControl(id, function);
  SetText(9624, function ? "ZEFA reduced value" : "default 50   (Carbon)");
}

void TFoilLifeTimeDlg::CmFluxStructure() {
  if (!IsReady()) return;
  gFoilSettings.FluxStructure = CheckedIndex(*this, kFoilFirstFluxRadio, 4, gFoilSettings.FluxStructure);
  Recalculate();
}

void TFoilLifeTimeDlg::CmSpotShape() {
  if (!IsReady()) return;
  gFoilSettings.SpotShape = CheckedIndex(*this, kFoilFirstShapeRadio, 3, gFoilSettings.SpotShape);
  Recalculate();
}

void TFoilLifeTimeDlg::CmHeatCapacityMode() {
  if (!IsReady()) return;
  gFoilSettings.HeatCapacityMode = CheckedIndex(*this, kFirstCapacityRadio, 2, gFoilSettings.HeatCapacityMode);
  // Settled before Recalculate so that an unreadable capacity does not block the figures in mode
  // 0, where the cell is disabled.
  EnableControl(kCapacityEdit, gFoilSettings.HeatCapacityMode == 1);
  Recalculate();
}

void TFoilLifeTimeDlg::CmSimulationSize() {
  if (!IsReady()) return;
  gFoilSettings.SimulationSize = CheckedIndex(*this, kFirstSizeRadio, 5, gFoilSettings.SimulationSize);
  Recalculate();
}

void TFoilLifeTimeDlg::CmK1Function() {
  if (!IsReady()) return;
  gFoilSettings.UseK1Function = IsChecked(kFoilK1Check) ? 1 : 0;
  // In function mode the cell shows the computed k1, so switching back restores the user's own
  // foil_k1. The write is quiet because UseK1Function is already 0 and EvMaterialChange would
  // otherwise read the cell.
  if (gFoilSettings.UseK1Function == 0) SetQuietly(kFoilK1Edit, TidyNumber("%.3g", gFoilSettings.foil_k1));
  UpdateK1Cells();
  Recalculate();
}

// Does nothing for structures without pulses. A refused number keeps the old setting through
// value_or, while Recalculate turns the figures to "-".
void TFoilLifeTimeDlg::EvPulseChange() {
  const int structure = gFoilSettings.FluxStructure;
  if (!IsReady() || (structure != kFoilPulsedBeam && structure != kFoilPulsedRotatingTarget)) return;
  gFoilSettings.RepetitionFrequency = FieldNumber(kFoilRepetitionEdit).value_or(gFoilSettings.RepetitionFrequency);
  gFoilSettings.PulseDuration = FieldNumber(kFoilPulseLengthEdit).value_or(gFoilSettings.PulseDuration);
  Recalculate();
}

// A pulsed rotating target passes both this test and the one in EvPulseChange, so all four cells
// are live for it.
void TFoilLifeTimeDlg::EvRotationChange() {
  const int structure = gFoilSettings.FluxStructure;
  if (!IsReady() || (structure != kFoilRotatingTarget && structure != kFoilPulsedRotatingTarget)) return;
  gFoilSettings.RotationTargetRadius = FieldNumber(kFoilRadiusEdit).value_or(gFoilSettings.RotationTargetRadius);
  gFoilSettings.RotationTargetFrequency =
      FieldNumber(kFoilRotationEdit).value_or(gFoilSettings.RotationTargetFrequency);
  Recalculate();
}

void TFoilLifeTimeDlg::EvCapacityChange() {
  if (!IsReady()) return;
  gFoilSettings.CapacityConstant = FieldNumber(kCapacityEdit).value_or(gFoilSettings.CapacityConstant);
  Recalculate();
}

void TFoilLifeTimeDlg::EvMaterialChange() {
  if (!IsReady()) return;
  for (const FoilCell& cell : kFoilMaterialCells) {
    // With the k1 function on, this cell holds a computed result; reading it would overwrite the
    // user's foil_k1.
    if (cell.id == kFoilK1Edit && gFoilSettings.UseK1Function != 0) continue;
    gFoilSettings.*cell.field = FieldNumber(cell.id).value_or(gFoilSettings.*cell.field);
  }
  Recalculate();
}

void TFoilLifeTimeDlg::CmBeam() {
  // Edits go to a copy, so cancelling leaves beam_ as it was. beamVector_ is passed by pointer and
  // has no such copy.
  Cproj copy(beam_);
  for (;;) {
    int result = 0;
    TBeamDlg dialog(this, copy, &beamVector_, nullptr, 0, &result, true, kBeamFull);
    const int answer = dialog.Execute();
    if (answer == kIdOk) {
      beam_.Assign(copy);
      // An accepted beam also becomes the program's selected nucleus, when there is one.
      if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(beam_);
      break;
    }
    // Any result other than a chart pick ends the loop. A pick goes round again, opening the beam
    // dialog with the chosen nucleus in the copy.
    if (result != kFoilBeamPickedOnChart || gSelectedNucleus == nullptr) break;
    // The dialog steps aside while the main window handles the choice and comes back before the
    // beam dialog reopens.
    hide();
    Send(gMainWindowTarget, kCmChooseNucleusOnChart);
    copy.SetNucleus(*gSelectedNucleus);
    show();
  }
  // Reached after Cancel as well; beam_ is then unchanged, but beamVector_ was open to the beam
  // dialog.
  Recalculate();
}

void TFoilLifeTimeDlg::CmFoil() {
  if (TThicknessDlg(this, material_, "Target", 0).Execute() != kIdOk) return;
  // foilNucleus_ is derived from material_ and does not follow it by itself. The flag is cleared
  // again after the new values are set, as FillCells does.
  foilNucleus_.SetFromCompound(material_);
  foilNucleus_.SetMaterialFlag(false);
  Recalculate();
}

void TFoilLifeTimeDlg::CmRadiusFromArea() {
  double sigma = 0;
  if (TFluxSigmaDlg(this, sigma, gFoilSettings.procent).Execute() != kIdOk) return;
  // One sigma goes to both axes, which makes the spot round.
  beamVector_[kX] = sigma;
  beamVector_[kY] = sigma;
  Recalculate();
}

bool TFoilLifeTimeDlg::ChooseFoilFile(bool save) {
  const std::filesystem::path current(gFoilFile);
  fileRecord_.fileName = current.filename().string();
  const std::filesystem::path files = std::filesystem::path(gWorkDir) / "files";
  // The folder depends on the form of gFoilFile: an absolute path opens its own folder,
  // "sets/a.foil" opens "sets" under the files folder, and a bare name opens the files folder
  // itself.
  fileRecord_.initialFolder =
      (current.has_parent_path() ? (current.is_absolute() ? current.parent_path() : files / current.parent_path())
                                 : files)
          .string();
  if (!(save ? ChooseFileToSave(fileRecord_) : ChooseFileToOpen(fileRecord_))) return false;
  // Replaced after the user accepts, so cancelling keeps the former name. It is set before the
  // file is read or written, which gives ShowFileTrouble its caption.
  gFoilFile = fileRecord_.fileName;
  return true;
}

void TFoilLifeTimeDlg::ShowFileTrouble(const std::string& fault) {
  User().MessageBox(fault.empty() ? "Can't open Stripper Foil File!" : fault, std::filesystem::path(gFoilFile).filename().string(),
                    mb::kOk | mb::kIconError);
}

void TFoilLifeTimeDlg::CmOpenFoilFile() {
  if (!ChooseFoilFile(false)) return;
  std::string fault;
  if (!ReadFoilFile(gFoilFile, gFoilSettings, beam_, material_, beamVector_, &fault)) {
    ShowFileTrouble(fault);
    return;
  }
  // Refreshes the nucleus for the material just read; FillCells then clears its material flag, so
  // that is not repeated here.
  foilNucleus_.SetFromCompound(material_);
  FillCells();
  SetReady(true);
  UpdateK1Cells();
  CmHeatCapacityMode();
  CmFluxStructure();
}

void TFoilLifeTimeDlg::CmSaveFoilFile() {
  // The numbers are checked first, so no file is chosen while a cell is refused.
  if (!NumbersValid() || !ChooseFoilFile(true)) return;
  std::string fault;
  if (!WriteFoilFile(gFoilFile, gFoilSettings, beam_, material_, beamVector_, &fault)) ShowFileTrouble(fault);
  // Run for the file name text, which Recalculate writes last.
  Recalculate();
}

void TFoilLifeTimeDlg::CmHeatCapacityPage() {
  const QUrl base(QString::fromStdString(gEncyclopediaBase));
  if (gEncyclopediaBase.empty() || !base.isValid()) {
    User().MessageBox("No encyclopaedia address is set in the options.", "Heat capacity", mb::kOk | mb::kIconInformation);
    return;
  }
  // Keeps the scheme and host of the configured address, because the page path is supplied
  // separately below.
  const std::string host = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString().toStdString();
  OpenWebPage(host, "wiki/Thermal_capacity#Heat_capacity");
}

// Must run before CellsHoldNumbers, which skips hidden cells: a bad rotation frequency then does
// not matter for a fixed foil.
void TFoilLifeTimeDlg::ShowStructureCells() {
  const int structure = gFoilSettings.FluxStructure;
  const bool pulsed = structure == kFoilPulsedBeam || structure == kFoilPulsedRotatingTarget;
  const bool rotating = structure == kFoilRotatingTarget || structure == kFoilPulsedRotatingTarget;
  for (int id = 9701; id <= 9706; ++id) ShowControl(id, pulsed);
  for (int id = 9710; id <= 9715; ++id) ShowControl(id, rotating);
  for (int id = 9720; id <= 9725; ++id) ShowControl(id, structure != kFoilStationaryBeam);
  const bool gaussian = gFoilSettings.SpotShape == kFoilGaussianSpot;
  // A Gaussian spot is described by one radius, so the first size row is hidden and the second row
  // carries sigma.
  for (const int id : {9560, 9563, 9570}) ShowControl(id, !gaussian);
  ShowControl(kFoilRadiusFromAreaButton, gaussian);
}

void TFoilLifeTimeDlg::ShowSpot() {
  const FoilSpot& spot = results_.spot;
  const double halfX = beamVector_[kX];
  const double halfY = beamVector_[kY];
  switch (gFoilSettings.SpotShape) {
    case kFoilGaussianSpot:
      SetText(9564, "Reduced beam spot\nradius(sigma) =");
      SetText(kFoilAreaLabel, Format("Area (%.1f%%) =", gFoilSettings.procent));
      SetText(kFoilSigmaValue, TidyNumber("%.2f", spot.sigma));
      break;
    case kFoilUniformEllipse:
      SetText(9563, "\nseminor axis \"x\" =");
      SetText(9564, "\nseminor axis \"y\" =");
      SetText(kFoilAreaLabel, "Area =");
      SetText(9560, TidyNumber("%.2f", halfX));
      SetText(kFoilSigmaValue, TidyNumber("%.2f", halfY));
      break;
    // The beam vector holds half sizes, and a rectangle is labelled by full width and height: a
    // half-width of 1.5 shows as 3. The ellipse above shows the half sizes as they are.
    default:
      SetText(9563, "\nWidth \"W\" =");
      SetText(9564, "\nHeight \"H\" =");
      SetText(kFoilAreaLabel, "Area =");
      SetText(9560, TidyNumber("%.2f", 2 * halfX));
      SetText(kFoilSigmaValue, TidyNumber("%.2f", 2 * halfY));
      break;
  }
}

bool TFoilLifeTimeDlg::CellsHoldNumbers() const {
  const auto held = [this](const auto& cells) {
    return std::all_of(cells.begin(), cells.end(), [this](const FoilCell& cell) {
      const auto* edit = Control<QWidget>(cell.id);
      // isVisibleTo(this) ignores whether the dialog itself is on screen, so the check also works
      // before first display. A plain visibility test would then skip every cell and accept bad
      // numbers.
      return !edit->isEnabled() || !edit->isVisibleTo(this) || FieldNumber(cell.id).has_value();
    });
  };
  return held(kFoilMaterialCells) && held(kFoilBeamCells);
}

void TFoilLifeTimeDlg::Recalculate() {
  if (!IsReady()) return;
  ShowStructureCells();
  if (!CellsHoldNumbers()) {
    // results_ keeps the last good figures here; the dashes alone tell the user they no longer
    // apply.
    for (const int id : kFoilResultTexts) SetText(id, "-");
    return;
  }
  results_ = RecalculateFoilLifetime(gFoilSettings, beam_, material_, foilNucleus_, beamVector_[kX],
                                     beamVector_[kY], radius_, history_);
  ShowSpot();
  // The spot texts are refreshed even when the spot is incomplete, but the figures that depend on
  // it are not.
  if (results_.spot.complete) ShowResults();
  const std::string name = std::filesystem::path(gFoilFile).filename().string();
  SetText(kFoilFileNameText, name.starts_with(".foil") ? " " : name);
}

void TFoilLifeTimeDlg::ShowResults() {
  const FoilLifetime& r = results_;
  const double ratio = r.pulse.ratio;
  if (gFoilSettings.FluxStructure != kFoilStationaryBeam) {
    SetText(9721, TidyNumber("%.3g", r.pulse.length));
    SetText(9720, TidyNumber("%.3g", r.pulse.rate));
  }
  // The ratio is a fraction shown as a percentage: 0.25 reads 25.
  SetText(9502, TidyNumber("%.3g", ratio * 100));
  SetText(7320, beam_.Celement::GetText());
  SetText(7321, foilNucleus_.GetText());
  SetText(7340, TidyNumber("%.1f", beam_.GetEnergy()) + " MeV/u");
  SetText(7341, beam_.IntensityText());
  SetText(7342, material_.EffectiveThicknessText(0, -1));
  SetText(9562, TidyNumber("%.2f", r.spot.area * 100));
  SetText(kFoilPowerLostValue, Format("%.3g", r.powerLost));
  // Written quietly, since a change notice from here would lead through EvMaterialChange back into
  // Recalculate.
  if (gFoilSettings.UseK1Function == 1) SetQuietly(kFoilK1Edit, TidyNumber("%.3g", r.k1));
  SetText(9503, Format("%.3g", r.spot.flux));
  SetText(9504, Format("%.2e", r.particleFlux));
  SetText(9509, Format("%.2g", r.beamPower));
  SetText(9542, Format("%.2e", r.displacementRate));
  SetText(kFoilTemperatureValue, Format("%.1f", r.temperature) + (ratio < 1 ? " *!*" : ""));
  SetText(kFoilRadiationLifetimeValue, Format("%.2e", r.radiationLifetime));
  // The factor is 1/3600, seconds to hours: 7200 s gives 2.
  SetText(9545, Format("%.2g", r.radiationLifetime * 0.0002777777777777778));
  SetText(kFoilSublimationSeconds, TimeOrInfinity("%.2e", r.sublimationLifetime));
  // Scaling keeps the sign, so a negative lifetime reads "INF" in both seconds and hours.
  SetText(kFoilSublimationHours, TimeOrInfinity("%.2g", r.sublimationLifetime * 0.0002777777777777778));
  SetText(9596, Format("%.2e", r.times.rise));
  SetText(9598, Format("%.2e", r.times.fall));
  SetText(9599, Format("%.2e", r.times.plateau));
  SetText(9597, Format("%.2e", r.plan.range));
  const double T0 = gFoilSettings.InitialTemperature;
  SetText(9539, Format("[a]  T0 = %.1fK     \n[b]  T0 = %.1f K, P>0\n[c]  T0 = %.1f K, P=0", T0, r.temperature,
                       r.temperature));
}

}  // namespace zefa::ui
