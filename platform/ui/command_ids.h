#pragma once
// Command ids the main window, its views and the dialogs refer to by name. The
// menu and toolbar tables carry the other ids as numbers beside their item texts.

#include "platform/ui/chart_commands.h"

namespace zefa {

// Refresh commands exchanged by the main window, its views and the dialogs
// (those of the chart and its map: platform/ui/chart_commands.h).
inline constexpr int kCmSetupLayout = 26202;           // refresh setup and menus; to the setup panel: lay out
inline constexpr int kCmRefreshSetupAndMenus = 26203;
inline constexpr int kCmChooseNucleusOnChart = 26205;
inline constexpr int kCmClearCalculations = 26208;    // clears the results calculated with other settings
inline constexpr int kCmDropCalculations = 26212;     // empties the registry on purpose, without a judgement
inline constexpr int kCmRefreshSetupPanel = 26209;     // also to the setup panel: repaint the texts
inline constexpr int kCmRefreshScheme = 26210;         // also to the separator drawing: redraw
inline constexpr int kCmResizeScheme = 26211;
inline constexpr int kCmResetAndRefreshAll = 26277;    // also to the setup panel: rebuild
inline constexpr int kCmSetupSecondStage = 27456;      // to the setup panel: second stage of the full reset
inline constexpr int kCmResetCalculation = 18877;
inline constexpr int kCmArrangeViews = 19056;
inline constexpr int kCmClearSecondaryReactions = 19057;
inline constexpr int kCmAfterRateDialog = 19060;
inline constexpr int kCmToggleSpeedBall = 19023;
inline constexpr int kCmToggleNavigation = 19024;
inline constexpr int kCmToggleScheme = 19027;
inline constexpr int kCmGammaRegistration = 29911;
inline constexpr int kCmChargeStateBox = 26233;        // the check box of the status bar
inline constexpr int kCmIsomericGammaPlot = 18886;     // also from plot windows: the spectrum of one nucleus

// Choose-nucleus requests of other windows.
inline constexpr int kCmChooseNucleus = 209;
inline constexpr int kCmChooseNucleusWithCharges = 210;
inline constexpr int kCmSettingFragment = 18847;

// Commands of the Calculations and Experiment Settings menus.
inline constexpr int kCmOneNucleus = 18869;
inline constexpr int kCmTransmissionArea = 18870;
inline constexpr int kCmTransmissionAllNuclei = 18871;
inline constexpr int kCmTransmissionPreviousArea = 18872;
inline constexpr int kCmCalculateAllMechanisms = 7778;
inline constexpr int kCmTuneOnBeamAxis = 19901;
inline constexpr int kCmTuneAtSlitMiddle = 19902;
inline constexpr int kCmTuneForPrimaryBeam = 28847;

// Menu items renamed when the main mechanism changes.
inline constexpr int kCmPrefragmentOptions = 18021;
inline constexpr int kCmPrefragmentExcitation = 19976;
inline constexpr int kCmVelocityAfterReaction = 18979;

// Physics Models menu.
inline constexpr int kCmFissionProperties = 18023;
inline constexpr int kCmFissionBarrier = 18022;

inline constexpr int kCmExit = 24310;
inline constexpr int kCmPrinterSetup = 24338;
inline constexpr int kCmHelpContents = 14210;
inline constexpr int kCmHelpOnHelp = 14230;

// Commands of the menus that the main window handles itself.
inline constexpr int kCmClearAllRateCalculations = 18875;
inline constexpr int kCmClearModelCaches = 28877;
inline constexpr int kCmClearSelectedNucleus = 28878;
inline constexpr int kCmEmExcitationPlots = 19035;
inline constexpr int kCmAbout = 14220;
inline constexpr int kCmUpdateUserFolder = 14243;
inline constexpr int kCmProjectWebSite = 14250;
inline constexpr int kCmProductionMechanism = 18820;
inline constexpr int kCmOptimumChargeCombination = 29708;
inline constexpr int kCmSpectrometerDesign = 19706;
inline constexpr int kCmMatrixCalculator = 21480;
inline constexpr int kCmFastOpticsTable = 28881;

// Toolbar buttons that pop up a sub-menu: five 1D-Plot distribution menus
// (sub-menu position id - kCmFirstDistributionMenu) and the Monte Carlo menu.
inline constexpr int kCmFirstDistributionMenu = 36289;
inline constexpr int kCmBlockSelectionMenu = 36289;
inline constexpr int kCmAngularMenu = 36290;
inline constexpr int kCmXSpaceMenu = 36291;
inline constexpr int kCmYSpaceMenu = 36292;
inline constexpr int kCmEnergyMenu = 36294;
inline constexpr int kCmChargeStateMenu = 36297;
inline constexpr int kCmMonteCarloMenu = 11855;

// The per-block plot items' ids: app/plot_menu_ids.h.

}  // namespace zefa
