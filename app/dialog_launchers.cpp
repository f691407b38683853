#include "app/dialog_launchers.h"

#include "foundation/charge_state_setting.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr DialogLauncher kLaunchers[] = {
    {18909, kNuclideDatabaseDialog},  // nuclide properties
    {29910, kIsomerDatabaseDialog},   // isomer database
    {29914, 1032},                    // ion mass calculator
    {29915, kBranchingRatioDialog},   // decay branching ratios
    {16220, 16222},                   // angle on the target
    {22905, 24300},                   // reaction characteristics
    {18855, 1016},                    // isotopes
    {18859, 1018},                    // goodies
    {18862, 1024},                    // calibrations
    {18900, 1025},                    // plot options
    {14751, 16001},                   // two-dimensional peak search
    {8899, 8900},                     // kinematics calculator
    {10700, 22000},                   // evaporation calculator
    {10704, 11582},                   // initial fissile nuclei
    {10703, 1033},                    // radiation residue calculator
    {10701, 18200},                   // fusion-residue calculator
    {18751, 11579},                   // fusion information
    {21481, 11420},                   // range optimizer
    {14757, 18800},                   // rigidity analyzer
    {28848, 11440},                   // radiation length
    {16300, 18301},                   // separator settings printout
    {19033, 9900},                    // MSP-144 utility
    {19977, 14700},                   // solenoid utility
    {11854, 18300},                   // catcher utility
    {18874, 8752},                    // production statistics in matter
    {22904, 1086},                    // production in matter
    {22902, 1088},                    // nucleon pick-up file
    {22915, 1059},                    // proton radioactivity
    {22916, 1061},                    // alpha decay
    {22917, 1062},                    // cluster radioactivity
    {22918, 1063},                    // spontaneous fission
    {18876, 1031},                    // physical calculator
    {22919, kDecayAnalysisDialog},    // decay analysis
};

}  // namespace

std::span<const DialogLauncher> DialogLaunchers() { return kLaunchers; }

void BindDialogLaunchers(CommandTarget& target, QWidget* parent) {
  for (const DialogLauncher& launcher : kLaunchers) {
    if (!IsDialogRegistered(launcher.dialog)) continue;
    target.OnCommand(launcher.command, [parent, dialog = launcher.dialog] {
      if (gSelectedNucleus != nullptr) RunRegisteredDialog(dialog, parent, *gSelectedNucleus);
    });
  }
}

}  // namespace zefa::ui
