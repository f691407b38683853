/*
 * Runs a two-stage search for the fissile nuclei that feed a chosen final fragment. The state of
 * search_ steers the form: 0 before stage one, 1 after it and 2 when both are done. Edits go
 * straight into gOptions or gIfnSettings, then the search is recounted or reset as needed, and
 * ShowResults redraws the cells and buttons from the state. Cancel puts back the three options
 * saved at opening. A second, smaller dialog picks the list of nuclei for a batch run and hands
 * back its row count.
 */
#include "tools/dialogs/initial_fissile_nuclei_dialog.h"

#include <algorithm>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/abrasion_fission_dialog.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/compound.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/colour.h"
#include "platform/ui/shell_open.h"
#include "reactions/abrasion_fission_limits.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/dialogs/initial_fissile_nuclei_plots.h"
#include "tools/reactioncalc/two_column_file.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

constexpr unsigned kIfnOptionGroup = 17;
// Indexed by the statistics setting after clamping to 0..2, so the order must match that of the
// radio buttons.
constexpr const char* kStatisticsLegends[] = {
    "mean (StDev)", "prob(-vrns; +vrns), where\n\"prob\": more probable value;\n\"vrnc\":variance",
    "mdn (-vrns; +vrns), where\n\"mdn\" : median; \"vrnc\":variance"};

// The option cells: "%.3f" tidied for the coefficients, "%.1e" for the threshold.
std::string CoefficientText(double value) { return TidyNumber("%.3f", value); }

// Without a parent the viewer is a window of its own and is not destroyed with the dialog.
void ShowTextFile(const std::string& path) { (new TListWin(nullptr, path, true))->show(); }

FileDialogData ResultFileDialog(const char* filter, const char* extension) {
  FileDialogData data;
  data.flags = ofn::kOverwritePrompt | ofn::kPathMustExist;
  data.filter = filter;
  data.defaultExtension = extension;
  data.initialFolder = gCrossSectionFolder;
  return data;
}

}  // namespace

// A resource id of 0 stands for the standard dialog. The two file-dialog records are members, so
// each keeps its last settings and file name from one browse to the next.
T_InitFN_AF_Dlg::T_InitFN_AF_Dlg(QWidget* parent, const Celement& finalFragment, int resourceId)
    : Dialog(parent, resourceId != 0 ? resourceId : kInitialFissileNucleiDialog),
      search_(finalFragment),
      detailedDialog_(ResultFileDialog("FN cross-sections (*.zfncs)|*.zfncs|All files (*.*)|*.*|", "zfncs")),
      logDialog_(ResultFileDialog("IFN log file (*.log)|*.log|All files (*.*)|*.*|", "log")) {
  SetBackgroundColour(Rgb(190, 198, 198));
  SetStaticTextColour(Rgb(50, 0, 50));
  SetNumberField(kIfnZbCoefCell, "coef for Zb", kNonNegativeRange);
  SetNumberField(kIfnNbCoefCell, "coef for Nb", kNonNegativeRange);
  SetNumberField(kIfnThresholdCell, "Cross-section threshold", InUnit(kNonNegativeRange, "mb"));
  for (int id : {kIfnZbCoefCell, kIfnNbCoefCell}) OnChange(id, [this] { ReadCoefficients(); });
  OnChange(kIfnThresholdCell, [this] { ReadThreshold(); });
  // ReadCoefficients follows because it applies the coefficients to the search again and shows the
  // new Z_stop and N_stop.
  OnCommand(kIfnCoulombFissionBox, [this] {
    if (!IsReady()) return;
    gIfnSettings.coulombFission = IsChecked(kIfnCoulombFissionBox);
    ReadCoefficients();
  });
  OnCommand(kIfnOnePoint, [this] { ChoosePoints(false); });
  OnCommand(kIfnThreePoints, [this] { ChoosePoints(true); });
  for (int s = kIfnMean; s <= kIfnMedian; ++s) OnCommand(kIfnStatisticsRadio + s, [this, s] { ChooseStatistics(s); });
  OnCommand(kIfnCalculateOne, [this] { CalculateOne(); });
  OnCommand(kIfnCalculateTwo, [this] { CalculateTwo(); });
  // Each call checks the state itself. From state 0 both stages run; from state 1 the first call
  // returns at once and only stage two is done. If stage one does not reach state 1, stage two is
  // skipped.
  OnCommand(kIfnCalculateAll, [this] {
    CalculateOne();
    CalculateTwo();
  });
  OnCommand(kIfnFragmentButton, [this] { ChooseFragment(); });
  OnCommand(kIfnFissionProperties, [this] { RunSettingsDialog(kFissionPropertiesDialog); });
  OnCommand(kIfnEvaporationSettings, [this] { RunSettingsDialog(kEvaporationSettingsDialog); });
  OnCommand(kIfnPrefragmentExcitation, [this] {
    // The dialog opens on the projectile less one proton and one neutron: 238U with Z = 92 and N =
    // 146 gives Z = 91 and N = 145.
    if (gProjectile && gSelectedNucleus) gSelectedNucleus->Set(gProjectile->GetZ() - 1, gProjectile->GetN() - 1, 0);
    RunSettingsDialog(kPrefragmentExcitationDialog);
  });
  // Needs a redraw only, because the flag decides which file controls are enabled.
  OnCommand(kIfnDetailedBox, [this] {
    gIfnSettings.detailedOutput = IsChecked(kIfnDetailedBox);
    ShowResults();
  });
  OnCommand(kIfnLogBox, [this] {
    gIfnSettings.generalLog = IsChecked(kIfnLogBox);
    ShowResults();
  });
  OnCommand(kIfnShowEachRunBox, [this] { gIfnSettings.showAfterBatchRun = IsChecked(kIfnShowEachRunBox); });
  OnCommand(kIfnDetailedBrowse, [this] { BrowseResultFile(detailedDialog_, search_.detailedOutputPath); });
  OnCommand(kIfnLogBrowse, [this] { BrowseResultFile(logDialog_, search_.logPath); });
  OnCommand(kIfnDetailedShow, [this] { ShowTextFile(search_.detailedOutputPath); });
  OnCommand(kIfnLogShow, [this] { ShowTextFile(search_.logPath); });
  OnCommand(kIfnListButton, [this] { ChooseList(); });
  OnCommand(kIfnBatchButton, [this] { RunBatch(); });
  OnCommand(kIfnRegionPlot, [this] { PlotIfnRegionChart(this, search_); });
  OnCommand(kIfnGatedPlot, [this] { PlotIfnGatedChart(this, search_, true); });
  OnCommand(kIfnExcitationPlot, [this] { PlotIfnFragmentExcitation(this, search_); });
  OnCommand(kIfnVelocityPlot, [this] { PlotIfnVelocity(this, search_); });
  OnCommand(kIfnNucleonsPlot, [this] { PlotIfnEmittedNucleons(this, search_); });
}

void T_InitFN_AF_Dlg::SetupWindow() {
  const IfnSettings& s = gIfnSettings;
  SetChecked(s.threePoints ? kIfnThreePoints : kIfnOnePoint);
  SetChecked(kIfnStatisticsRadio + std::clamp(s.statistics, 0, 2));
  SetChecked(kIfnDetailedBox, s.detailedOutput);
  SetChecked(kIfnLogBox, s.generalLog);
  SetChecked(kIfnShowEachRunBox, s.showAfterBatchRun);
  SetChecked(kIfnCoulombFissionBox, s.coulombFission);
  // The cells write to gOptions while the user types, so the opening values are saved here for
  // CmCancel.
  savedZb_ = gOptions->AbrasionFissionZbCoef;
  savedNb_ = gOptions->AbrasionFissionNbCoef;
  savedThreshold_ = gOptions->AbrasionFissionCSthreshold;
  SetText(kIfnZbCoefCell, CoefficientText(savedZb_));
  SetText(kIfnNbCoefCell, CoefficientText(savedNb_));
  SetText(kIfnThresholdCell, Format("%.1e", savedThreshold_));
  SetText(kIfnFragmentButton, search_.FinalFragment().GetText());
  if (gProjectile != nullptr && gTargetBlock != nullptr)
    SetText(kIfnReactionText, Format("%s (%.1f MeV/u)  +  ", gProjectile->GetText().c_str(), gProjectile->GetEnergy()) +
                                  gTargetBlock->Material().GetFusionComponentName());
  search_.RebuildDetailedOutputName();
  ShowFileNames();
  // Set only after the cells are filled. Until then the change handlers return early, so that
  // filling one cell cannot store values read from a half-filled form.
  SetReady(true);
  search_.ApplyCoefficients();
  // Called directly because changes made before the dialog was ready were ignored; it shows the
  // stop values and the first results.
  ReadCoefficients();
  // A failed read can give a negative count, which becomes 0 and leaves the batch button disabled.
  listRows_ = std::max(ReadTwoColumnFile(gIfnListFile), 0);
  ShowListState();
}

void T_InitFN_AF_Dlg::ReadCoefficients() {
  if (!IsReady()) return;
  const std::optional<double> zb = FieldNumber(kIfnZbCoefCell);
  const std::optional<double> nb = FieldNumber(kIfnNbCoefCell);
  // Both coefficients are stored together or not at all. If one cell holds 1.5 and the other is
  // empty, gOptions keeps its former pair and the stop values show a dash.
  if (!zb || !nb) {
    SetText(kIfnZstopText, "Z_stop = -");
    SetText(kIfnNstopText, "N_stop = -");
    return;
  }
  gOptions->AbrasionFissionZbCoef = *zb;
  gOptions->AbrasionFissionNbCoef = *nb;
  search_.ApplyCoefficients();
  SetText(kIfnZstopText, Format("Z_stop = %3d", search_.Zstop()));
  SetText(kIfnNstopText, Format("N_stop = %3d", search_.Nstop()));
  ShowResults();
}

void T_InitFN_AF_Dlg::ReadThreshold() {
  if (!IsReady()) return;
  const std::optional<double> threshold = FieldNumber(kIfnThresholdCell);
  // Unfinished or refused text keeps the previous threshold and leaves the results as they are.
  if (!threshold) return;
  gOptions->AbrasionFissionCSthreshold = *threshold;
  // A count made with another threshold would size stage II wrongly.
  if (search_.State() >= 1) search_.Recount();
  ShowResults();
}

// For changes that call for a recount only once both stages are done. In state 1 the form is just
// redrawn, unlike after a new threshold or number of points, which recount from state 1 on.
void T_InitFN_AF_Dlg::RecountWhenDone() {
  if (search_.State() == 2) search_.Recount();
  ShowResults();
}

void T_InitFN_AF_Dlg::ChoosePoints(bool three) {
  // Choosing the current setting again returns here, which spares a needless recount.
  if (!IsReady() || gIfnSettings.threePoints == three) return;
  gIfnSettings.threePoints = three;
  // The name is rebuilt after the setting has changed and before the recount, so that the recount
  // finds the new name in place.
  search_.RebuildDetailedOutputName();
  ShowFileNames();
  if (search_.State() >= 1) search_.Recount();
  ShowResults();
}

void T_InitFN_AF_Dlg::ChooseStatistics(int statistics) {
  if (!IsReady() || gIfnSettings.statistics == statistics) return;
  gIfnSettings.statistics = statistics;
  search_.RebuildDetailedOutputName();
  ShowFileNames();
  RecountWhenDone();
}

void T_InitFN_AF_Dlg::CalculateOne() {
  // Stage one starts only from state 0, so finished results are never computed again by a second
  // click. The typed numbers must be valid as well.
  if (search_.State() != 0 || !NumbersValid()) return;
  search_.RunStageOne(true);
  ShowResults();
}

void T_InitFN_AF_Dlg::CalculateTwo() {
  // Stage two builds on stage one and so runs from state 1 only.
  if (search_.State() != 1 || !NumbersValid()) return;
  search_.RunStageTwo();
  ShowResults();
}

void T_InitFN_AF_Dlg::RunBatch() {
  if (listRows_ <= 0) return;
  // The batch works on the same search_ as the form. The callback shows the fragment, file names
  // and results it holds at that moment and plots the gated chart. The lines after the run repeat
  // the refresh, because the fragment may have changed since the last callback.
  search_.RunBatch(gIfnListFile, listRows_, [this] {
    SetText(kIfnFragmentButton, search_.FinalFragment().GetText());
    ShowFileNames();
    ShowResults();
    PlotIfnGatedChart(this, search_, false);
  });
  SetText(kIfnFragmentButton, search_.FinalFragment().GetText());
  ShowFileNames();
  ShowResults();
}

void T_InitFN_AF_Dlg::ChooseFragment() {
  // The chooser edits a copy, so leaving it without OK changes neither the search nor its results.
  Celement chosen = search_.FinalFragment();
  if (TCNSDlg(this, chosen, "Choose Final Fission Fragment", 10, nullptr, false, kChooseNucleusDialog).Execute() !=
      kIdOk)
    return;
  search_.SetFinalFragment(chosen);
  // Results of the former fragment do not apply to the new one, so the search starts over.
  search_.Reset();
  SetText(kIfnFragmentButton, search_.FinalFragment().GetText());
  ShowFileNames();
  ShowResults();
}

void T_InitFN_AF_Dlg::RunSettingsDialog(int resourceId) {
  // The registered dialogs are passed the selected nucleus by reference, so one must exist. Only
  // an accepted dialog goes on to the reset.
  if (gSelectedNucleus == nullptr || RunRegisteredDialog(resourceId, this, *gSelectedNucleus) != kIdOk) return;
  // The accepted settings may change the physics of both stages, so the search is reset and not
  // merely recounted.
  search_.Reset();
  ShowResults();
}

// The path is a reference to a member of search_, so the assignment takes effect at once and a
// finished search is recounted with the new file already set.
void T_InitFN_AF_Dlg::BrowseResultFile(FileDialogData& data, std::string& path) {
  data.fileName = path;
  if (!ChooseFileToSave(data)) return;
  path = data.fileName;
  ShowFileNames();
  RecountWhenDone();
}

void T_InitFN_AF_Dlg::ChooseList() {
  int rows = 0;
  // The local count replaces listRows_ only on OK; after Cancel the former list stays usable.
  if (TIFNlistDlg(this, rows).Execute() != kIdOk) return;
  listRows_ = rows;
  ShowListState();
}

void T_InitFN_AF_Dlg::ShowFileNames() {
  SetText(kIfnDetailedName, ExtractFileName(search_.detailedOutputPath, false));
  SetText(kIfnLogName, ExtractFileName(search_.logPath, false));
}

void T_InitFN_AF_Dlg::ShowListState() {
  EnableControl(kIfnBatchButton, listRows_ > 0);
  SetText(kIfnListButton, listRows_ < 1 ? "no file   or   bad file"
                                         : ExtractFileName(gIfnListFile, false) + Format("   [n=%d]", listRows_));
}

void T_InitFN_AF_Dlg::ShowResults() {
  const int state = search_.State();
  // Stage-one figures appear from state 1 on, gated ones only in state 2. In state 1 the form thus
  // shows the region's total and counts, dashes for the gated cross section and statistics, and
  // only the second calculation and "all" enabled.
  const bool one = state >= 1, two = state == 2;
  SetText(kIfnRegionTotal, one ? Format("%.2e", search_.TotalCrossSection()) : "---");
  SetText(kIfnRegionCount, one ? Format("%d", search_.InRegion()) : "---");
  SetText(kIfnUsedCount, one ? Format("%d", search_.Used()) : "---");
  // The setting is used as an array index, so it is brought into 0..2 first.
  const int statistics = std::clamp(gIfnSettings.statistics, 0, 2);
  SetText(kIfnStatisticsLegend, kStatisticsLegends[statistics]);
  SetText(kIfnGatedCSText, two ? Format("%.2e", search_.GatedCrossSection()) : "---");
  struct Shown {
    int id;
    const IfnStatistic& value;
    int decimals;
  };
  const Shown shown[] = {{kIfnFragmentExcitationText, search_.Statistic(kIfnFragmentExcitation), 1},
                         {kIfnVelocityText, search_.Statistic(kIfnVelocity), 3},
                         {kIfnNucleonsText, search_.Statistic(kIfnNucleons), 2},
                         {kIfnFissileExcitationText, search_.Statistic(kIfnFissileExcitation), 1},
                         {kIfnFissileZText, search_.ZStatistic(), 2},
                         {kIfnFissileNText, search_.NStatistic(), 2}};
  // No fissile nucleus feeding the fragment leaves its statistics without a value.
  const bool fed = two && search_.GatedCrossSection() > 0;
  // The decimals follow the quantity: velocity takes 3, the excitation energies 1 and the nucleon
  // numbers 2.
  for (const Shown& s : shown) SetText(s.id, fed ? StatisticText(s.value, statistics, s.decimals) : "---");
  EnableControl(kIfnRegionPlot, state > 0);
  EnableControl(kIfnCalculateAll, state < 2);
  EnableControl(kIfnCalculateOne, state == 0);
  EnableControl(kIfnCalculateTwo, state == 1);
  for (int id : {kIfnGatedPlot, kIfnExcitationPlot, kIfnVelocityPlot, kIfnNucleonsPlot}) EnableControl(id, two);
  const bool detailed = gIfnSettings.detailedOutput, log = gIfnSettings.generalLog;
  EnableControl(kIfnDetailedName, detailed);
  EnableControl(kIfnDetailedBrowse, detailed);
  EnableControl(kIfnDetailedShow, detailed && two);
  // The log controls follow their check box alone, whereas showing the detailed output also needs
  // a finished search.
  for (int id : {kIfnLogName, kIfnLogBrowse, kIfnLogShow}) EnableControl(id, log);
}

void T_InitFN_AF_Dlg::CmOk() {
  // The edits are already in gOptions, so OK has nothing to store; coefficients that fail the
  // check keep the dialog open.
  if (!AbrasionFissionCoefficientsValid(*gOptions)) return;
  // Marks the option group as changed, then clears the box so that the request is carried out
  // once.
  if (IsChecked(kIfnMakeDefault)) {
    MarkOptionGroupChanged(kIfnOptionGroup);
    SetChecked(kIfnMakeDefault, false);
  }
  CloseWindow(kIdOk);
}

void T_InitFN_AF_Dlg::CmCancel() {
  gOptions->AbrasionFissionZbCoef = savedZb_;
  gOptions->AbrasionFissionNbCoef = savedNb_;
  gOptions->AbrasionFissionCSthreshold = savedThreshold_;
  Dialog::CmCancel();
}

void T_InitFN_AF_Dlg::CmHelp() { OpenHelpContext(kInitialFissileNucleiDialog); }

// Works on a copy of the list path. The caller's row count is held by reference and written only
// in CmOk, so the referenced variable must outlive the dialog.
TIFNlistDlg::TIFNlistDlg(QWidget* parent, int& rows, int resourceId)
    : Dialog(parent, resourceId), rows_(rows), path_(gIfnListFile), hasFile_(!gIfnListFile.empty()) {
  OnCommand(17481, [this] { OpenFile(); });
  OnCommand(17482, [this] {
    std::string path = path_;
    MakeAbsolutePath(path, gCrossSectionFolder);
    ShowTextFile(path);
  });
  // Drops only the flag; the path stays and is proposed again by "Open file".
  OnCommand(17495, [this] {
    hasFile_ = false;
    ShowList();
  });
}

void TIFNlistDlg::SetupWindow() {
  if (hasFile_) {
    // The path is made absolute before reading, so a relative one is resolved against the
    // cross-section folder and not the working directory.
    MakeAbsolutePath(path_, gCrossSectionFolder);
    count_ = ReadTwoColumnFile(path_);
  }
  ShowList();
}

void TIFNlistDlg::ShowList() {
  SetText(17483, hasFile_ ? ExtractFileName(path_, true) : "--- absent ---");
  SetText(17486, hasFile_ ? Format("%d", count_) : " ");
  EnableControl(17482, hasFile_);
  EnableControl(17495, hasFile_);
}

void TIFNlistDlg::OpenFile() {
  FileDialogData data;
  data.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  data.filter = "ZN list file (*.ZN)|*.ZN|All files (*.*)|*.*|";
  data.defaultExtension = kZnListExtension;
  // Starts in the folder of the present list, or in the cross-section folder when there is none.
  data.initialFolder = path_.empty() ? gCrossSectionFolder : DirectoryPart(path_);
  data.fileName = path_;
  if (!ChooseFileToOpen(data)) return;
  path_ = data.fileName;
  count_ = ReadTwoColumnFile(path_);
  // A file without rows, or one that cannot be read, is not accepted and shows as absent.
  hasFile_ = count_ > 0;
  ShowList();
}

void TIFNlistDlg::CmOk() {
  gIfnListFile = path_;
  // The caller gets 0 for a cleared, empty or failed list, which disables its batch button. A list
  // of 12 rows gives 12 and appears there as "[n=12]".
  rows_ = hasFile_ ? std::max(count_, 0) : 0;
  CloseWindow(kIdOk);
}

// Enters the dialog in the registry under its resource id as a modeless one, so it does not block
// the program's other windows.
void RegisterInitialFissileNucleiDialog() {
  RegisterModelessDialog<T_InitFN_AF_Dlg>(kInitialFissileNucleiDialog);
}

}  // namespace zefa::ui
