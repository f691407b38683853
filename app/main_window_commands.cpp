// The main window's command table: the ids it handles and their handlers.
// A command whose handler has not been built has none here, so its menu item
// and button are greyed.

#include "app/about_box.h"
#include "app/batch_host.h"
#include "app/data_fit_commands.h"
#include "app/dialog_launchers.h"
#include "app/experiment_commands.h"
#include "app/help_commands.h"
#include "app/identification_plot_commands.h"
#include "app/main_window.h"
#include "app/monte_carlo_launch.h"
#include "app/optics_report_commands.h"
#include "app/plot_dialog_installer.h"
#include "app/preferences_dialog.h"
#include "app/rate_charts.h"
#include "app/reverse_configuration.h"
#include "app/target_wedge_dialog.h"
#include "app/transport_import.h"
#include "beamline/optics_recalculation.h"
#include "commands/block_distribution_command.h"
#include "commands/cross_section_plot_command.h"
#include "commands/fission_plot_requests.h"
#include "commands/isomer_gamma_commands.h"
#include "beamline/quad_field_scratch.h"
#include "commands/matrix_envelope_dialog.h"
#include "commands/optics_line_plots.h"
#include "commands/plot_options_dialog.h"
#include "commands/property_plot_commands.h"
#include "commands/scan_commands.h"
#include "commands/charge_state_energy_plots.h"
#include "commands/energy_loss_plot_commands.h"
#include "commands/range_distribution_command.h"
#include "commands/scattering_plot_commands.h"
#include "commands/secondary_reaction_plot_command.h"
#include "commands/selection_plot_commands.h"
#include "commands/velocity_after_reaction_command.h"
#include "editors/blocks/ideal_magnet_dialog.h"
#include "editors/blocks/rf_optimization_dialog.h"
#include "editors/blocks/rf_optimization_run.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "editors/design_matrices/block_dialog_registration.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/design_matrices/matrix_calculator_dialog.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "editors/fission/barrier_potential_plot.h"
#include "editors/fission/coulomb_fission_plots.h"
#include "editors/fission/differential_converter_dialog.h"
#include "editors/fission/fission_barrier_dialog.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "editors/fission/mechanism_dialogs.h"
#include "editors/fission/model_settings_commands.h"
#include "editors/fission/range_dialogs.h"
#include "editors/fission/secondary_reactions_dialog.h"
#include "editors/mechanisms/charge_combination_dialogs.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/model_dialogs.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "editors/nucleus_target/profile_files.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/printer.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "tools/dialogs/database_dialogs.h"
#include "tools/dialogs/optics_fit_dialog.h"
#include "tools/dialogs/beam_and_fusion_tools.h"
#include "tools/dialogs/evaporation_calculator_dialog.h"
#include "tools/dialogs/pickup_dialog.h"
#include "tools/dialogs/branching_ratio_dialog.h"
#include "tools/dialogs/decay_analysis_dialog.h"
#include "tools/dialogs/decay_calculator_dialog.h"
#include "tools/dialogs/energy_loss_calculator_dialog.h"
#include "tools/dialogs/error_of_mean_dialog.h"
#include "tools/dialogs/foil_lifetime_dialog.h"
#include "tools/dialogs/fusion_information_dialog.h"
#include "tools/dialogs/bi_search_dialog.h"
#include "tools/dialogs/hfb_mass_converter_dialog.h"
#include "tools/dialogs/moter_plot_dialog.h"
#include "tools/dialogs/kinematics_calculator_dialog.h"
#include "tools/dialogs/physical_calculator_dialog.h"
#include "tools/dialogs/pocket_calculator_dialog.h"
#include "tools/dialogs/isotopes_dialog.h"
#include "tools/dialogs/initial_fissile_nuclei_dialog.h"
#include "tools/dialogs/radiation_calculator_dialog.h"
#include "tools/dialogs/radiation_length_dialog.h"
#include "tools/dialogs/production_statistics_dialog.h"
#include "tools/dialogs/spectrometer_utility_dialog.h"
#include "tools/dialogs/reaction_characteristics_dialogs.h"
#include "tools/dialogs/settings_printout_dialog.h"
#include "tools/dialogs/range_optimiser_dialog.h"
#include "tools/dialogs/twinsol_dialog.h"
#include "tools/dialogs/isol_catcher_dialog.h"
#include "views/dialog_registry.h"
#include "views/gamma_detection_dialog.h"
#include "views/iso_table.h"
#include "views/optional_views.h"

namespace zefa {

namespace {

// A modeless window that deletes itself when closed.
void ShowModeless(ui::Dialog* dialog) {
  // The callers pass a freshly allocated dialog and keep no pointer to it, so the dialog must free
  // itself. The flag is set before Create so that no window is ever on screen without it.
  dialog->SetDeleteOnClose();
  dialog->Create();
}

}  // namespace

// Fills the command table in one pass. The handlers capture this and read members such as
// isoTable_ or documents_ when the command is chosen, not now, so the window must outlive its
// bindings. Simple commands are bound here directly; larger groups are bound by the Bind and
// Register functions, which receive the window and whatever callbacks they need. A new command
// needs an entry here or in one of those functions, otherwise its menu item stays grey.
void TMainWindow::BindCommands() {
  InstallPlotOptionDialogs();
  // This id and the next run the same refresh, so a change to RefreshSetupAndMenus affects both
  // commands.
  OnCommand(kCmSetupLayout, [this] { RefreshSetupAndMenus(); });
  OnCommand(kCmRefreshSetupAndMenus, [this] { RefreshSetupAndMenus(); });
  OnCommand(kCmRefreshIsoTable, [this] { RefreshIsoTable(); });
  OnCommand(kCmChooseNucleusOnChart, [this] {
    // The chart may not exist, and the pointer is tested when the command runs, so a chart created
    // or removed later is handled. Without a chart the command does nothing. The result of
    // ChooseNucleus is dropped here, unlike in pickOnChart below.
    if (isoTable_) isoTable_->ChooseNucleus();
  });
  OnCommand(kCmChooseNucleus, [this] { CmChooseNucleus(); });
  OnCommand(kCmChooseNucleusWithCharges, [this] { CmChooseNucleusWithCharges(); });
  OnCommand(kCmSettingFragment, [this] { CmSettingFragment(); });
  OnCommand(kCmOneNucleus, [this] { calculations_.CmOneNucleus(); });
  OnCommand(kCmTransmissionArea, [this] { calculations_.CmTransmissionArea(); });
  OnCommand(kCmTransmissionAllNuclei, [this] { calculations_.CmTransmissionAllNuclei(); });
  OnCommand(kCmTransmissionPreviousArea, [this] { calculations_.CmTransmissionPreviousArea(); });
  OnCommand(kCmCalculateAllMechanisms, [this] { calculations_.CalculateAllMechanisms(); });
  OnCommand(kCmTuneOnBeamAxis, [this] { calculations_.CmTuneOnBeamAxis(); });
  OnCommand(kCmTuneAtSlitMiddle, [this] { calculations_.CmTuneAtSlitMiddle(); });
  OnCommand(kCmTuneForPrimaryBeam, [this] { calculations_.CmTuneForPrimaryBeam(); });
  OnCommand(kCmDocumentOpen, [this] { documents_.CmFileOpen(); });
  OnCommand(kCmDocumentSave, [this] { documents_.CmFileSave(); });
  OnCommand(kCmDocumentSaveAs, [this] { documents_.CmFileSaveAs(); });
  OnCommand(kCmDocumentView, [this] { documents_.CmFileView(); });
  OnCommand(kCmAppendBlocks, [this] { documents_.CmAppendBlocks(); });
  OnCommand(kCmOpenSeparatorExample, [this] { documents_.CmOpenSeparatorExample(); });
  OnCommand(kCmConfigurationLoad, [this] { configuration_.CmConfigurationLoad(); });
  OnCommand(kCmConfigurationSave, [this] { configuration_.CmConfigurationSave(); });
  OnCommand(kCmConfigurationView, [this] { configuration_.CmConfigurationView(); });
  OnCommand(kCmOptionsLoad, [this] { configuration_.CmOptionsLoad(); });
  OnCommand(kCmOptionsSave, [this] { configuration_.CmOptionsSave(); });
  OnCommand(kCmOptionsView, [this] { configuration_.CmOptionsView(); });
  OnCommand(kCmSetRfOptimizationLog, [this] { configuration_.CmSetRfOptimizationLog(); });
  // The four commands differ just in the id they pass on, so one loop binds them. The id is
  // captured by value: the loop variable is gone by the time a handler runs, and a reference to it
  // would dangle.
  for (int id : {ui::kCmChooseProfileFileForOpen, ui::kCmChooseProfileFileForSave, ui::kCmChooseShapeFileForOpen,
                 ui::kCmChooseShapeFileForSave})
    OnCommand(id, [id] { ui::RunChooseProfileFile(id); });
  OnCommand(kCmComments, [this] { EditComment(); });
  // Each action has a block of consecutive ids, one per report kind, and the handler subtracts the
  // first id to get a kind counted from 0. The id kCmResultsViewFirst + 2, for example, calls
  // CmResultsView(2). The last id of a block is first + kResultsReportKinds - 1, so the id blocks
  // must be at least that long and must not overlap. Without a report writer none of the three is
  // bound here.
  if (HasResultsReportWriter()) {
    OnCommandRange(kCmResultsMakeFirst, kCmResultsMakeFirst + kResultsReportKinds - 1,
                   [this](int id) { configuration_.MakeResultsFile(id - kCmResultsMakeFirst); });
    OnCommandRange(kCmResultsViewFirst, kCmResultsViewFirst + kResultsReportKinds - 1,
                   [this](int id) { configuration_.CmResultsView(id - kCmResultsViewFirst); });
    OnCommandRange(kCmResultsPrintFirst, kCmResultsPrintFirst + kResultsReportKinds - 1,
                   [this](int id) { configuration_.CmResultsPrint(id - kCmResultsPrintFirst); });
  }
  // Bound just when a launcher is present at this moment; one that appears after BindCommands has
  // run does not enable the command. The handler passes its own id on to CmMonteCarlo.
  if (HasMonteCarloLauncher())
    OnCommand(kCmMonteCarloStripper, [this] { CmMonteCarlo(window(), kCmMonteCarloStripper); });
  // Two different clearing methods sit behind similar ids: this one runs ClearChangedCalculations,
  // while kCmDropCalculations runs ClearCalculations. The prefragment options below use the first,
  // the optics report commands the second.
  OnCommand(kCmClearCalculations, [this] { ClearChangedCalculations(); });
  OnCommand(kCmDropCalculations, [this] { ClearCalculations(); });
  OnCommand(kCmClearAllRateCalculations, [this] { CmClearAllCalculations(); });
  OnCommand(kCmRefreshSetupPanel, [this] { RefreshSetupPanel(); });
  OnCommand(kCmResetAndRefreshAll, [this] { ResetAndRefreshAll(); });
  OnCommand(kCmResetCalculation, [this] { ResetCalculation(); });
  OnCommand(kCmAfterRateDialog, [this] { AfterRateDialog(); });
  // The handler passes on the id itself, not an offset from the first one as the results commands
  // do, so ForwardScrollCommand has to work with full command ids.
  OnCommandRange(kCmMapScrollFirst, kCmMapScrollLast, [this](int id) { ForwardScrollCommand(id); });
  OnCommand(kCmToggleNavigation, [this] { ToggleNavigation(); });
  OnCommand(kCmArrangeViews, [this] { ArrangeViews(); });
  InstallOptionalViews(*this, [this] { ArrangeViews(); });
  OnCommand(kCmClearModelCaches, [this] { CmClearModelCaches(); });
  OnCommand(kCmClearSelectedNucleus, [this] { CmClearSelectedNucleus(); });
  OnCommand(kCmClearSecondaryReactions, [this] { ClearSecondaryReactions(); });
  OnCommand(kCmChargeStateBox, [this] { CmChargeStateBox(); });
  OnCommand(kCmUpdateUserFolder, [this] { OfferPackageFiles(); });
  OnCommand(kCmAbout, [this] { ZEFAabout(window(), VersionText(), RevisionText()); });
  OnCommand(kCmProjectWebSite, [] { ui::OpenHelpDocument(""); });
  // The modal dialogs here are temporaries: they live until Execute returns and are destroyed at
  // the end of the statement. Nothing may keep a pointer to such a dialog afterwards.
  OnCommand(ui::kCmPreferences, [this] { ui::TOptDlg(window()).Execute(); });
  OnCommand(kCmProductionMechanism, [this] { ui::TMechanismDlg(window()).Execute(); });
  OnCommand(kCmSpectrometerDesign, [this] { ui::TSpectrometerDlg(window()).Execute(); });
  OnCommand(kCmFastOpticsTable, [this] { ui::TSetupQuadDlg(window()).Execute(); });
  // A modeless dialog outlives the handler that opens it, so it is allocated on the heap and
  // handed to ShowModeless. A temporary, as used for the modal dialogs, would be destroyed as soon
  // as the handler returned.
  OnCommand(kCmMatrixCalculator, [this] { ShowModeless(new ui::TCalculatorMatrixDlg(window())); });
  OnCommand(ui::kCmIdealMagnet, [this] { ui::OpenIdealMagnetWindow(window()); });
  OnCommand(ui::kCmStripperFoilLifetime, [this] { ShowModeless(new ui::TFoilLifeTimeDlg(window())); });
  OnCommand(ui::kCmMathematicalCalculator, [this] { ShowModeless(new ui::TCalc(window())); });
  OnCommand(ui::kCmErrorOfMean, [this] { ShowModeless(new ui::TErrorMeanDlg(window())); });
  OnCommand(ui::kCmHfbMassConverter, [this] { ShowModeless(new ui::T_KAVOmassDlg(window())); });
  OnCommand(ui::kCmMoterPlot, [this] { ui::OpenMoterPlotDialog(window(), ui::kMoterFromMenu); });
  OnCommand(kCmGammaRegistration, [this] { ui::OpenGammaDetector(window()); });
  OnCommand(kCmFissionProperties, [this] { ui::TFissionPropertiesDlg(window()).Execute(); });
  OnCommand(ui::kCmSecondaryReactions, [this] { ui::TSecReactDlg(window()).Execute(); });
  ui::RegisterBlockToolDialogs();
  // True when the chart exists and ChooseNucleus returns 1; the first test guards the pointer, so
  // a missing chart counts as nothing picked. The lambda is a local of this method, so the
  // handlers below capture a copy of it; a reference would dangle once BindCommands returns.
  const auto pickOnChart = [this] { return isoTable_ && isoTable_->ChooseNucleus() == 1; };
  OnCommand(kCmOptimumChargeCombination,
            [this, pickOnChart] { ui::RunOptimumChargeCombination(window(), pickOnChart); });
  // Besides the chart picker, this dialog receives a callback to ClearChangedCalculations, which
  // the charge combination and prefragment excitation commands on either side of it do not get.
  OnCommand(kCmPrefragmentOptions, [this, pickOnChart] {
    ui::RunPrefragmentOptions(window(), pickOnChart, [this] { ClearChangedCalculations(); });
  });
  OnCommand(kCmPrefragmentExcitation, [this, pickOnChart] { ui::RunPrefragmentExcitation(window(), pickOnChart); });
  // Registration calls like this one are given no window. A registered dialog is opened later by
  // its id through ui::RunRegisteredDialog, which gets the parent window at that point, as the
  // transmission statistics and fission barrier commands show.
  ui::RegisterModelDialogs();
  ui::RegisterChooseResidueDialog();
  ui::RegisterExperimentDialogs();
  OnCommand(ui::kCmBeam, [this] { ui::CmBeam(window()); });
  OnCommand(ui::kCmTarget, [this] { ui::CmTarget(window()); });
  OnCommand(ui::kCmStripper, [this] { ui::CmStripper(window()); });
  OnCommand(ui::kCmTransmissionStatistics, [this] {
    // The dialog is given the setting nucleus by dereferencing the pointer, so with no setting
    // nucleus the command does nothing. The test is made at each use because the global can change
    // after binding.
    if (gSettingNucleus != nullptr)
      ui::RunRegisteredDialog(ui::kTransmissionStatisticsDialog, window(), *gSettingNucleus);
  });
  ui::RegisterFissionPropertiesDialogs();
  ui::RegisterFissionBarrierDialog();
  ui::RegisterFissionMechanismDialogs();
  ui::RegisterRangeDialogs();
  // The window is passed as a callback here and asked for when needed, whereas the calls that
  // follow take the value window() has now. It must therefore already be valid when BindCommands
  // runs.
  ui::BindModelSettingsCommands(*this, [this] { return window(); });
  RegisterIdentificationPlotCommands(*this, window(), *this, calculations_);
  RegisterBlockDistributionCommands(*this, window(), *this, calculations_);
  // The document name is passed as a callback, so a command sees the name current when it asks,
  // even after a later open or save. An unnamed document gives an empty string in place of
  // DocumentFile().
  BindIsomerGammaCommands(*this, window(), [this] { return DocumentUnnamed() ? std::string() : DocumentFile(); });
  BindScatteringPlotCommands(*this, window());
  BindRangeDistributionCommand(*this, window(), *this, calculations_);
  BindEnergyLossPlotCommands(*this, window());
  BindSecondaryReactionPlotCommand(*this, window(), *this);
  BindChargeStateEnergyPlots(*this, window());
  ui::RegisterRfOptimizationDialog();
  OnCommand(ui::kCmRfSeparatorScan, [] { ui::CmRFSeparatorOptimization(); });
  ui::RegisterDecayCalculatorDialogs();
  ui::RegisterBiSearchDialog();
  ui::RegisterIsotopesDialog();
  ui::RegisterDecayAnalysisDialog();
  ui::RegisterBranchingRatioDialog();
  ui::RegisterRadiationLengthDialog();
  ui::RegisterSettingsPrintoutDialog();
  ui::RegisterSpectrometerUtilityDialog();
  ui::RegisterProductionStatisticsDialog();
  ui::RegisterRadiationCalculatorDialog();
  ui::RegisterTwinsolDialog();
  ui::RegisterIsolCatcherDialog();
  ui::RegisterRangeOptimDialog();
  ui::RegisterInitialFissileNucleiDialog();
  ui::RegisterDatabaseDialogs();
  ui::RegisterKinematicsCalculatorDialog();
  ui::RegisterReactionCharacteristicsDialog();
  ui::RegisterPhysicalCalculator();
  ui::RegisterEnergyLossCalculator();
  ui::RegisterBeamAndFusionTools();
  ui::RegisterEvaporationCalculator();
  ui::RegisterPickupDialog();
  ui::RegisterPlotOptionsDialog(ui::kPlotOptionsDialog);
  // The callback takes just the command id and adds the window and the calculations itself, so the
  // selection plot code can start a block distribution plot without knowing about either.
  ui::BindSelectionPlotCommands(*this, window(),
                                [this](int id) { PlotBlockDistributions(id, window(), *this, calculations_); });
  OnCommand(ui::kCmCopyQuadFieldsToScratch, [] { CopyQuadFieldsToScratch(); });
  BindOpticsLinePlotCommands(*this, window());
  ui::BindOpticsFitCommand(
      *this, window(), [this] { return DocumentUnnamed() ? std::string() : DocumentFile(); },
      [this] { RefreshSetupPanel(); });
  ui::BindDialogLaunchers(*this, window());
  ui::BindDataFitCommands(*this, window(), [this] { return DocumentUnnamed() ? std::string() : DocumentFile(); });
  // The last callback runs its steps in a fixed order. Calculated results are cleared first
  // because they belong to the old optics, then the optics are recalculated, and the refresh comes
  // last so that the panel and menus show the new state. Note that the file callback returns
  // DocumentFile() even for an unnamed document, unlike the similar callbacks in this method.
  BindOpticsReportCommands(*this, {this, [this] { return DocumentFile(); }, [this] {
                                     ClearCalculations();
                                     RecalculateOptics();
                                     RefreshSetupAndMenus();
                                   }});
  BindHelpCommands(*this, window());
  BindRateChartCommands(*this, window());
  OnCommand(kCmImportTransport, [this] { CmImportTransport(*this, documents_); });
  // Both reversal commands run the same function and differ just in the mode passed, kTurnAround
  // here and kGoBackwards in the next.
  OnCommand(kCmReverseForward, [this] { CmReverseConfiguration(kTurnAround, *this, documents_); });
  OnCommand(kCmReverseBackward, [this] { CmReverseConfiguration(kGoBackwards, *this, documents_); });
  ui::RegisterTargetWedgeDialog();
  // The scan commands get their own copy of pickOnChart, and the document name is again a
  // callback, this time asking documents_ directly.
  RegisterScanCommands(*this, window(), *this, calculations_, pickOnChart, [this] {
    return documents_.DocumentUnnamed() ? std::string() : documents_.DocumentFile();
  });
  // The registry is asked now, while binding, not when the command is chosen. The registration
  // calls above must therefore come first; with this test moved ahead of them, the command would
  // stay unbound.
  if (ui::IsDialogRegistered(ui::kFissionBarrierDialog))
    OnCommand(kCmFissionBarrier, [this] {
      // A nucleus from the barrier potential plot replaces the selected nucleus before the dialog
      // opens. This writes to the shared global selection, so the change remains after the dialog
      // closes. With a null result the dialog opens on the current selection.
      if (const Celement* fissile = ui::BarrierPotentialNucleus()) gSelectedNucleus->SetNucleus(*fissile);
      ui::RunRegisteredDialog(ui::kFissionBarrierDialog, window(), *gSelectedNucleus);
    });
  OnCommand(kCmPrinterSetup, [this] {
    // There may be no program printer; the command then does nothing.
    if (ui::Printer* printer = ui::ProgramPrinter()) printer->Setup(window());
  });
  // The host is shared because the local pointer goes away when BindCommands returns: the copy
  // captured by the handler below keeps it alive for as long as the command is bound. One host
  // thus serves every batch run, and any state it holds carries over from run to run.
  auto batchHost = std::make_shared<MainWindowBatchHost>(window(), calculations_, [this] { ResetCalculation(); });
  OnCommand(kCmBatchRateCalculation, [this, batchHost] {
    CmBatchRateCalculation(*batchHost, DocumentUnnamed() ? std::string() : DocumentFile());
  });
  OnCommand(ui::kCmDifferentialConverter, [this, pickOnChart] { ui::RunDifferentialConverter(window(), pickOnChart); });
  OnCommand(kCmVelocityAfterReaction, [this] { CmVelocityAfterReaction(window()); });
  BindPropertyPlotCommands(*this, window());
  RegisterFissionPlotRequestDialogs();
  // PlotCrossSections serves two commands: this one leaves its second argument at the default, the
  // excitation function command passes true.
  OnCommand(kCmCrossSectionDistributions, [this] { PlotCrossSections(window()); });
  OnCommand(ui::kCmPlotExcitationFunction, [this] { PlotCrossSections(window(), true); });
  OnCommand(kCmEmExcitationPlots, [this] { ui::PlotEMExcitation(window()); });
}

}  // namespace zefa
