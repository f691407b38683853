/*
 * Runs the abrasion-ablation calculation for one of three modes, an excited nucleus, beam
 * fragments or a file of initial nuclei, and shows what it says about the final nucleus. The
 * inputs live in members and the finished run in run_, with calculated_ telling whether the two
 * still agree. A change of input clears calculated_ and calls ShowResults, which drops the run and
 * blanks the fields. CmCalculate checks the input, settles the file names, lets StartRun build a
 * new run and calls ShowResults again to fill them.
 */
#include "tools/dialogs/evaporation_calculator_dialog.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "beamline/beam_line.h"
#include "deexcitation/evaporation_run.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/csev_file_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "foundation/number_text.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "reactions/fusion_compound.h"
#include "reactions/production_cross_section.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/version_number.h"
#include "platform/ui/colour.h"
#include "platform/ui/shell_open.h"
#include "tools/dialogs/decay_channel_analysis_dialog.h"
#include "tools/dialogs/evaporation_plots.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

constexpr int kEvapEpaxMethod = 2;
constexpr int kEvapFissileNucleiDialog = 11582;
constexpr int kEvapNumberLimit = 30;

// Holds what stays the same for one kind of result file; folder and name are filled in by
// BrowseResultFile at each use.
FileDialogData EvapResultFileDialog(const char* filter, const char* extension) {
  FileDialogData data;
  data.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  data.filter = filter;
  data.defaultExtension = extension;
  return data;
}

// Text that does not begin with a number, a blank cell included, gives 0, and characters after the
// first 30 are not looked at.
double EvapCellNumber(const std::string& text) { return std::atof(text.substr(0, kEvapNumberLimit).c_str()); }

// Only the first component of the target material counts, also for a compound. Without a target
// block the result is a default Celement.
Celement TargetNucleus() {
  if (gTargetBlock == nullptr) return Celement();
  const Compound& material = gTargetBlock->Material();
  return Celement(material.GetComponentZ(0), material.GetComponentN(0));
}

// The CSEV file of the path table, absolute in the cross-section folder.
std::string CsevFilePath() {
  // An absolute entry is used as it stands; a relative one such as "a/b.dat" is taken from the
  // cross-section folder.
  std::filesystem::path path = gPaths[kCsevFilePath];
  if (path.is_relative()) path = std::filesystem::path(gCrossSectionFolder) / path;
  return path.string();
}

}  // namespace

const std::string& EvaporationAttentionCaption() {
  static const std::string caption = "\"" + std::string(kProductName) + "\" -  Attention!";
  return caption;
}

TEvaporationDlg::TEvaporationDlg(QWidget* parent, Celement& settingNucleus)
    : TCNSDlg(parent, settingNucleus, "Evaporation calculator", 1, nullptr, true, kEvaporationCalculatorDialog),
      fileDialogs_{EvapResultFileDialog("Evaporation cross-sections    (*.zcs)|*.zcs|", "zcs"),
                   EvapResultFileDialog("Parent-Daughter CS-references (*.zpd)|*.zpd|", "zpd"),
                   EvapResultFileDialog("Fission cross-sections (*.zfcs)|*.zfcs|", "zfcs")} {
  SetBackgroundColour(Rgb(195, 195, 200));
  SetStaticTextColour(Rgb(40, 0, 0));
  // gOptions must exist before this dialog is made, while the fusion compound and the projectile
  // may be missing.
  const int mechanism = gOptions->MainMechanism;
  mode_ = InitialModeForMechanism(mechanism);
  // The excited-nucleus mode starts from the fusion compound. The other modes, and this one when
  // there is no compound, start from the projectile; with neither, initial_ keeps its default.
  if (mode_ == kEvaporateExcitedNucleus && gFusionCompound != nullptr) initial_ = *gFusionCompound;
  else if (gProjectile != nullptr) initial_ = *gProjectile;
  SetNumberField(kEvapUpperEdit, "Upper excitation energy", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kEvapLowerEdit, "Lower excitation energy", InUnit(kNonNegativeRange, "MeV"));
  SetNumberField(kEvapCrossSectionEdit, "Production cross-section", InUnit(kNonNegativeRange, "mb"));
  // The last Z is watched too, although ReadInputs does not read it: a change makes the results
  // outdated, and CmCalculate takes the number from the field.
  for (int id : {kEvapUpperEdit, kEvapLowerEdit, kEvapCrossSectionEdit, kEvapLastZEdit})
    OnChange(id, [this] { ReadInputs(); });
  for (int file = 0; file < 3; ++file) {
    // Ticking a file counts as a change of input, because a file is written only by a run that was
    // given its name.
    OnCommand(kEvapFileRows[file].box, [this] { ReadInputs(); });
    OnCommand(kEvapFileRows[file].browse, [this, file] { BrowseResultFile(file); });
    OnCommand(kEvapFileRows[file].show, [this, file] { ShowResultFile(file); });
  }
  // The mode is the offset of its radio from kEvapModeRadio, so the three control numbers must
  // stay consecutive and in the order of the modes.
  for (int mode = 0; mode < 3; ++mode) OnCommand(kEvapModeRadio + mode, [this, mode] { ChooseMode(mode); });
  OnCommand(kEvapGaussianRadio, [this] { ChooseShape(); });
  OnCommand(kEvapRectangleRadio, [this] { ChooseShape(); });
  OnCommand(kEvapCalculate, [this] { CmCalculate(); });
  OnCommand(kEvapInitialButton, [this] { ChooseInitialNucleus(); });
  OnCommand(kEvapSettings, [this] { RunSettings(); });
  OnCommand(kEvapResiduePlot, [this] { PlotEvaporationChart(*this, kResidueChart); });
  OnCommand(kEvapTemperaturePlot, [this] { PlotEvaporationChart(*this, kTemperatureChart); });
  OnCommand(kEvapFissionExcitationPlot, [this] { PlotEvaporationChart(*this, kFissionExcitationChart); });
  OnCommand(kEvapFissionPlot, [this] { PlotEvaporationChart(*this, kFissionChannelChart); });
  OnCommand(kEvapBreakupPlot, [this] { PlotEvaporationChart(*this, kBreakupChannelChart); });
  OnCommand(kEvapExcitationPlot, [this] { PlotExcitationDistributions(*this); });
  OnCommand(kEvapPrefragmentPlot, [this] { PlotPrefragments(*this); });
  OnCommand(kEvapDecayChannels, [this] {
    // Selection and title are filled by the dialog's OK, which is why they are used only after
    // kIdOk.
    DecayChannelSelection selection;
    std::string title;
    if (TDecayChannelAnalysisDlg(this, &selection, &title).Execute() == kIdOk) PlotDecayChannel(*this, selection, title);
  });
  OnCommand(kEvapFissileNuclei, [this] {
    // The other dialog gets a copy, so what it does to the fragment does not reach the final
    // nucleus here.
    Creglage fragment(FinalNucleus());
    RunRegisteredDialog(kEvapFissileNucleiDialog, this, fragment);
  });
  OnCommand(kEvapHelpAbrasion, [] { OpenHelpContext(kEvapHelpAbrasion); });
  OnCommand(kEvapHelpFissile, [] { OpenHelpContext(kEvapHelpFissile); });
}

TEvaporationDlg::~TEvaporationDlg() = default;

void TEvaporationDlg::CmHelp() { OpenHelpContext(kEvaporationCalculatorDialog); }

void TEvaporationDlg::SetupWindow() {
  TCNSDlg::SetupWindow();
  ShowControl(kIdOk, false);
  // Setting the fields below would otherwise reach ReadInputs while they are half filled.
  // Readiness comes back only after ShowMode.
  SetReady(false);
  // The excitation window and the first cross section are both read from this table, so it must be
  // filled before them.
  FillFusionTargetTable();
  const ExcitationWindow window = ExcitationWindowFromFusionTable(gFusionTargetTable);
  upper_ = window.upper;
  lower_ = window.lower;
  crossSection_ = InitialCrossSectionFromFusionTable(gFusionTargetTable);
  lastZ_ = DefaultLastZ(FinalNucleus().GetZ(), initial_.GetZ());
  SetText(kEvapLastZEdit, Format("%.0f", lastZ_));
  SetChecked(kEvapModeRadio + mode_);
  SetChecked(shape_ == 0 ? kEvapGaussianRadio : kEvapRectangleRadio);
  SetChecked(kEvapFileRows[0].box, gEvaporationSettings.CreateCsReferences == 1);
  SetChecked(kEvapFileRows[1].box, gEvaporationSettings.CreatePdReferences == 1);
  // The fission file starts unticked each time, whereas the other two follow the evaporation
  // settings.
  SetChecked(kEvapFileRows[2].box, false);
  MakeResultFileNames(false);
  ShowMode();
  SetReady(true);
  FinishSetup();
  // Stated again after FinishSetup, so that the window opens with blank results and Calculate
  // enabled.
  calculated_ = false;
  ShowResults();
}

bool TEvaporationDlg::ChannelOn(int k) const { return gEvaporationChannels[k] != 0; }

void TEvaporationDlg::ShowMode() {
  // Writing the edits from code would otherwise call ReadInputs and throw away the run.
  auto quiet = SuspendNotifications();
  // The heading and three rows share one column layout, channel k being k controls after the first
  // of its row, so a channel that is off disappears from all four.
  for (int k = 0; k < kShownEvaporationChannels; ++k)
    for (int first : {kEvapChannelHead, kEvapParentRow, kEvapDaughterRow, kEvapSumRow}) ShowControl(first + k, ChannelOn(k));
  const bool excited = mode_ == kEvaporateExcitedNucleus;
  // Outside the excited mode the edits are blanked but the members keep their numbers. Coming back
  // to the mode therefore shows the earlier values again.
  SetText(kEvapUpperEdit, excited ? Format("%.1f", upper_) : " ");
  SetText(kEvapLowerEdit, excited ? Format("%.1f", lower_) : " ");
  SetText(kEvapCrossSectionEdit, excited ? Format("%.3g", crossSection_) : " ");
  for (int id : {kEvapUpperEdit, kEvapLowerEdit, kEvapCrossSectionEdit}) SetReadOnly(id, !excited);
  // The projectile is taken afresh each time, so a nucleus chosen in the excited mode does not
  // linger in the beam mode.
  if (mode_ == kEvaporateBeamFragments && gProjectile != nullptr) initial_ = *gProjectile;
  SetText(kEvapInitialName, initial_.GetText());
  ShowControl(kEvapInitialName, mode_ != kEvaporateInitialFile);
  EnableControl(kEvapInitialButton, excited);
  EnableControl(kEvapGaussianRadio, excited);
  EnableControl(kEvapRectangleRadio, excited);
  for (int id : {kEvapEpax, kEvapEpaxUnit, kEvapEpaxLabel}) ShowControl(id, mode_ == kEvaporateBeamFragments);
  // In the excited mode the initial cross section is the user's own input in the edit above, so
  // the computed one is hidden.
  for (int id : {kEvapInitialCS, kEvapInitialCSLabel, kEvapInitialCSUnit}) ShowControl(id, !excited);
}

void TEvaporationDlg::ShowFileRows() {
  for (int file = 0; file < 3; ++file) {
    const EvaporationFileRow& row = kEvapFileRows[file];
    // Unticked before the tick is read, so the row's two buttons go off in the same pass when
    // fission is switched off.
    if (file == 2 && !fissionOn_) SetChecked(row.box, false);
    const bool ticked = IsChecked(row.box);
    // Showing a file takes both a finished run and a tick; choosing its name takes only the tick.
    EnableControl(row.show, calculated_ && ticked);
    EnableControl(row.browse, ticked);
  }
  EnableControl(kEvapFileRows[2].box, fissionOn_);
  ShowControl(kEvapFissionExcitationLabel, fissionOn_);
  ShowControl(kEvapFissionExcitation, fissionOn_);
}

void TEvaporationDlg::ShowResults() {
  // The one place where an outdated run is released: callers clear calculated_ and call this
  // method, and need not touch run_ themselves.
  if (run_ && !calculated_) run_.reset();
  // Set before ShowFileRows, which reads it for the fission file and the fission excitation
  // fields.
  fissionOn_ = gEvaporationChannels[kChannelFission] == 1;
  const bool breakup = gEvaporationChannels[kChannelBreakup] != 0;
  auto quiet = SuspendNotifications();
  for (int id : {kEvapResiduePlot, kEvapTemperaturePlot, kEvapExcitationPlot, kEvapDecayChannels})
    EnableControl(id, calculated_);
  EnableControl(kEvapFissionPlot, calculated_ && fissionOn_);
  EnableControl(kEvapFissionExcitationPlot, calculated_ && fissionOn_);
  EnableControl(kEvapBreakupPlot, calculated_ && breakup);
  // With unchanged input there is nothing to compute again, so the button goes off after a run.
  // The file mode keeps it on, since there each run asks through its own dialog first.
  EnableControl(kEvapCalculate, !calculated_ || mode_ == kEvaporateInitialFile);
  ShowFileRows();
  // Each row has twelve cells: channels first, then cells 10 and 11 for sums, totals and names.
  // All are blanked up front because ShowFinalNucleus may fill only some of them.
  for (int first : {kEvapParentRow, kEvapDaughterRow, kEvapSumRow})
    for (int k = 0; k < 12; ++k) SetText(first + k, " ");
  for (int id : {kEvapResidueCS, kEvapInitialCS, kEvapNucleiCount, kEvapMeanExcitation, kEvapTemperature,
                 kEvapFissionExcitation, kEvapThreshold, kEvapSeparation, kEvapBarrier, kEvapEpax})
    SetText(id, " ");
  ShowControl(kEvapThresholdWarning, false);
  if (!calculated_ || !run_) return;
  if (mode_ == kEvaporateBeamFragments) {
    // A value for comparison: it comes from the EPAX parametrisation for the final nucleus and not
    // from the run.
    std::string epax = Format("%.2e", EPAX().CrossSectionOf(FinalNucleus(), kEvapEpaxMethod, false));
    TrimNumberText(epax);
    SetText(kEvapEpax, epax);
  }
  ShowFinalNucleus(*run_);
}

void TEvaporationDlg::ShowFinalNucleus(ManagementAbrationAblation& run) {
  const EvaporationReadout r = ReadEvaporationRun(run, FinalNucleus(), gEvaporationChannels[kChannelFission] != 0);
  SetText(kEvapNucleiCount, r.count);
  for (int k = 0; k < kShownEvaporationChannels; ++k)
    if (ChannelOn(k)) SetText(kEvapSumRow + k, r.channelSums[k]);
  SetText(kEvapSumRow + 10, r.initialTotal);
  SetText(kEvapSumRow + 11, r.residueTotal);
  // Count, channel sums and totals describe the whole run and are shown in any case. What follows
  // belongs to the final nucleus, so when the run did not reach it those cells stay as ShowResults
  // blanked them.
  if (!r.finalReached) return;
  SetText(kEvapInitialCS, r.initialCS);
  SetText(kEvapResidueCS, r.residueCS);
  SetText(kEvapParentRow + 10, r.incomingSum);
  SetText(kEvapDaughterRow + 10, r.outgoingSum);
  SetText(kEvapParentRow + 11, r.parentName);
  SetText(kEvapDaughterRow + 11, r.daughterName);
  SetText(kEvapMeanExcitation, r.meanExcitation);
  SetText(kEvapTemperature, r.temperature);
  SetText(kEvapFissionExcitation, r.fissionExcitation);
  SetText(kEvapThreshold, r.particleThreshold);
  SetText(kEvapSeparation, r.separationEnergy);
  SetText(kEvapBarrier, r.fissionBarrier);
  ShowControl(kEvapThresholdWarning, r.negativeThreshold);
  for (int k = 0; k < kShownEvaporationChannels; ++k)
    if (ChannelOn(k)) {
      SetText(kEvapParentRow + k, r.parents[k]);
      SetText(kEvapDaughterRow + k, r.daughters[k]);
    }
}

// Returned by reference so that BrowseResultFile can store a new name through it. Index 0 is the
// cross sections, 1 the references, and any other number the fission file.
std::string& TEvaporationDlg::ResultName(int file) {
  return file == 0 ? names_.crossSections : file == 1 ? names_.references : names_.fission;
}

void TEvaporationDlg::MakeResultFileNames(bool renaming) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The names depend on mode, initial nucleus, target and time, so they are made again when mode
  // or nucleus changes, which also replaces names chosen by browsing. The CSEV path takes part
  // only when renaming.
  names_ = MakeEvaporationResultNames(mode_, initial_, TargetNucleus(), local, gCrossSectionFolder,
                                      renaming ? gPaths[kCsevFilePath] : "");
  for (int file = 0; file < 3; ++file)
    SetText(kEvapFileRows[file].name, std::filesystem::path(ResultName(file)).filename().string());
}

void TEvaporationDlg::ReadInputs() {
  if (!IsReady()) return;
  // In the other modes the edits are blank or of no use, and reading them would disturb the
  // numbers kept for the excited mode.
  if (mode_ == kEvaporateExcitedNucleus) {
    // A field without a valid number, as may happen during typing, keeps the last one: with upper_
    // at 50 and the edit emptied, it stays 50.
    upper_ = FieldNumber(kEvapUpperEdit).value_or(upper_);
    lower_ = FieldNumber(kEvapLowerEdit).value_or(lower_);
    crossSection_ = FieldNumber(kEvapCrossSectionEdit).value_or(crossSection_);
  }
  calculated_ = false;
  ShowResults();
}

void TEvaporationDlg::MarkOutdated() {
  calculated_ = false;
  ShowResults();
}

void TEvaporationDlg::ChooseMode(int mode) {
  // Only the radio now checked passes, so a notice from one being switched off changes nothing.
  if (!IsReady() || !IsChecked(kEvapModeRadio + mode)) return;
  mode_ = mode;
  ShowMode();
  calculated_ = false;
  ShowResults();
  // Comes after ShowMode, which may have put the projectile into initial_, because the names are
  // built from that nucleus.
  MakeResultFileNames(false);
}

void TEvaporationDlg::ChooseShape() {
  if (!IsReady()) return;
  shape_ = IsChecked(kEvapGaussianRadio) ? 0 : 1;
  calculated_ = false;
  ShowMode();
  ShowResults();
}

bool TEvaporationDlg::MayReplaceResultFiles() {
  const std::array<bool, 3> ticked = {IsChecked(kEvapFileRows[0].box), IsChecked(kEvapFileRows[1].box),
                                      IsChecked(kEvapFileRows[2].box)};
  // One question for each ticked file that exists. The first answer other than Yes ends the loop
  // and the calculation; nothing is written or removed here.
  for (const std::string& path : ExistingResultFiles(names_, ticked))
    if (User().MessageBox(Format("The file %s exists already.\nReplace it?", path.c_str()), EvaporationAttentionCaption(),
                          mb::kYesNo | mb::kIconQuestion) != kIdYes)
      return false;
  return true;
}

void TEvaporationDlg::CmCalculate() {
  if (!NumbersValid()) return;
  lastZ_ = EvapCellNumber(Text(kEvapLastZEdit));
  const std::string problem = LastZProblem(mode_, lastZ_, initial_.GetZ());
  if (!problem.empty()) {
    // A last Z that does not suit the mode or the initial nucleus stops before the old run is
    // released; ShowResults then releases it, so no numbers stay beside the rejected input.
    User().MessageBox(problem, EvaporationAttentionCaption(), mb::kOk | mb::kIconInformation);
    calculated_ = false;
    ShowResults();
    return;
  }
  run_.reset();
  if (mode_ == kEvaporateInitialFile) {
    if (TEvapCalcFileDlg(this, fileStatistics_).Execute() != kIdOk) {
      // After Cancel the mode is chosen again for all three numbers, but ChooseMode lets just the
      // checked one through. That blanks the results and renews the file names.
      for (int mode = 0; mode < 3; ++mode) ChooseMode(mode);
      return;
    }
    if (gCsevAutoRename) {
      // Made after the file dialog has closed, so the names follow the CSEV path that stands in
      // the table by then. They may fall on files that exist, hence the question that follows.
      MakeResultFileNames(true);
      if (!MayReplaceResultFiles()) {
        calculated_ = false;
        ShowResults();
        return;
      }
    }
  }
  StartRun();
  // In the file mode the nucleus is taken from the projectile as it stands after the run, so this
  // line belongs behind StartRun.
  if (mode_ == kEvaporateInitialFile && gProjectile != nullptr) initial_ = *gProjectile;
  // Set before ShowResults, which would otherwise release the run just made.
  calculated_ = true;
  ShowResults();
}

void TEvaporationDlg::StartRun() {
  EvaporationFiles files;
  files.zcs = IsChecked(kEvapFileRows[0].box);
  files.zpd = IsChecked(kEvapFileRows[1].box);
  files.zfcs = IsChecked(kEvapFileRows[2].box);
  // An unticked file keeps an empty name beside its false flag.
  if (files.zcs) files.zcsName = names_.crossSections;
  if (files.zpd) files.zpdName = names_.references;
  if (files.zfcs) files.zfcsName = names_.fission;
  // The run reads its initial nuclei from the evaporation settings file entry.
  ScopedValue<std::string> initialFile(gPaths[kEvaporationSettingsFilePath],
                                       mode_ == kEvaporateInitialFile ? CsevFilePath()
                                                                      : gPaths[kEvaporationSettingsFilePath]);
  // The changed path lasts only until this method returns, so the run has to read its initial
  // nuclei within the constructor call below. In the other two modes the entry is replaced by
  // itself and nothing changes.
  const Celement finalNucleus = FinalNucleus();
  // The last Z is cut to a whole number, so 12.7 runs as 12. The bounds go in with the lower one
  // first.
  run_ = std::make_unique<ManagementAbrationAblation>(true, initial_, 0, EvaporationRunModeCode(mode_), false,
                                                      static_cast<int>(lastZ_), files, lower_, upper_, crossSection_,
                                                      shape_, &finalNucleus, 0);
}

void TEvaporationDlg::ChooseInitialNucleus() {
  if (gSelectedNucleus == nullptr) return;
  hide();
  // The shared selected nucleus carries the choice both ways: it is loaded with the present
  // nucleus, edited by the dialog and copied back only on OK. After Cancel initial_ is unchanged.
  gSelectedNucleus->SetNucleus(initial_);
  if (TCNSDlg(this, *gSelectedNucleus, "Choose initial nucleaus", 10, nullptr, false, kChooseNucleusDialog)
          .Execute() == kIdOk) {
    initial_ = *gSelectedNucleus;
    calculated_ = false;
    ShowResults();
    SetText(kEvapInitialName, initial_.GetText());
    // The initial nucleus is part of the result file names, so they have to follow it.
    MakeResultFileNames(false);
  }
  // The window was hidden for the time of the other dialog, so it must come back after OK and
  // Cancel alike; a return added in between would leave it out of sight.
  show();
  activateWindow();
}

void TEvaporationDlg::RunSettings() {
  hide();
  Creglage nucleus(FinalNucleus());
  // Beam fragments have a settings dialog of their own; the other two modes share one.
  const int settings = mode_ == kEvaporateBeamFragments ? kPrefragmentEvaporationDialog : kEvaporationSettingsDialog;
  if (RunRegisteredDialog(settings, this, nucleus) == kIdOk) {
    calculated_ = false;
    // The columns follow the evaporation channels, which the settings may have switched, so they
    // are laid out again before the results are blanked.
    ShowMode();
    ShowResults();
  }
  show();
  activateWindow();
}

void TEvaporationDlg::BrowseResultFile(int file) {
  FileDialogData& data = fileDialogs_[file];
  data.initialFolder = gCrossSectionFolder;
  data.fileName = ResultName(file);
  if (!ChooseFileToSave(data)) return;
  ResultName(file) = data.fileName;
  SetText(kEvapFileRows[file].name, std::filesystem::path(data.fileName).filename().string());
  // The last run did not write to the new name, so its results are dropped and the file can be
  // shown only after another run.
  calculated_ = false;
  ShowResults();
}

void TEvaporationDlg::ShowResultFile(int file) { (new TListWin(nullptr, ResultName(file), true))->show(); }

// Collects the present inputs and the statistics of the initial file for the notes. The numbers
// computed by the run are not among them.
std::array<std::string, 3> TEvaporationDlg::SummaryNotes() const {
  EvaporationRunSummary summary;
  summary.mode = mode_;
  summary.initial = initial_;
  if (gTargetBlock != nullptr) summary.targetName = gTargetBlock->Material().GetFusionComponentName();
  summary.csevName = std::filesystem::path(gPaths[kCsevFilePath]).filename().string();
  summary.excitationLower = lower_;
  summary.excitationUpper = upper_;
  summary.initialCrossSection = crossSection_;
  summary.statistics = fileStatistics_;
  return EvaporationSummaryNotes(summary);
}

void RegisterEvaporationCalculator() {
  RegisterDialog(kEvaporationCalculatorDialog, [](QWidget* parent, Creglage& nucleus) {
    // The setting nucleus goes before the one the launcher passes, which serves only when there is
    // no setting nucleus.
    auto* dialog = new TEvaporationDlg(parent, gSettingNucleus != nullptr ? *gSettingNucleus : nucleus);
    dialog->SetDeleteOnClose();
    dialog->Create();
    // Returned as soon as the window is created: the dialog is still open, so this value says
    // nothing about a calculation. The window deletes itself when closed, so the caller holds
    // nothing to free.
    return kIdOk;
  });
}

}  // namespace zefa::ui
