#pragma once
// The staged start-up of the program-wide objects and their teardown. Each
// stage records itself in gInitStage (1, 2, 5, 6, 7, 8, 9); teardown frees
// what the stage reached created, so start-up may end after any stage.

namespace zefa {

// Stage 1: the options record and the settings records with their defaults,
// the proton levels, the model names with their versions, the default line (target, stripper, "DWDNMMMMMMM"), the calculation objects
// and the user cross-section store; the point count becomes 64; the
// transport services, the barriers of the thresholds and the source of the
// model caches' digest (ModelSettingsText) installed.
void CreateGlobalObjects();

// Stage 2: allocates the three chart tables and reads the nuclide-state table
// and then the discovery table. 1, or -1 when the nuclide-state table cannot
// be read (the discovery table is then not read).
int LoadNuclideTables();

// Stage 5: the program settings file, then the mass model, the fission-barrier
// tables and the mass-excess tables from the paths it gives.
void LoadProgramSettings();

// Stage 6: the default options file (change masks cleared), the gas densities
// from the stopping-power data, the projectile, the setting and selected
// nuclei, the calculator layers and request nuclei, the range-table and
// charge-state caches, the beam and optics defaults and the abrasion-fission
// regions.
void LoadOptionsAndStoppingTables();

// Stage 7: the excitation settings of the second model and the Landau and
// plateau samplers of the point count.
void CreateExcitationModels();
void FreeExcitationModels();

// Stage 8: with the models the two secondary-reaction stores (modes 1 and 0),
// then the secondary-transmission distributions of half the charge-state point
// count.
void CreateSecondaryDistributions(bool withModels);
void FreeSecondaryDistributions(bool withModels);

// Stage 9: the labels of the two-state switches and the Monte Carlo gates.
void CreateSwitchLabels();

// After stage 9 writes the changed option groups to the current options file;
// then frees everything the stage reached created; the models' source goes.
void FreeGlobalObjects();

}  // namespace zefa
