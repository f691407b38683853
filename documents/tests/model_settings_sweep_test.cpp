// Every key of the options file and every model key of the experiment document either moves
// a figure it feeds, or is named here as a display or file choice with the reason. Each
// options key is changed through the options file (the whole file written, one key changed,
// the file read), each document key through its key line; a document key that sets what an
// options key sets (the options written afterwards differ) is covered by that key's row.
// The figures: the rates of a few nuclei of the fragmentation set-up, calculated afresh
// (results and model caches freed, as the main window does after a model change), or of a
// fission fragment (the fission models made anew when their settings record no longer
// holds), or a cheaper figure on the way to a rate (the population and residues of a
// prefragment of the abrasion-ablation run, the charge states of an ion, the fission model
// called directly, a fission barrier or width), or the figure of a calculator or of the
// fusion model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matrix.h"
#include "beamline/optical_block.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/af_fissile_region.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/fission_fragment_yields.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_barrier_table.h"
#include "deexcitation/reaction_new.h"
#include "documents/keys_entering_rates.h"
#include "documents/main_key_table.h"
#include "documents/options_file.h"
#include "documents/result_stamp_text.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/natural_abundance.h"
#include "foundation/projectile.h"
#include "foundation/random.h"
#include "foundation/scoped_value.h"
#include "foundation/shared_models.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "matter/angular_straggling.h"
#include "matter/charge_state_distribution.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/monte_carlo_gate.h"
#include "platform/system/profile.h"
#include "plot/mc_records.h"
#include "plot/mc_run_request.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fusion_compound.h"
#include "reactions/fusion_partial_cross_sections.h"
#include "reactions/production_cross_section.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/secondary_reaction_switch.h"
#include "testing/test_paths.h"
#include "tools/calculators/fusion_residue_calculator.h"
#include "tools/calculators/physical_calculator.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

// The set-ups whose figures the keys feed: the rates of the fragmentation set-up, the Monte
// Carlo of that set-up, two prefragments of the abrasion-ablation run, the charge states of
// two ions, the cross sections and velocities of fragments away from the setting one, the
// fusion-residue calculator, the fusion model of a heavy system (its angular momenta and
// partial cross sections), the angular straggling of one layer, the fission barriers of two
// nuclei, the rates of a heavy beam and its fragment that keep electrons, the
// secondary-reaction runs of the fragmentation set-up, its rates with a user's mass and cross
// section, a user's barrier table, the abrasion-ablation run of the beam down to Z 19, the
// charge states of the physical calculator; the barrier of a third nucleus and the fission
// width of 238U; the rate of a fission fragment of 238U under Coulomb fission (and through a
// line whose slits and angular acceptance cut its kinematics) and under abrasion fission, the
// fission model of 238U called directly, the abrasion-fission regions the fission dialog's
// calculation builds, and the nuclei the fission filter lets the secondary-reaction
// calculation follow; the Monte Carlo of the fragmentation set-up through a line with a
// third-order term and a narrow angular acceptance, measured by detectors, and the Monte Carlo
// runs of its isotope sources (the registered isotopes, the rays of an input file).
enum class SetUp {
  kFragmentation,
  kCoulombFission,
  kAbrasionFission,
  kFissionModel,
  kFissileRegions,
  kFissionFilter,
  kFissionSlits,
  kPrefragmentRun,
  kChargeStates,
  kCrossSections,
  kMonteCarlo,
  kFusionCalculator,
  kFusionModel,
  kLayer,
  kBarrier,
  kHeavyBeam,
  kHeavyCharges,
  kSecondaryReactions,
  kUserFiles,
  kBarrierTable,
  kFastRun,
  kPhysicalCalculator,
  kMonteCarloDetectors,
  kMonteCarloSources,
};

// What a key feeds: the figures of a set-up, swept; the figures of the Monte Carlo set-ups
// alone, swept, outside the results' stamp and inside the Monte Carlo plots' own stamp; the
// figures of a tool's set-up, swept,
// outside the results' stamp; the rates a main window's command
// calculates, swept in that command's test, named in the reason; the figures of a set-up not
// swept, the reason saying why; a figure of a tool, named in the reason; nothing computed (a
// display or file choice, or a value kept where no figure reads it); of a document key, an
// option (its row says what that feeds), the row giving only the other value.
enum class Feeds { kFigures, kMonteCarloFigures, kToolFigures, kWindowCommand, kNotSwept, kTool, kDisplay, kFile, kUnread, kOption };

struct Row {
  const char* key;      // "[section] key" of the options file, or "section/key" of the document
  Feeds feeds;
  SetUp setUp = SetUp::kFragmentation;
  const char* value = nullptr;    // the other value; null: 0 and 1 swap, others double (x 1.5)
  const char* context = nullptr;  // options set first, "[section] key=value" separated by ';'
  const char* reason = nullptr;   // of a display or file choice
};

constexpr Feeds R = Feeds::kFigures;
constexpr Feeds M = Feeds::kMonteCarloFigures;
constexpr Feeds TF = Feeds::kToolFigures;
constexpr Feeds W = Feeds::kWindowCommand;
constexpr Feeds D = Feeds::kDisplay;
constexpr Feeds F = Feeds::kFile;
constexpr Feeds T = Feeds::kTool;
constexpr Feeds N = Feeds::kNotSwept;
constexpr Feeds U = Feeds::kUnread;
constexpr Feeds O = Feeds::kOption;
constexpr SetUp kFrag = SetUp::kFragmentation;
constexpr SetUp kCoulomb = SetUp::kCoulombFission;
constexpr SetUp kAbrasion = SetUp::kAbrasionFission;
constexpr SetUp kYields = SetUp::kFissionModel;
constexpr SetUp kRegions = SetUp::kFissileRegions;
constexpr SetUp kFilter = SetUp::kFissionFilter;
constexpr SetUp kSlits = SetUp::kFissionSlits;
constexpr SetUp kPrefragment = SetUp::kPrefragmentRun;
constexpr SetUp kCharge = SetUp::kChargeStates;
constexpr SetUp kCross = SetUp::kCrossSections;
constexpr SetUp kMC = SetUp::kMonteCarlo;
constexpr SetUp kFusionCalc = SetUp::kFusionCalculator;
constexpr SetUp kFusionModel = SetUp::kFusionModel;
constexpr SetUp kLayer = SetUp::kLayer;
constexpr SetUp kBarrier = SetUp::kBarrier;
constexpr SetUp kHeavy = SetUp::kHeavyCharges;
constexpr SetUp kHeavyBeam = SetUp::kHeavyBeam;
constexpr SetUp kSecondary = SetUp::kSecondaryReactions;
constexpr SetUp kUser = SetUp::kUserFiles;
constexpr SetUp kBarrierTable = SetUp::kBarrierTable;
constexpr SetUp kFast = SetUp::kFastRun;
constexpr SetUp kPhysicalCalc = SetUp::kPhysicalCalculator;
constexpr SetUp kMCDetectors = SetUp::kMonteCarloDetectors;
constexpr SetUp kMCSources = SetUp::kMonteCarloSources;

// clang-format off
const char* const kChartDisplay = "how the chart of nuclides shows the results";
const char* const kPlotDisplay = "how plots are drawn";
const char* const kSchemeDisplay = "how the drawing of the separator looks";
const char* const kWebChoice = "which web site the help menu names; no network";
const char* const kRayFile = "what the ray file written by a Monte Carlo run holds";
const char* const kNewBlocks = "the resolution a detector block gets when it is created; the blocks' own values feed the figures";
const char* const kPlotBlocks = "which blocks the identification plots read";
const char* const kUserCrossSectionFile = "how the user cross-section file is kept and shown";
const char* const kWrittenOnly = "written only: the value is read from [TargetOptimization]";
const char* const kEvaporationFiles = "not read: what the abrasion-ablation run writes into its reference files";
const char* const kDataFit = "the fit of measured cross sections (Utilities > data fit)";
const char* const kOptimalTarget = "the optimal-target plot";
const char* const kTargetWedge = "the target and wedge optimisation";
const char* const kGamma = "the isomer gamma-detection rates";
const char* const kSecondaryTarget = "the production in matter of mechanisms 9-11 (secondary-target production), not swept";
const char* const kUnreadProjectileRange = "kept in the document; nothing computed reads it";
const char* const kRangeOptimiser = "which blocks the range optimiser tilts or fills";
const char* const kMonteCarlo = "the Monte Carlo transmission";
const char* const kFit = "the Levenberg-Marquardt fits";
const char* const kRadiation = "the radiation-residue calculator";
const char* const kOptionsFileOnly = "read and written by the options file alone";
const char* const kYieldGate = "the yield plots' gate at a block (RateAtBlock's plotted yields), not the registered rates";
const char* const kTofShift = "shifts the time-of-flight axes folded with the RF; no transport sees it (ShiftOfTofMovesOnlyTheRfFoldedAxes)";
const char* const kFissileNuclei = "the fissile nucleus and its cross section and excitation of each abrasion-fission region, which its rates scale with; made again before a rate when the regions' keys change, not swept";
const char* const kMonteCarloAxes = "the axes of the Monte Carlo plots";
const char* const kGates = "the gated counts of a Monte Carlo run";
const char* const kMonteCarloSource = "the isotope source the Monte Carlo dialog opens with; a plot keeps the isotopes it was started with";
const char* const kProfiles = "the points on which the curved-wedge and custom-shape dialogs calculate a profile; a block keeps its profile's own points";
const char* const kPickupChannels = "the proton-pickup channel calculator (its table of initial nuclei for an evaporation run), not a rate";
const char* const kOtherMechanisms = "which mechanisms the main window's calculation commands run beside the main one (the calculation commands' test TheDocumentsOtherMechanismsGiveTheNucleusTheirRates): each the rate of a nucleus under its mechanism as \"Reaction\" sweeps it; under a fission main mechanism also which fission models make nuclei off the chart producible";
const char* const kProtectedChannels = "which decay-channel boxes the evaporation dialog lets the user change; the channel keys feed the runs";
const char* const kAngularShape = "one choice only: the anisotropic shape cannot be chosen";
const char* const kExcitationBounds = "modes 1 and 2 take the prefragment-mass triples below a Z or A bound that no key or dialog sets (0): every prefragment takes the abraded-mass triples, as in mode 0; another mode gives no excitation, so not swept";
const char* const kFissionChannels = "stored in the fissile nucleus's channel record (positions and widths of the shell channels), which no yield, plot or calculator reads";
const char* const kFissionProperties = "the fission property plots (the cross-section share of the kinetic-energy plot)";
const char* const kInitialFissileNuclei = "the initial-fissile-nuclei calculator";
const char* const kChargeStateSkips = "a speed choice: the combinations it skips (\"removed\" in the charge-state statistics) share the charge states of a lost one up to the stage after its loss, so they are lost too and the rates stay the same; the heavy set-up loses no combination early enough to skip others";
// The Coulomb-fission model at the manual excitation and cross section: no integration of
// the electromagnetic excitation, which takes a second under the sanitizers.
const char* const kManualExcitation = "[CoulombFission] FisDeexcitFunctionPoints=2";
// Regions of the prefragments of 238U that lost neutrons only: an abrasion-ablation run of a few seconds.
const char* const kPeripheralRegions = "[AbrasionFission] Zb_coef=1;[AbrasionFission] Nb_coef=0.9";
const char* const kCharges = "[Display] ChargeState=1";
// The global charge-state model evolved layer by layer from the electrons a fragment has when made.
const char* const kHeavyGlobal = "[Display] ChargeState=1;[Mechanism] ChargeState=3;[Mechanism] EquilibriumMode=1;[Mechanism] MinZ_Global=10";
const char* const kSecondaryOn = "[SecReactions] SecondaryReactions=1";
// Boxes of one nucleon round the beam and the nucleus, a band of one nucleon along the line between them.
const char* const kSecondaryFilter = "[SecReactions] SecondaryReactions=1;[SecReactions] frag_ellipse=1;"
    "[SecReactions] frag_NdeltaTop=1;[SecReactions] frag_ZdeltaTop=1;[SecReactions] frag_NdeltaBot=1;"
    "[SecReactions] frag_ZdeltaBot=1";
const char* const kGlobalCharges = "[Display] ChargeState=1;[Mechanism] ChargeState=3;[Mechanism] MinZ_Global=10";
const char* const kRami = "[Velocity] Method=2";  // the velocity model that takes the prefragment's excitation
const char* const kRamiManual = "[Velocity] Method=2;[Evaporation] Mode_manual=1";
const Row kRows[] = {
    {"[Distribution] NPsimple", R, kFrag, "32"},
    {"[Distribution] NPcharge_states", R, kFrag, "16", kCharges},
    {"[Distribution] NPforOptimalTargetPlot", F, kFrag, nullptr, nullptr, kWrittenOnly},
    {"[Distribution] NPwedge", T, kFrag, nullptr, nullptr, kProfiles},
    {"[Display] display1", D, kFrag, nullptr, nullptr, kChartDisplay},
    {"[Display] display2", D, kFrag, nullptr, nullptr, kChartDisplay},
    {"[Display] threshold", R, kFrag, "1e4"},  // the calculation threshold: nuclei below it get no rate
    {"[Display] Spline for Optimal Target plot", F, kFrag, nullptr, nullptr, kWrittenOnly},
    {"[Display] AngleTargetStripper", T, kFrag, nullptr, nullptr, "while the target or stripper is edited or the optimum target is scanned, the other one takes its angle; the angles themselves feed the figures"},
    {"[Display] ChargeState", R},
    {"[Display] CrossSection_FitFile", R, kUser},
    {"[Display] CheckCfgFiles", F, kFrag, nullptr, nullptr, "whether start-up checks the configuration files"},
    {"[Display] CheckOptFiles", F, kFrag, nullptr, nullptr, "whether start-up checks the options files"},
    {"[Display] BrhoMaxMean", R},
    {"[Display] BrhoMaxMeanLeftRight", R, kCoulomb, "1", kManualExcitation},
    {"[Display] ShowTime", D, kFrag, nullptr, nullptr, "shows the calculation time"},
    {"[Display] AA_show", D, kFrag, nullptr, nullptr, "shows the abrasion-ablation run as it goes"},
    {"[Scheme] Work", D, kFrag, nullptr, nullptr, kSchemeDisplay},
    {"[Resolution] Time Resolution", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Xspace Resolution", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Yspace Resolution", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Material defect value procent", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Material defect value micron", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Material defect procent or micron", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Energy value procent", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Energy value MeV", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Resolution] Energy procent or MeV", D, kFrag, nullptr, nullptr, kNewBlocks},
    {"[Plots] log", U, kFrag, nullptr, nullptr, kOptionsFileOnly},
    {"[Plots] fill", U, kFrag, nullptr, nullptr, kOptionsFileOnly},
    {"[Plots] ident", U, kFrag, nullptr, nullptr, kOptionsFileOnly},
    {"[Plots] N_distributions", T, kFrag, nullptr, nullptr, "the number of entries the block distributions and the range optimiser follow"},
    {"[Plots] threshold", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] MCtransform", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] MCpixel", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] MCpixelTrans", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] Turn Y-title", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] Turn SCREEN Y-title", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] Print Output for elements", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] Zscale_mult", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] ChargeStates", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] Reaction", D, kFrag, nullptr, nullptr, kPlotDisplay},
    {"[Plots] dE-detector", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] dE2-detector", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] TKE-detector", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] X-detector", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] X2-detector", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] Y-detector", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] TOF start", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] TOF stop", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] Brho plot", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] Wedge plot", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] RO_Tilting", T, kFrag, nullptr, nullptr, kRangeOptimiser},
    {"[Plots] RO_Stopper", T, kFrag, nullptr, nullptr, kRangeOptimiser},
    {"[Plots] RO_Wedge", T, kFrag, nullptr, nullptr, kRangeOptimiser},
    {"[Plots] UseCondition", T, kFrag, nullptr, nullptr, kYieldGate},
    {"[Plots] ConditionBlock", T, kFrag, nullptr, nullptr, kYieldGate},
    {"[Plots] Acquisition start", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] HF diviser", D, kFrag, nullptr, nullptr, kPlotBlocks},
    {"[Plots] StragglingDecrease", T, kFrag, nullptr, nullptr, "set back to 1 at start-up; narrows the straggling of the energy-after-layer plots"},
    {"[Evaporation] NPevaporation", R, kPrefragment},
    {"[Evaporation] Gamma_Surface", R, kFrag, nullptr, kRami},
    {"[Evaporation] MethodSearchApf", R, kFrag, "0", kRami},
    {"[Evaporation] MethodExApf", R, kFrag, nullptr, kRami},
    {"[Evaporation] Calculate ablation", F, kFrag, nullptr, nullptr, "not read: reading sets 1"},
    {"[Evaporation] Create CS references file", F, kFrag, nullptr, nullptr, kEvaporationFiles},
    {"[Evaporation] Create PD references file", F, kFrag, nullptr, nullptr, kEvaporationFiles},
    {"[Evaporation] Make a full version of CS file", F, kFrag, nullptr, nullptr, "what the cross-section file of the abrasion-ablation run holds"},
    {"[Evaporation] State density mode", R, kFrag, "0", kRamiManual},
    {"[Evaporation] TakeAccountUnstable", R, kPrefragment, nullptr, "[Evaporation] Mode_manual=1"},
    {"[Evaporation] GeomAA_Correction", R, kPrefragment},
    {"[Evaporation] Tunnelling", R, kFrag, nullptr, kRamiManual},
    {"[Evaporation] AvoidUnboundCS", R, kPrefragment},
    {"[Evaporation] ProtectedChannels", D, kFrag, nullptr, nullptr, kProtectedChannels},
    {"[Evaporation] R_Evaporation", R, kFrag, nullptr, kRamiManual},
    {"[Evaporation] Mode_manual", R, kPrefragment},
    {"[Evaporation] Energy_in_T", R, kPrefragment},
    {"[Evaporation] EvaporationVelocity", R, kPrefragment},
    {"[Evaporation] DeltaOddEven", R, kPrefragment},
    {"[Evaporation] DeltaOddEvenFission", R, kBarrier},
    {"[Evaporation] BreakupTemperature050", R, kPrefragment},
    {"[Evaporation] BreakupTemperature150", R, kPrefragment},
    {"[Evaporation] BreakupTemperature250", R, kPrefragment},
    {"[Evaporation] BreakupDiffuseness", R, kPrefragment},
    {"[Evaporation] DissipationKramers", R, kBarrier},
    {"[Evaporation] DissipationStepFunction", R, kBarrier},
    {"[Evaporation] DissipationBeta", R, kBarrier},
    {"[Evaporation] 1n", R, kPrefragment},
    {"[Evaporation] 2n", R, kPrefragment},
    {"[Evaporation] 1p", R, kPrefragment},
    {"[Evaporation] 2p", R, kPrefragment},
    {"[Evaporation] a", R, kPrefragment},
    {"[Evaporation] d", R, kPrefragment},
    {"[Evaporation] t", R, kPrefragment},
    {"[Evaporation] 3he", R, kPrefragment},
    {"[Evaporation] Fis", R, kPrefragment},
    {"[Evaporation] Brkup", R, kPrefragment},
    {"[Evaporation] Gamma", R, kPrefragment},
    {"[EvapAuto] tunneling_Auto_a0", R, kPrefragment},
    {"[EvapAuto] tunneling_Auto_a1", R, kPrefragment},
    {"[EvapAuto] tunneling_Auto_a2", R, kPrefragment},
    {"[EvapAuto] Auto_A_Bound", R, kPrefragment, "20"},
    {"[EvapAuto] Auto_A_Pairing", R, kFrag, "300", kRami},
    {"[Excitation] Method", R, kPrefragment, "0"},
    {"[Excitation] Thermalization", R, kPrefragment},
    {"[Excitation] ThermaTimeCoef", R, kPrefragment, nullptr, "[Excitation] Thermalization=1"},
    {"[Excitation] SigmaCoef_A", R, kPrefragment, nullptr, "[Excitation] Method=0"},
    {"[Excitation] FactorCoef1", R, kFrag, nullptr, kRami},
    {"[Excitation] FactorCoef2", R, kFrag, nullptr, kRami},
    {"[Excitation] FrictionUse", R, kFrag, nullptr, kRami},
    {"[Excitation] FrictionCoef1", R, kFrag, nullptr, kRami},
    {"[Excitation] FrictionCoef2", R, kFrag, nullptr, kRami},
    {"[Excitation] Hole Depth", R, kPrefragment, nullptr, "[Excitation] Method=1"},
    {"[Excitation] EE_C_mode", N, kPrefragment, nullptr, nullptr, kExcitationBounds},
    {"[Excitation] EnergyCoef_CB0", R, kPrefragment},
    {"[Excitation] EnergyCoef_CB1", R, kPrefragment},
    {"[Excitation] EnergyCoef_CB2", R, kPrefragment},
    {"[Excitation] SigmaCoef_CB0", R, kPrefragment},
    {"[Excitation] SigmaCoef_CB1", R, kPrefragment},
    {"[Excitation] SigmaCoef_CB2", R, kPrefragment},
    {"[Excitation] MeanTemperature", R, kPrefragment, nullptr, "[Excitation] Method=3"},
    {"[Excitation] AA_factor", R, kPrefragment, "2"},
    {"[Excitation] Apply_LimTemp", R, kPrefragment},
    {"[Mechanism] Reaction", R, kFrag, "7"},
    {"[Mechanism] Scattering", R, kHeavyBeam, nullptr, kCharges},
    {"[Mechanism] ChargeState", R, kCharge, "2"},
    {"[Mechanism] EnergyLoss", R, kFrag, "0"},
    {"[Mechanism] EnergyStraggling", R, kFrag, "0"},
    {"[Mechanism] AngularStraggling", R, kLayer, "1"},
    {"[Mechanism] EnerStrag_method", R},
    {"[Mechanism] EnerStrag_shape", R},
    {"[Mechanism] equil_thickness", TF, kPhysicalCalc},
    {"[Mechanism] CoefStraggK1", R, kFrag, nullptr, "[Mechanism] EnergyStraggling=0"},
    {"[Mechanism] CoefStraggK2", R, kFrag, nullptr, "[Mechanism] EnergyStraggling=0"},
    {"[Mechanism] G_LeonD", R, kCharge, "2", "[Mechanism] ChargeState=1"},
    {"[Mechanism] G_LeonA", R, kCharge, "2", "[Mechanism] ChargeState=1"},
    {"[Mechanism] G_LeonP", R, kCharge, nullptr, "[Mechanism] ChargeState=1"},
    {"[Mechanism] ChargeStateOptimimzation", U, kHeavy, nullptr, nullptr, kChargeStateSkips},
    {"[Mechanism] ZmQ_AfterReaction", R, kHeavy, "2", kHeavyGlobal},
    {"[Mechanism] MassFormula", R, kFrag, "0", "[Mechanism] MassMethod=1"},
    {"[Mechanism] MassDataBase", R, kUser},
    {"[Mechanism] MassMethod", R, kUser, "1", "[Mechanism] MassDataBase=1"},
    {"[Mechanism] UseChargeForEnergy", R, kHeavy, "1", kCharges},
    {"[Mechanism] EnergyValueForChargeAuto", R, kHeavy, "500", kCharges},
    {"[Mechanism] EquilibriumMode", R, kCharge, nullptr, "[Mechanism] ChargeState=3"},
    {"[Mechanism] UB_Global", R, kCharge, nullptr, "[Mechanism] ChargeState=3"},
    {"[Mechanism] MinZ_Global", R, kFrag, "29", kGlobalCharges},
    {"[Velocity] Method", R},
    {"[Velocity] V0", R, kFrag, "0.98"},
    {"[Velocity] VelocityExceed", R, kCross, nullptr, "[Velocity] Method=1"},
    {"[Velocity] ShiftVV0", R, kFrag, nullptr, "[Velocity] Method=1"},
    {"[Velocity] BindingEnergyVV0", R, kFrag, nullptr, "[Velocity] Method=1"},
    {"[Velocity] RamiPrefragment", R, kFrag, nullptr, kRami},
    {"[Velocity] K_Morr", R, kFrag, nullptr, "[Velocity] Method=5"},
    {"[Velocity] K_Morr_Half", R, kFrag, nullptr, "[Velocity] Method=5"},
    {"[Velocity] Symmetry", R, kCross, nullptr, "[Velocity] Method=1"},
    {"[Velocity] Pfaff", R, kCross, nullptr, "[Velocity] Method=1"},
    {"[Velocity] ChargeExchange_Pfaff", R, kCross, nullptr, "[Velocity] Method=1"},
    {"[Momentum] Method", R},
    {"[Momentum] Asymmetry", R, kFrag, "5"},
    {"[Momentum] Sigma0", R},
    {"[Momentum] SigmaM", R, kFrag, nullptr, "[Momentum] Method=1"},
    {"[Momentum] SigmaD", R, kMC},
    {"[Momentum] sigma_corr0", R},
    {"[Momentum] sigma_corr1", R},
    {"[Mechanism] CrossSection", R, kFrag, "4"},
    {"[Mechanism] EPAX_p_Norm", R, kFrag, nullptr, "[Mechanism] CrossSection=3"},
    {"[Mechanism] EPAX_p_Un", R, kFrag, nullptr, "[Mechanism] CrossSection=3"},
    {"[Mechanism] EPAX_p_Up0", R, kCross, nullptr, "[Mechanism] CrossSection=3"},
    {"[Mechanism] EPAX_p_Up1", R, kCross, nullptr, "[Mechanism] CrossSection=3"},
    {"[Mechanism] EPAX_p_Up2", R, kCross, nullptr, "[Mechanism] CrossSection=3"},
    {"[Mechanism] EPAX_p_H", R, kCross, nullptr, "[Mechanism] CrossSection=3"},
    {"[Friedman] Apf", R, kFrag, nullptr, "[Momentum] Method=2"},
    {"[Friedman] Coulomb", R, kFrag, nullptr, "[Momentum] Method=2"},
    {"[Friedman] Mode", R, kFrag, "0", "[Momentum] Method=2"},
    {"[Convolution] Method", R, kFrag, "0", "[Momentum] Method=3"},
    {"[Convolution] SigmaConvol", R, kFrag, nullptr, "[Momentum] Method=3"},
    {"[Convolution] Coef0", R, kFrag, nullptr, "[Momentum] Method=3;[Convolution] Method=0"},
    {"[Convolution] Coef1", R, kFrag, nullptr, "[Momentum] Method=3;[Convolution] Method=1"},
    {"[Convolution] Coef2", R, kFrag, "2", "[Momentum] Method=3"},
    {"[Convolution] Shift0", R, kFrag, nullptr, "[Velocity] Method=3;[Convolution] Method=0"},
    {"[Convolution] Shift1", R, kFrag, nullptr, "[Velocity] Method=3;[Convolution] Method=1"},
    {"[Convolution] Shift2", R, kFrag, nullptr, "[Velocity] Method=3"},
    {"[Internet] ZEFA web-site", D, kFrag, nullptr, nullptr, kWebChoice},
    {"[Internet] ZEFA version web-site", D, kFrag, nullptr, nullptr, kWebChoice},
    {"[Internet] ZEFA ftp-site", D, kFrag, nullptr, nullptr, kWebChoice},
    {"[Internet] periodicity", F, kFrag, nullptr, nullptr, "when start-up looks for a new version"},
    {"[Internet] CheckingDate", F, kFrag, nullptr, nullptr, "when start-up looks for a new version"},
    {"[MSP144] material", T, kFrag, nullptr, nullptr, "the MSP-144 detector calculator"},
    {"[MSP144] det_a", T, kFrag, nullptr, nullptr, "the MSP-144 detector calculator"},
    {"[MSP144] det_b", T, kFrag, nullptr, nullptr, "the MSP-144 detector calculator"},
    {"[MSP144] det_x1", T, kFrag, nullptr, nullptr, "the MSP-144 detector calculator"},
    {"[MSP144] det_x2", T, kFrag, nullptr, nullptr, "the MSP-144 detector calculator"},
    {"[MSP144] det_xm", T, kFrag, nullptr, nullptr, "the MSP-144 detector calculator"},
    {"[Scheme] Width", D, kFrag, nullptr, nullptr, kSchemeDisplay},
    {"[Scheme] Height", D, kFrag, nullptr, nullptr, kSchemeDisplay},
    {"[Scheme] Margin", D, kFrag, nullptr, nullptr, kSchemeDisplay},
    {"[Scheme] bckgrnd", D, kFrag, nullptr, nullptr, kSchemeDisplay},
    {"[Fusion] BarrierShape", R, kFusionCalc},
    {"[Fusion] H_omega", R, kFusionCalc},
    {"[Fusion] P_CN", R, kFusionCalc},
    {"[Fusion] UseVanishing", R, kFusionModel},
    {"[Fusion] VanishMode", R, kFusionModel},
    {"[Fusion] Potential", R, kFusionModel},
    {"[Fusion] WS_V0", R, kFusionModel},
    {"[Fusion] WS_R0", R, kFusionModel},
    {"[Fusion] WS_a", R, kFusionModel},
    {"[Fusion] Diffuseness", R, kFusionModel, "2"},
    {"[Fission] FisAngDistShape", D, kFrag, nullptr, nullptr, kAngularShape},
    {"[Fission] FisMomCutForAngDist", R, kSlits, "0", kManualExcitation},
    {"[Fission] FisOddEvenCorrections", R, kYields},
    {"[Fission] FisPostScissionEvaporation", R, kYields},
    {"[Fission] N0", R, kYields, "84"},
    {"[Fission] dU0", R, kYields},
    {"[Fission] C0", R, kYields},
    {"[Fission] cpol0", U, kCoulomb, nullptr, nullptr, kFissionChannels},
    {"[Fission] width0", U, kCoulomb, nullptr, nullptr, kFissionChannels},
    {"[Fission] N1", R, kYields, "88"},
    {"[Fission] dU1", R, kYields},
    {"[Fission] C1", R, kYields},
    {"[Fission] cpol1", U, kCoulomb, nullptr, nullptr, kFissionChannels},
    {"[Fission] width1", U, kCoulomb, nullptr, nullptr, kFissionChannels},
    {"[Fission] FisTXEmethod", R, kYields},
    {"[Fission] Fis_f", R, kYields, nullptr, "[Fission] FisTXEmethod=1"},
    {"[Fission] FisEXsigma", R, kCoulomb, nullptr, kManualExcitation},
    {"[Fission] FisBeta1", R, kYields, nullptr, "[Fission] FisBetaFit=0"},
    {"[Fission] FisBeta2", R, kYields, nullptr, "[Fission] FisBetaFit=0"},
    {"[Fission] FisBetaFit", R, kYields},
    {"[Fission] FisTKE_d", R, kYields},
    {"[CoulombFission] FisDeexcitFunctionPoints", R, kCoulomb, "0", kManualExcitation},
    {"[CoulombFission] FisEXmanually", R, kCoulomb, nullptr, kManualExcitation},
    {"[CoulombFission] FisCSmanually", R, kCoulomb, nullptr, kManualExcitation},
    {"[AbrasionFission] Velocity", R, kAbrasion},
    {"[AbrasionFission] HML", R, kAbrasion, "3"},
    {"[AbrasionFission] Eboundary1", R, kRegions, nullptr, kPeripheralRegions},
    {"[AbrasionFission] Eboundary2", R, kRegions, "90", kPeripheralRegions},
    {"[AbrasionFission] Zb_coef", R, kRegions, "0.99", kPeripheralRegions},
    {"[AbrasionFission] Nb_coef", R, kRegions, "0.85", kPeripheralRegions},
    {"[AbrasionFission] CSthreshold", T, kAbrasion, nullptr, nullptr, kInitialFissileNuclei},
    {"[CSfile] AppendOverwrite", F, kFrag, nullptr, nullptr, kUserCrossSectionFile},
    {"[CSfile] AttachedInside", F, kFrag, nullptr, nullptr, kUserCrossSectionFile},
    {"[CSfile] ShowCSinPlot", D, kFrag, nullptr, nullptr, kUserCrossSectionFile},
    {"[CSfile] Chi2", D, kFrag, nullptr, nullptr, kUserCrossSectionFile},
    {"[ChargeSuppression] FragmentIndivid", R, kHeavy, "0.2", kCharges},
    {"[ChargeSuppression] FragmentTotal", R, kHeavy, "0.2", kCharges},
    {"[ChargeSuppression] BeamIndivid", R, kHeavyBeam, "0.2", kCharges},
    {"[ChargeSuppression] BeamTotal", R, kHeavyBeam, "0.2", kCharges},
    {"[FisCS_suppression] Global", R, kYields},
    {"[FisCS_suppression] TKE", T, kFrag, nullptr, nullptr, kFissionProperties},
    {"[FissionBarrier] Factor", R, kBarrier},
    {"[FissionBarrier] Mode", R, kBarrier, "2"},
    {"[FissionBarrier] OddEven", R, kBarrier},
    {"[FissionBarrier] Shell", R, kBarrier},
    {"[FissionBarrier] InOutMax", R, kBarrierTable, "1", "[FissionBarrier] Mode=4"},
    {"[FissionBarrier] ModeForUser", R, kBarrier, "2", "[FissionBarrier] Mode=3"},
    {"[FissionBarrier] DeltaOddEven_N", R, kBarrier},
    {"[FissionBarrier] DeltaOddEven_Z", R, kBarrier},
    {"[SecReactions] NPsecondary_reactions", R, kSecondary, "32", kSecondaryOn},
    {"[SecReactions] SecondaryReactions", R, kSecondary},
    {"[SecReactions] CrossSectionSR", R, kSecondary, "1", kSecondaryOn},
    {"[SecReactions] fiss_ellipse", R, kFilter, nullptr, "[SecReactions] fiss_FilterUse0=2"},
    {"[SecReactions] fiss_NdeltaTop", R, kFilter},
    {"[SecReactions] fiss_ZdeltaTop", R, kFilter},
    {"[SecReactions] fiss_NdeltaBot", R, kFilter},
    {"[SecReactions] fiss_ZdeltaBot", R, kFilter},
    {"[SecReactions] fiss_FilterUse0", R, kFilter},
    {"[SecReactions] fiss_FilterUse1", R, kFilter},
    {"[SecReactions] fiss_FilterUse2", R, kFilter},
    {"[SecReactions] frag_ellipse", R, kSecondary, nullptr, kSecondaryFilter},
    {"[SecReactions] frag_NdeltaTop", R, kSecondary, nullptr, kSecondaryFilter},
    {"[SecReactions] frag_ZdeltaTop", R, kSecondary, nullptr, kSecondaryFilter},
    {"[SecReactions] frag_NdeltaBot", R, kSecondary, nullptr, kSecondaryFilter},
    {"[SecReactions] frag_ZdeltaBot", R, kSecondary, nullptr, kSecondaryFilter},
    {"[SecReactions] frag_FilterUse0", R, kSecondary, "0", kSecondaryFilter},
    {"[SecReactions] frag_FilterUse1", R, kSecondary, "0", kSecondaryFilter},
    {"[SecReactions] frag_FilterUse2", R, kSecondary, "0", kSecondaryFilter},
    {"[DataFit] Emin", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] Emax", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] E_N", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] Smin", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] Smax", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] S_N", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] coef0", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] coef1", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] coef2", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] coef3", T, kFrag, nullptr, nullptr, kDataFit},
    {"[DataFit] Divide", T, kFrag, nullptr, nullptr, kDataFit},
    {"[TargetOptimization] NPforOptimalTargetPlot", T, kFrag, nullptr, nullptr, kOptimalTarget},
    {"[TargetOptimization] Spline for Optimal Target plot", T, kFrag, nullptr, nullptr, kOptimalTarget},
    {"[TargetOptimization] Mode", T, kFrag, nullptr, nullptr, kOptimalTarget},
    {"[DataTW] T_N", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] W_N", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] W2_N", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] coef0", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] coef1", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] coef2", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] dP", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] dN", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] PrimaryBeam", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[DataTW] WedgeAngle", T, kFrag, nullptr, nullptr, kTargetWedge},
    {"[GammaDetector] coef0", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] coef1", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] coef2", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] coef3", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] coef4", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] area", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] distance", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] geom_eff", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] mode", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] UseEnergy", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] UseGeom", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] threshold", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] start", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] gate", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] useTOFforZQ0", U, kFrag, nullptr, nullptr, kOptionsFileOnly},
    {"[GammaDetector] EnergyCell", T, kFrag, nullptr, nullptr, kGamma},
    {"[GammaDetector] GammaPerFragment", T, kFrag, nullptr, nullptr, kGamma},
    {"[SecTarget] NPforST", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"[SecTarget] tertiary", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"[SecTarget] method", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"[SecTarget] threshold", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"[MC_options] HighOrder", M, kMCDetectors, "3", "[MC_options] HighOrder=2"},
    {"[MC_options] strag_ang", M, kMC},
    {"[MC_options] strag_ene", M, kMC},
    {"[MC_options] strag_lat", M, kMC},
    {"[MC_options] resolution", M, kMCDetectors},
    {"[MC_options] XYresolution", M, kMC},
    {"[MC_options] MC_RadialSign", M, kMCDetectors},
    {"[MC_options] defect", M, kMC},
    {"[MC_options] charge", M, kMC, nullptr, kGlobalCharges},
    {"[MC_options] loss_reaction", M, kMC},
    {"[MC_options] ang_acceptance", M, kMCDetectors},
    {"[MC_options] reaction_ang", M, kMC},
    {"[MC_options] reaction_mom", M, kMC},
    {"[MC_options] CS_use", M, kMCSources},
    {"[MC_options] dp_selection", M, kMC},
    {"[MC_options] XY_orientation", D, kFrag, nullptr, nullptr, "how the Monte Carlo plots are turned"},
    {"[MC_options] Envelope_show", D, kFrag, nullptr, nullptr, "whether the Monte Carlo plots show the envelope"},
    {"[MC_options] Use_bore", M, kMC},
    {"[MC_options] AZQ_Xsigma", M, kMCDetectors},
    {"[MC_options] AZQ_Ysigma", M, kMCDetectors},
    {"[MC_options] outside_cikl", M, kMCSources},
    {"[MC_options] outside_sigma", M, kMCSources},
    {"[ProtonPickup] Estart", T, kFrag, nullptr, nullptr, kPickupChannels},
    {"[ProtonPickup] Eabrasion", T, kFrag, nullptr, nullptr, kPickupChannels},
    {"[ProtonPickup] Epickup", T, kFrag, nullptr, nullptr, kPickupChannels},
    {"[ProtonPickup] Width", T, kFrag, nullptr, nullptr, kPickupChannels},
    {"[ProtonPickup] Lambda", T, kFrag, nullptr, nullptr, kPickupChannels},
    {"[ProtonPickup] mode", T, kFrag, nullptr, nullptr, kPickupChannels},
    {"[ProtonPickup] CS", T, kFrag, nullptr, nullptr, kPickupChannels},
    {"[RayFile] Mode", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] Unit", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] Ncolumn", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] Nlocations", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] Nfields", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] Nrays", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] Separator", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] Header", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] WriteRays", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] X_axis", D, kFrag, nullptr, nullptr, "the axes of the ray plot"},
    {"[RayFile] Y_axis", D, kFrag, nullptr, nullptr, "the axes of the ray plot"},
    {"[Levmar] Niter", T, kFrag, nullptr, nullptr, kFit},
    {"[Levmar] Bounds", T, kFrag, nullptr, nullptr, kFit},
    {"[Levmar] Example", T, kFrag, nullptr, nullptr, kFit},
    {"[Levmar] opt0", T, kFrag, nullptr, nullptr, kFit},
    {"[Levmar] opt1", T, kFrag, nullptr, nullptr, kFit},
    {"[Levmar] opt2", T, kFrag, nullptr, nullptr, kFit},
    {"[Levmar] opt3", T, kFrag, nullptr, nullptr, kFit},
    {"[Levmar] opt4", T, kFrag, nullptr, nullptr, kFit},
    {"[RadiationRes] IrrRate", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] IrrTime", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] DecayTime", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] AbsErr", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] RelErr", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] Y_threshold", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] model", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] Nimplant", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] Nfinal", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] NdistPlot", D, kFrag, nullptr, nullptr, "the distributions the radiation plot shows"},
    {"[RadiationRes] IsotopesToPlot", D, kFrag, nullptr, nullptr, "the nuclei the radiation plot shows"},
    {"[RadiationRes] T12min", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] T12max", T, kFrag, nullptr, nullptr, kRadiation},
    {"[RadiationRes] plot2D", D, kFrag, nullptr, nullptr, "whether the radiation plot is two-dimensional"},
    {"[RadiationRes] Conservation", T, kFrag, nullptr, nullptr, kRadiation},
    {"[Scheme] colour of *", D, kFrag, nullptr, nullptr, kSchemeDisplay},
    {"[RayFile] order*", F, kFrag, nullptr, nullptr, kRayFile},
    {"[RayFile] locat*", F, kFrag, nullptr, nullptr, kRayFile},
    // Document keys that set an option from a word or within a narrower range.
    {"mechanism/Cross section", O, kFrag, "Fit"},
    {"plot/Fraction of RF trigger", O, kFrag, "2"},
    // Document keys that set no option.
    {"OpticsBeam/Scheme Angle", D, kFrag, nullptr, nullptr, kSchemeDisplay},
    {"general/*", F, kFrag, nullptr, nullptr, "the file's own texts: its name, date, time, title, block letters and the files it names, read from their own keys"},
    {"options/CutEdgeEffect", R},
    {"options/Delta peak", F, kFrag, nullptr, nullptr, "kept in the document; nothing computed reads it"},
    {"mechanism/CalcOther", W, kFrag, nullptr, nullptr, kOtherMechanisms},
    {"mechanism/AA_fast", R, kFast},
    {"plot/Shift of TOF for RF", D, kFrag, nullptr, nullptr, kTofShift},
    {"plot/TKE_calibration", D, kFrag, "1,2,3,MeV", nullptr, "the axis of the total-kinetic-energy plot"},
    {"cs_file/UserDiffCS", F, kFrag, nullptr, nullptr, "counts the differential cross sections the document holds"},
    {"cs_file/CSfilename", N, kFrag, nullptr, nullptr, "which user cross-section file is read: its entries feed the rates of the nuclei they name"},
    {"abrasion_fission/LowEx_nucleus", N, kFrag, nullptr, nullptr, kFissileNuclei},
    {"abrasion_fission/L_CS_Ex", N, kFrag, nullptr, nullptr, kFissileNuclei},
    {"abrasion_fission/MidEx_nucleus", N, kFrag, nullptr, nullptr, kFissileNuclei},
    {"abrasion_fission/M_CS_Ex", N, kFrag, nullptr, nullptr, kFissileNuclei},
    {"abrasion_fission/HighEx_nucleus", N, kFrag, nullptr, nullptr, kFissileNuclei},
    {"abrasion_fission/H_CS_Ex", N, kFrag, nullptr, nullptr, kFissileNuclei},
    {"sec_target/Pr_z0", U, kFrag, nullptr, nullptr, kUnreadProjectileRange},
    {"sec_target/Pr_z1", U, kFrag, nullptr, nullptr, kUnreadProjectileRange},
    {"sec_target/Pr_n0", U, kFrag, nullptr, nullptr, kUnreadProjectileRange},
    {"sec_target/Pr_n1", U, kFrag, nullptr, nullptr, kUnreadProjectileRange},
    {"sec_target/Dr_z0", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"sec_target/Dr_z1", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"sec_target/Dr_n0", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"sec_target/Dr_n1", N, kFrag, nullptr, nullptr, kSecondaryTarget},
    {"previous/Lowerst", D, kFrag, "38Ar", nullptr, "the area of the last calculation, offered again"},
    {"previous/Highest", D, kFrag, "44Cl", nullptr, "the area of the last calculation, offered again"},
    {"MC_options/dXsel", D, kFrag, nullptr, nullptr, kMonteCarloAxes},
    {"MC_options/dYsel", D, kFrag, nullptr, nullptr, kMonteCarloAxes},
    {"MC_options/dAZQ_X", D, kFrag, nullptr, nullptr, kMonteCarloAxes},
    {"MC_options/dAZQ_Y", D, kFrag, nullptr, nullptr, kMonteCarloAxes},
    {"MC_options/dVEL_X", D, kFrag, nullptr, nullptr, kMonteCarloAxes},
    {"MC_options/dVEL_Y", D, kFrag, nullptr, nullptr, kMonteCarloAxes},
    {"MC_options/dIso_mode", T, kFrag, nullptr, nullptr, kMonteCarloSource},
    {"MC_options/G*_gate", T, kFrag, "1 1 -2.5 7.25", nullptr, kGates},
    {"MC_options/G*_component", T, kFrag, "1 1,A1,A2,A3", nullptr, kGates},
};
// clang-format on

// A row's key may hold one '*', standing for any text.
bool Names(std::string_view pattern, std::string_view key) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == key;
  const std::string_view tail = pattern.substr(star + 1);
  return key.size() >= pattern.size() - 1 && key.starts_with(pattern.substr(0, star)) && key.ends_with(tail);
}

const Row* FindRow(std::string_view key) {
  for (const Row& row : kRows)
    if (Names(row.key, key)) return &row;
  return nullptr;
}

// The classes of the keys whose values the results' stamp holds: everything a rate may read.
bool EntersStamp(Feeds feeds) { return feeds == R || feeds == W || feeds == N || feeds == O; }

// The "[section] key" lines of `changed` that `original` lacks, as section and key.
std::vector<std::pair<std::string, std::string>> ChangedOptions(const std::string& original, const std::string& changed) {
  std::set<std::string> before;
  std::istringstream in(original);
  for (std::string line; std::getline(in, line);) before.insert(line);
  std::vector<std::pair<std::string, std::string>> keys;
  std::istringstream out(changed);
  for (std::string line; std::getline(out, line);)
    if (!before.contains(line)) {
      const std::size_t close = line.find("] ");
      keys.emplace_back(line.substr(1, close - 1), line.substr(close + 2, line.rfind(" = ") - close - 2));
    }
  return keys;
}

std::string OptionName(const OptionKey& row) {
  const std::string section = "[" + row.key.section + "] ";
  if (row.key.kind == IniKind::kMaterial) return section + "material";
  if (row.key.kind == IniKind::kColour) return section + "colour of " + row.key.key;
  return section + row.key.key;
}

// The model sections of the document's main part; the others hold the file's texts, the beam
// and the line's geometry.
const std::set<std::string> kLineSections = {"general", "settings", "OpticsBeam", "target", "cross sections"};

// The other value of a number: 0 and 1 swap, others double (a whole number) or grow by half.
std::string OtherNumber(const std::string& text, bool whole) {
  const double v = std::strtod(text.c_str(), nullptr);
  if (v == 0) return "1";
  if (v == 1) return "0";
  std::ostringstream out;
  out.precision(12);
  out << (whole ? 2 * v : 1.5 * v);
  return out.str();
}

// Another value the key takes: the other label of a switch (its comment
// shows "off & on"), another number within the key's range.
std::string OtherDocumentValue(const ConfigKey& key, const std::string& current) {
  if (key.type == 6) {
    const std::size_t and_ = key.comment.find(" & ");
    const std::string off = key.comment.substr(0, key.comment.find_last_not_of(' ', and_) + 1);
    return current.starts_with(off) ? key.comment.substr(and_ + 3) : off;
  }
  const std::string other = OtherNumber(current, key.type != 2);
  const QuantityRange range = PlaceRange(key.ranges, 0);
  if (range.Contains(std::strtod(other.c_str(), nullptr))) return other;
  const bool high = std::strtod(current.c_str(), nullptr) == range.lo;
  const bool endTaken = high ? range.hiIncluded : range.loIncluded;
  if (!endTaken && std::isfinite(range.lo) && std::isfinite(range.hi)) return Format("%.12g", (range.lo + range.hi) / 2);
  return Format("%.12g", high ? range.hi : range.lo);
}

// Runs with options files in the run folder.
class OptionsFiles {
 public:
  OptionsFiles() : folder_(testing::RunFolder() / "sweep") {
    std::filesystem::create_directories(folder_);
    base_ = (folder_ / "base.zopt").string();
  }
  // Writes every key as it stands now: the state Restore goes back to.
  void TakeBase() { ASSERT_TRUE(WriteOptionsFile(base_, true)); }
  void Restore() { ASSERT_TRUE(ReadOptionsFile(base_)); }
  // The base with the keys changed ("[section] key=value;..."), read.
  void ReadChanged(const std::vector<std::pair<std::string, std::string>>& changes) {
    const std::string path = (folder_ / "changed.zopt").string();
    std::filesystem::copy_file(base_, path, std::filesystem::copy_options::overwrite_existing);
    ProfileFile profile(path);
    for (const auto& [name, value] : changes) {
      const std::size_t close = name.find("] ");
      ASSERT_TRUE(profile.SetString(name.substr(1, close - 1), name.substr(close + 2), value));
    }
    ASSERT_TRUE(profile.Save());
    ASSERT_TRUE(ReadOptionsFile(path));
  }

 private:
  std::filesystem::path folder_;
  std::string base_;
};

std::vector<std::pair<std::string, std::string>> ParseContext(const char* context) {
  std::vector<std::pair<std::string, std::string>> changes;
  if (!context) return changes;
  std::string_view rest = context;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view item = rest.substr(0, end);
    const std::size_t equals = item.rfind('=');
    changes.emplace_back(std::string(item.substr(0, equals)), std::string(item.substr(equals + 1)));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return changes;
}

const OptionKey* FindOption(const std::vector<OptionKey>& keys, std::string_view name) {
  for (const OptionKey& key : keys)
    if (OptionName(key) == name) return &key;
  return nullptr;
}

ConfigKey* FindDocumentKey(KeyTable& table, std::string_view name) {
  const std::size_t slash = name.find('/');
  for (ConfigSection& section : table)
    if (section.name == name.substr(0, slash))
      for (ConfigKey& key : section.keys)
        if (key.name == name.substr(slash + 1)) return &key;
  return nullptr;
}

// The value read into the key, and what the reader does once the keys are read.
void ReadDocumentValue(ConfigKey& key, const std::string& value) {
  const KeyValueRead read = ReadKeyValue(key, value);
  ASSERT_FALSE(read.fault) << key.name << " = " << value;
  if (read.change) read.change();
  if (gMassModel) gMassModel->ApplyCode();
}

// The other value of a row's key as the file or document writes it.
std::string OtherValue(const Row& row, const std::string& current, bool whole) {
  return row.value ? row.value : OtherNumber(current, whole);
}

// 238U at 200 MeV/u on 50 mg/cm2 of beryllium, a niobium stripper of 50 mg/cm2 and the line
// tuned for 234U92+: the ions keep up to a few electrons. The nucleus: the beam itself (its
// own entry, the beam through the line) or 234U.
std::vector<Celement> MakeHeavyChargeSetUp(bool beam) {
  *gProjectile = Cproj(92, 146, 92, 200.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(4, 50, kMgPerCm2);
  gStripperBlock->Material() = Compound(41, 50, kMgPerCm2);
  gSettingNucleus->SetZNQ(92, 142, 92);
  const std::vector<Celement> nuclei = {beam ? Celement(92, 146) : Celement(92, 142)};
  SetNuclideState(nuclei.front(), kStateBetaMinus);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  return nuclei;
}

// The fragmentation set-up with a user's mass excess of 42S 1 MeV above the database's
// (without a nuclide database the test's database masses are the formula's) and a user's
// cross section of 42S, 2 mb. The nucleus: 42S.
std::vector<Celement> MakeUserFileSetUp() {
  const Celement sulphur(16, 26);
  gMassModel->SetUserEntry(sulphur.GetA(), sulphur.GetZ(), sulphur.GetMassExcess() + 1, 0.01, 0, false);
  EXPECT_GE(gUserCrossSections->SetCrossSection(sulphur, 2.0, 0, kProjectileFragmentation), 0);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  return {sulphur};
}

// An angular acceptance of 10 mrad in X put at the second dipole and the line tuned under it,
// then the vertical position at the first dipole made to follow the angle at the target
// (1 mm/mrad), so that its slits cut the fragments' own angles; the acceptance cuts the
// reaction kinematics those slits leave.
void MakeSlitsCutKinematics() {
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->GetLabel() == "Dipole 2") {
      b->Plane(0).acceptanceInUse = true;
      b->Plane(0).angularAcceptance = 10;
      b->Plane(0).ResetDistributions();
    }
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) {
    if (b->GetLabel() == "Dipole 1") static_cast<BLOCK_Optic*>(b)->OwnMatrix()(kY, kB) = 1.0;
    if (b->IsOptical()) static_cast<BLOCK_Optic*>(b)->UpdateCumulativeMatrix();
  }
}

// 238U at 1 GeV per nucleon on 100 mg/cm2 of lead, the line tuned for 132Sn, post-scission
// evaporation off (one run per fragment; its row turns it on for a few fragments): the
// nucleus whose rates the fission set-ups give, 132Sn.
std::vector<Celement> MakeFissionSetUp(SetUp setUp) {
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(82, 100, kMgPerCm2);
  gTargetBlock->Material().SetComponentMass(0, 208);
  gOptions->MainMechanism = setUp == SetUp::kAbrasionFission ? kAbrasionFissionMiddle : kCoulombFission;
  gOptions->FisPostScissionEvaporation = 0;
  SetNuclideState(Celement(50, 82), kStateBetaMinus);
  gSettingNucleus->SetZNQ(50, 82, 50);
  if (setUp == SetUp::kFissionSlits) MakeSlitsCutKinematics();
  return {Celement(50, 82)};
}

// The beam on a thin target of one isotope, and the fusion compound they make.
void MakeFusionSetUp(const Cproj& beam, int targetZ, int targetA) {
  *gProjectile = beam;
  gTargetBlock->Material() = Compound(targetZ, 1, kMgPerCm2);
  gTargetBlock->Material().SetComponentMass(0, targetA);
  gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
}

BLOCK_Optic* FirstDipole() {
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->GetLabel() == "Dipole 1") return static_cast<BLOCK_Optic*>(b);
  return nullptr;
}

// The line tuned for 42S, then a third-order term put into the first dipole (x gains
// 0.001 mm per mrad cubed of the horizontal angle, about 1 mm at 10 mrad) and a horizontal
// angular acceptance of 5 mrad at its entrance, narrower than the angles of 42S behind the
// target. The nucleus: 42S.
std::vector<Celement> MakeMonteCarloDetectorSetUp() {
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  BLOCK_Optic* dipole = FirstDipole();
  HighOrderElement term;
  term.Set(3, kX, kUnitMm, {kA, kA, kA, 0, 0, 0}, 1e-3);
  dipole->HighOrderTerms().Add(term);
  dipole->Plane(0).acceptanceInUse = true;
  dipole->Plane(0).angularAcceptance = 5;
  dipole->Plane(0).ResetDistributions();
  return {Celement(16, 26)};
}

// The input rays file of the sources set-up: three rays of 42S with spreads in every value.
std::string InputRaysPath() { return (testing::RunFolder() / "sweep_rays.txt").string(); }

std::vector<double> RatesAsTuned(const std::vector<Celement>& nuclei, bool everyEntry);

// The line tuned for 42S, the rates of 42S and 43S registered, and the input rays file written.
// The nucleus: 42S.
std::vector<Celement> MakeMonteCarloSourceSetUp() {
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  RatesAsTuned({Celement(16, 26), Celement(16, 27)}, false);
  std::ofstream(InputRaysPath()) << "! Z N q x sx x' sx' y sy y' sy' E sE t st\n"
                                    "16 26 16 1.5 0.5 2 1 -0.5 0.5 -3 1 150 2 0 0.1\n"
                                    "16 26 16 -1 0.5 -2 1 0.5 0.5 3 1 140 2 0 0.1\n"
                                    "16 26 16 0 0.5 0 1 0 0.5 0 1 145 2 0 0.1\n";
  return {Celement(16, 26)};
}

// The nuclei whose rates a set-up gives, after making it.
std::vector<Celement> MakeSetUp(SetUp setUp) {
  switch (setUp) {
    case SetUp::kMonteCarlo:
      EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
      return {Celement(16, 26)};
    case SetUp::kMonteCarloDetectors:
      return MakeMonteCarloDetectorSetUp();
    case SetUp::kMonteCarloSources:
      return MakeMonteCarloSourceSetUp();
    case SetUp::kFragmentation:
      EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
      return {Celement(16, 26), Celement(17, 26)};
    case SetUp::kHeavyCharges:
      return MakeHeavyChargeSetUp(false);
    case SetUp::kHeavyBeam:
      return MakeHeavyChargeSetUp(true);
    case SetUp::kSecondaryReactions:
      for (int Z = 16; Z <= 20; ++Z)
        for (int N = 26; N <= 28; ++N) SetNuclideState(Celement(Z, N), kStateBetaMinus);
      EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
      return {Celement(16, 26)};
    case SetUp::kUserFiles:
      return MakeUserFileSetUp();
    case SetUp::kBarrierTable:
      // A user's table of 238U: inner barrier 6.3 MeV, outer 5.5 MeV.
      FissionBarrierSet(*FissionBarrierTableOfModel(4), 238, 92, 6.3, 5.5);
      return {};
    case SetUp::kCoulombFission:
    case SetUp::kAbrasionFission:
    case SetUp::kFissionModel:
    case SetUp::kFissileRegions:
    case SetUp::kFissionFilter:
    case SetUp::kFissionSlits:
      return MakeFissionSetUp(setUp);
    case SetUp::kFusionCalculator:
      MakeFusionSetUp(Cproj(20, 20, 20, 5.0, 1.0, kPnA), 28, 58);
      return {};
    case SetUp::kFusionModel:
      MakeFusionSetUp(Cproj(20, 28, 20, 5.0, 1.0, kPnA), 82, 208);
      return {};
    default:
      return {};
  }
  return {};
}

TransPlot_component McAxisAt(int type, BLOCK* block) { return TransPlot_component(type, block, block, block); }

// 400 events of the Monte Carlo of the nucleus from the target to the last block, from one
// seed, with two plot axes (by default x and y after the last block): the events that pass and
// the sums of their two plot values and of their squares.
std::vector<double> MonteCarloFigures(const Celement& nucleus,
                                      const TransPlot_component& xAxis = McAxisAt(0, gLastBlock),
                                      const TransPlot_component& yAxis = McAxisAt(2, gLastBlock)) {
  MC_TransPlot run(Ccalc(nucleus.GetZ(), nucleus.GetN()), kProjectileFragmentation, xAxis, yAxis);
  if (run.PrepareIsotope() <= 0) return {-1};
  SeedRandom(4711);
  std::vector<double> sums(5, 0.0);
  for (int i = 0; i < 400; ++i) {
    double x = 0, y = 0;
    if (run.TransportEvent(x, y) < 0) continue;
    sums[0] += 1;
    sums[1] += x;
    sums[2] += x * x;
    sums[3] += y;
    sums[4] += y * y;
  }
  return sums;
}

// The Monte Carlo of the nucleus with A/q after the last block against the energy loss in the
// first detector (300 um of silicon), then with the radius after the last block against Z there.
std::vector<double> MonteCarloDetectorFigures(const Celement& nucleus) {
  BLOCK* detector = gFirstBlock;
  while (detector && detector->GetKind() != kMaterialBlock) detector = detector->Next();
  std::vector<double> figures = MonteCarloFigures(nucleus, McAxisAt(29, gLastBlock), McAxisAt(12, detector));
  const std::vector<double> radial = MonteCarloFigures(nucleus, McAxisAt(5, gLastBlock), McAxisAt(25, gLastBlock));
  figures.insert(figures.end(), radial.begin(), radial.end());
  return figures;
}

// The Monte Carlo runs of the nucleus's isotope sources as the Monte Carlo dialog asks for them:
// the isotopes followed from the source the dialog opens with, the weights of the isotope group,
// and 8 events of the input rays (the file read again at its end, or not): the events that pass
// and the sums of x and y of the rays as they start.
std::vector<double> MonteCarloSourceFigures(const Celement& nucleus) {
  McRunRequest request;
  request.nucleus = Ccalc(nucleus.GetZ(), nucleus.GetN());
  request.reaction = kProjectileFragmentation;
  request.x = McAxisAt(0, gStripperBlock);
  request.y = McAxisAt(2, gStripperBlock);
  const ScopedValue<std::string> raysFile(gMcInputRaysFile, InputRaysPath());
  std::vector<double> figures;
  request.source = StartingIsotopeSource();
  const std::unique_ptr<McRecordSet> followed = MakeMcRecords(request);
  for (int i = 0; i < followed->GetMCRecordCount(); ++i)
    figures.insert(figures.end(), {1.0 * followed->GetMCRecord(i)->Fragment().GetZ(),
                                   1.0 * followed->GetMCRecord(i)->Fragment().GetN()});
  request.source = kMcIsotopeGroup;
  const std::unique_ptr<McRecordSet> group = MakeMcRecords(request);
  for (int i = 0; i < group->GetMCRecordCount(); ++i) figures.push_back(group->Weight(i));
  request.source = kMcInputRays;
  const std::unique_ptr<McRecordSet> rays = MakeMcRecords(request);
  McIsotopeRun& run = *rays->GetMCRecord(0);
  if (run.PrepareIsotope() <= 0) return {-1};
  SeedRandom(4711);
  std::vector<double> sums(3, 0.0);
  for (int i = 0; i < 8; ++i) {
    const McEvent event = run.TransportEvent();
    if (event.code < 0) continue;
    sums[0] += 1;
    sums[1] += event.first.x;
    sums[2] += event.first.y;
  }
  figures.insert(figures.end(), sums.begin(), sums.end());
  return figures;
}

// Set while the figures are taken with the model caches as earlier figures left them.
bool tSweepKeepsModelCaches = false;
// Set when figures were taken from the model caches.
bool tSweepReadModelCaches = false;

// The abrasion-ablation runs and the fission models freed, unless kept.
void FreeSweepModelCaches() {
  tSweepReadModelCaches = true;
  if (tSweepKeepsModelCaches) return;
  FreeModelCaches();
}

// The mechanisms under which a rate calculation registers the nuclei: every abrasion-fission
// region under abrasion fission, else the main mechanism.
std::vector<int> RegisteredMechanisms() {
  const int main = gOptions->MainMechanism;
  if (main < kAbrasionFissionLow || main > kAbrasionFissionHigh) return {main};
  return {kAbrasionFissionLow, kAbrasionFissionMiddle, kAbrasionFissionHigh};
}

// The rates and target cross sections of the nuclei through the line as it is tuned, calculated
// afresh: of their fully stripped entries, or of every entry (each combination of charge
// states). The model caches are freed (FreeSweepModelCaches).
std::vector<double> RatesAsTuned(const std::vector<Celement>& nuclei, bool everyEntry = false) {
  std::vector<double> rates;
  FreeSweepModelCaches();
  ClearResults();
  for (const Celement& nucleus : nuclei) {
    gSelectedNucleus->SetZNQ(nucleus.GetZ(), nucleus.GetN(), nucleus.GetZ());
    gSelectedNucleus->SetSettingFlag(nucleus.IsSettingNucleus());  // the beam's own entry
    CalculateNucleusRate(1);
    if (everyEntry) {
      for (int i = 0; i <= gLastResultIndex; ++i)
        if (gResults[i]->IsSameNucleus(nucleus))
          rates.insert(rates.end(), {gResults[i]->GetResult(kSlotIonProductionRate), 1.0 * gResults[i]->GetQ()});
      continue;
    }
    for (const int mechanism : RegisteredMechanisms()) {
      const int index =
          FindResult(Creglage(nucleus.GetZ(), nucleus.GetN(), nucleus.GetZ()), kMatchNucleusMechanism, mechanism);
      rates.push_back(index >= 0 ? gResults[index]->GetResult(kSlotIonProductionRate) : -1);
      rates.push_back(index >= 0 ? gResults[index]->GetResult(kSlotTargetCrossSection) : -1);
    }
  }
  return rates;
}

// The main field of the first dipole as the line is tuned for the setting nucleus, then the
// rates through the line so tuned.
std::vector<double> Rates(const std::vector<Celement>& nuclei, bool everyEntry = false) {
  TuneDipolesForSettingNucleus();
  std::vector<double> rates;
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->GetKind() == kDipoleBlock) {
      rates.push_back(static_cast<BLOCK_Optic*>(b)->MainField());
      break;
    }
  const std::vector<double> registered = RatesAsTuned(nuclei, everyEntry);
  rates.insert(rates.end(), registered.begin(), registered.end());
  return rates;
}

// The fission model of 238U at 14 MeV (1 b) called directly, its post-scission evaporation
// (when on) run for the fragments of Z 46 only: the number of primary fragments, the primary
// cross sections of fragments of both peaks and of the valley, the final ones of two
// palladium isotopes and the excitations of two fragment pairs at scission.
std::vector<double> FissionModelFigures() {
  FissionCS model(Celement(92, 146), kCoulombFission, 14.0, 1000.0);
  model.Compute(46, 46);
  std::vector<double> figures = {static_cast<double>(model.FragmentCount())};
  for (const Celement& fragment :
       {Celement(50, 82), Celement(51, 82), Celement(40, 60), Celement(39, 60), Celement(46, 72)})
    figures.push_back(model.FragmentCrossSection(fragment.GetZ(), fragment.GetN(), true));
  for (const int N : {70, 72}) figures.push_back(model.FragmentCrossSection(46, N, false));
  for (const Celement& fragment : {Celement(50, 82), Celement(46, 72)}) {
    double E1 = 0, E2 = 0;
    model.FragmentPairExcitation(fragment, E1, E2);
    figures.insert(figures.end(), {E1, E2});
  }
  return figures;
}

// The three abrasion-fission regions the fission dialog's calculation builds from an
// abrasion-ablation run of the beam: nucleus, cross section, excitation and its width. Of the
// keys swept here the run reads the stop charge alone (the others act in the gathering): it is
// made once for each.
std::vector<double> FissileRegionFigures() {
  static std::map<double, std::vector<FissioningNucleus>> runs;  // by "Zb_coef"
  auto run = runs.find(gOptions->AbrasionFissionZbCoef);
  if (run == runs.end())
    run = runs.emplace(gOptions->AbrasionFissionZbCoef, AF_FissileRegion::FissioningNuclei(false)).first;
  gAfFissileRegion->GatherRegions(run->second);
  std::vector<double> figures;
  for (int region = 0; region < kAbrasionFissionRegionCount; ++region) {
    const AF_FissileNucleus* nucleus = gAfFissileRegion->Computed(region);
    if (!nucleus) {
      figures.push_back(-1);
      continue;
    }
    figures.insert(figures.end(), {static_cast<double>(nucleus->GetZ()), static_cast<double>(nucleus->GetN()),
                                   nucleus->GetCrossSection(), nucleus->GetExcitationEnergy(),
                                   nucleus->GetSecondEnergy()});
  }
  return figures;
}

// How many of the nuclei of Z 40 to 92 and N 60 to 146 the secondary-reaction calculation
// follows from the beam 238U to the fragment 132Sn, at each of its three stages: the filter it
// takes under the fission mechanism.
std::vector<double> FissionFilterFigures() {
  const SecondaryReactionFilter& filter = CurrentSecondaryReactionFilter();
  std::vector<double> figures;
  for (int stage = 0; stage < SecondaryReactionFilter::kStages; ++stage) {
    int followed = 0;
    for (int Z = 40; Z <= 92; ++Z)
      for (int N = 60; N <= 146; ++N) followed += filter.Passes(Z, N, 92, 146, 50, 82, stage) ? 1 : 0;
    figures.push_back(followed);
  }
  return figures;
}

// The secondary-reaction runs from the beam down to the nucleus (its optimum-target run, its
// range run as the rate calculation makes it, its target-output run): the count of nuclei
// followed and the nucleus's amounts at the end of the target; then its rate with the range
// run's factors.
std::vector<double> SecondaryReactionFigures(const std::vector<Celement>& nuclei) {
  const Celement& nucleus = nuclei.front();
  gSelectedNucleus->SetZNQ(nucleus.GetZ(), nucleus.GetN(), nucleus.GetZ());
  std::vector<double> figures;
  for (const int kind : {kSelectedNucleusRun, kRangeRun, kTargetOutputRun}) {
    Base_SR& store = kind == kRangeRun ? *gSecondaryReactions1 : *gSecondaryReactions0;
    store.Reset();
    int count = 0;
    figures.push_back(
        ComputeSecondaryReactions(&store, nullptr, gTargetBlock->Material(), kind, count, nullptr, nullptr));
    figures.push_back(count);
    for (const std::unique_ptr<distribution>& amounts : gSecondaryTransmissions[0])
      figures.push_back(amounts->GetValue(amounts->GetN()));
  }
  const std::vector<double> rates = Rates(nuclei);
  figures.insert(figures.end(), rates.begin(), rates.end());
  return figures;
}

// The abrasion-ablation cross sections of 46Ca, 44Ca, 45K and 43K as a run of the beam down
// to Z 19 gives them, made afresh (the run a rate starts goes down to the light fragments,
// about 12 s under the sanitizers); the run stays.
std::vector<double> FastRunFigures() {
  const ScopedValue mode(gAbrasionAblationRangeMode, 3);  // no question: the run starts at once
  const ScopedValue lastZ(gAbrasionAblationLastZ, 19);
  FreeSweepModelCaches();
  std::vector<double> figures;
  const Compound& target = gTargetBlock->Material();
  for (const Celement& fragment : {Celement(20, 26), Celement(20, 24), Celement(19, 26), Celement(19, 24)})
    figures.push_back(AbrasionAblationCrossSection(fragment.GetA(), fragment.GetZ(), gProjectile->GetA(),
                                                   gProjectile->GetZ(), target.GetComponent(0).GetA(),
                                                   target.GetComponent(0).GetZ()));
  return figures;
}

// The physical calculator's charge states of 132Sn at 100 MeV/u in 10 mg/cm2 of carbon: the
// mean charge, its width and the thickness that brings them to equilibrium.
std::vector<double> PhysicalCalculatorFigures() {
  PhysicalCalculator calculator(Celement(50, 82), Compound(4, 100, kMgPerCm2));
  calculator.IntoMaterial() = Compound(6, 10, kMgPerCm2);
  calculator.SetEnergy(100);
  calculator.Recalculate();
  const PhysicalValues& v = calculator.Values();
  return {v.meanCharge, v.chargeWidth, v.equilibriumThickness};
}

// The fusion-residue calculator's row of 40Ca at 3.2 MeV/u on 58Ni, 75 MeV in the centre of
// mass, near the 74 MeV barrier (far above it the barrier's shape does not matter): barrier,
// radius and cross section.
std::vector<double> FusionCalculatorFigures() {
  const FusionResidueResult result = ComputeFusionResidue(3.2);
  return {result.barrier, result.radius, result.crossSection};
}

// The fusion model of 48Ca at 5 MeV/u on 208Pb (E_CM 195 MeV, 9% above the barrier) as the
// fusion dialog gives it: the barrier at L = 0 and its position, L critical, Lmax at R_int, L
// direct, the chosen L(Bfis=0) of 256No (56 by BarFit, 64 by the rotating liquid drop, both
// below L direct, 68, so that fast fission takes the angular momenta above it) and the totals
// of the partial cross sections (without the channel run).
std::vector<double> FusionModelFigures() {
  ReactionNew reaction(*gProjectile, FusionTargetNucleus(gTargetBlock->Material()), gProjectile->GetEnergy(), false);
  const int Lvanish = VanishingAngularMomentum(reaction.compound, gOptions->VanishMode);
  const FusionPartialCrossSections partial =
      ComputeFusionPartialCrossSections(FusionPartialInputOf(&reaction, Lvanish, reaction.Lcritical), {});
  std::vector<double> figures = {reaction.barrierAtL0,       reaction.barrierPositionAtL0, 1.0 * reaction.Lcritical,
                                 reaction.LmaxRint,          1.0 * reaction.Ldirect,       1.0 * Lvanish};
  figures.insert(figures.end(), partial.totals.begin(), partial.totals.end());
  return figures;
}

// The population of a prefragment of 48Ca on beryllium as the abrasion-ablation run makes it,
// evaporated down to lastZ: its cross section, mean and width, the residues' cross sections
// from lastZ up, the mean numbers of nucleons and of neutrons evaporated.
void AddPrefragmentRun(std::vector<double>& figures, const Celement& prefragment, int lastZ) {
  ManagementAbrationAblation run(false, prefragment, 0, kRunOneNucleus, false, lastZ, EvaporationFiles{}, 0, 0,
                                 kPrefragmentCS, 0, &prefragment, lastZ == prefragment.GetZ() ? prefragment.GetZ() * 1000 + prefragment.GetN() : 0);
  const WatchedNucleus* watched = run.Watched();
  if (!watched || !watched->init) {
    figures.push_back(-1);
    return;
  }
  figures.insert(figures.end(), {watched->init->Integral(), watched->init->Mean(), watched->init->Sigma()});
  for (int Z = lastZ; Z < prefragment.GetZ(); ++Z)
    for (int A = 2 * Z - 2; A <= 2 * Z + 2; ++A) figures.push_back(run.GetCrossSection(A, Z));
  run.FindMaxResidue();
  figures.insert(figures.end(), {run.meanEvaporated, run.meanEvaporatedNeutrons});
}

// 34S (14 nucleons abraded) evaporated down to Z 14, and 24Mg (24 abraded, from the central
// collisions, about 13 MeV per nucleon) alone.
std::vector<double> PrefragmentRunFigures() {
  std::vector<double> figures;
  AddPrefragmentRun(figures, Celement(16, 18), 14);
  AddPrefragmentRun(figures, Celement(12, 12), 12);
  return figures;
}

// The production cross sections and velocity ratios of fragments of 48Ca on beryllium away
// from the setting nucleus: two proton-pickup products (49Sc, and 48Sc of charge exchange),
// two proton-rich (34Ar, 30S) and two light ones (12C, 9Be).
std::vector<double> CrossSectionFigures() {
  EPAX epax;
  std::vector<double> figures;
  for (const Celement& fragment :
       {Celement(21, 28), Celement(21, 27), Celement(18, 16), Celement(16, 14), Celement(6, 6), Celement(4, 5)}) {
    figures.push_back(epax.CrossSectionOf(fragment, -1, true));
    figures.push_back(FragmentVelocityRatio(*gProjectile, fragment, gProjectile->GetEnergy(), false));
  }
  return figures;
}

// The mean charge and width of 238U and of 132Sn after beryllium at 50, 100 and 300 MeV/u.
std::vector<double> ChargeStateFigures() {
  std::vector<double> figures;
  for (const Celement& ion : {Celement(92, 146), Celement(50, 82)})
    for (const double energy : {50.0, 100.0, 300.0}) {
      double width = 0;
      figures.push_back(ChargeStateMeanAndWidth(ion, energy, Compound(4, 100, kMgPerCm2), width, false));
      figures.push_back(width);
    }
  return figures;
}

// The angular straggling of 42S at 100 MeV/u in 1 g/cm2 of beryllium.
std::vector<double> LayerFigures() {
  return {AngularStraggling(Celement(16, 26), 100.0, Compound(4, 1000, kMgPerCm2), 1000.0, -1)};
}

// The fission barriers of 238U, of 60Ni and of 210Bi (odd-odd, by the closed shells), and the
// fission width and branching of 238U at 30 and 80 MeV.
std::vector<double> BarrierFigures() {
  std::vector<double> figures = {FissionBarrier(238, 92, 0, -1, -1, false), FissionBarrier(60, 28, 0, -1, -1, false),
                                 FissionBarrier(210, 83, 0, -1, -1, false)};
  SCelement uranium(Celement(92, 146), 0);
  for (const double excitation : {30.0, 80.0}) {
    uranium.Widths(excitation, kWidthsFullGamma);
    figures.push_back(static_cast<double>(uranium.Width(kChannelFission)));
    figures.push_back(uranium.Branching(kChannelFission));
  }
  return figures;
}

std::vector<double> Figures(SetUp setUp, const std::vector<Celement>& nuclei) {
  if (setUp == SetUp::kHeavyCharges || setUp == SetUp::kHeavyBeam) return Rates(nuclei, true);
  if (setUp == SetUp::kSecondaryReactions) return SecondaryReactionFigures(nuclei);
  if (setUp == SetUp::kFastRun) return FastRunFigures();
  if (setUp == SetUp::kPhysicalCalculator) return PhysicalCalculatorFigures();
  if (setUp == SetUp::kLayer) return LayerFigures();
  if (setUp == SetUp::kBarrier || setUp == SetUp::kBarrierTable) return BarrierFigures();
  if (setUp == SetUp::kMonteCarlo) return MonteCarloFigures(nuclei.front());
  if (setUp == SetUp::kMonteCarloDetectors) return MonteCarloDetectorFigures(nuclei.front());
  if (setUp == SetUp::kMonteCarloSources) return MonteCarloSourceFigures(nuclei.front());
  if (setUp == SetUp::kFusionCalculator) return FusionCalculatorFigures();
  if (setUp == SetUp::kFusionModel) return FusionModelFigures();
  if (setUp == SetUp::kPrefragmentRun) return PrefragmentRunFigures();
  if (setUp == SetUp::kChargeStates) return ChargeStateFigures();
  if (setUp == SetUp::kCrossSections) return CrossSectionFigures();
  if (setUp == SetUp::kFissionModel) return FissionModelFigures();
  if (setUp == SetUp::kFissileRegions) return FissileRegionFigures();
  if (setUp == SetUp::kFissionFilter) return FissionFilterFigures();
  if (setUp == SetUp::kFissionSlits) return RatesAsTuned(nuclei);
  return Rates(nuclei);
}

// Whether every figure is a number: one that is not (a division by nothing) is a fault whatever
// the key, never a figure that moved or stayed.
bool AllFinite(const std::vector<double>& figures) {
  return std::all_of(figures.begin(), figures.end(), [](double figure) { return std::isfinite(figure); });
}

bool Moved(const std::vector<double>& before, const std::vector<double>& after) {
  if (after.size() != before.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (std::abs(after[i] - before[i]) > 1e-9 * std::max(std::abs(before[i]), 1e-30)) return true;
  return false;
}

std::string Text(const std::vector<double>& rates) {
  std::ostringstream out;
  for (double r : rates) out << r << " ";
  return out.str();
}

// The figures under the settings in force. Of a set-up whose figures come from the model caches
// they are taken first with the caches as the figures before left them (made under other
// settings), then with the caches freed: the two are equal.
std::vector<double> ChangedFigures(SetUp setUp, const std::vector<Celement>& nuclei, bool readsCaches) {
  std::vector<double> kept;
  if (readsCaches) {
    const ScopedValue keep(tSweepKeepsModelCaches, true);
    kept = Figures(setUp, nuclei);
  }
  std::vector<double> freed = Figures(setUp, nuclei);
  if (readsCaches) {
    EXPECT_FALSE(Moved(freed, kept)) << "with the caches kept " << Text(kept) << "freed " << Text(freed);
  }
  return freed;
}

// Every key has a row, or (a document key) sets what an options key with a row sets; every
// row names a key that exists.
TEST(ModelSettingsSweep, EveryKeyHasARow) {
  DefaultExperiment experiment(0);
  OptionsFiles files;
  files.TakeBase();
  const std::vector<OptionKey> options = OptionKeys();
  std::set<std::string> named;
  std::map<std::pair<Feeds, bool>, int> counts;  // by what a key feeds and whether that is a rate
  const auto Count = [&](const Row& row) {
    const bool rate = row.setUp != SetUp::kMonteCarlo && row.setUp != SetUp::kMonteCarloDetectors &&
                      row.setUp != SetUp::kMonteCarloSources && row.setUp != SetUp::kFusionCalculator &&
                      row.setUp != SetUp::kFusionModel && row.setUp != SetUp::kLayer && row.setUp != SetUp::kBarrier &&
                      row.setUp != SetUp::kBarrierTable && row.setUp != SetUp::kPhysicalCalculator &&
                      row.setUp != SetUp::kFissileRegions && row.setUp != SetUp::kFissionFilter;
    ++counts[{row.feeds, rate}];
  };
  for (const OptionKey& key : options) {
    const std::string name = OptionName(key);
    named.insert(name);
    const Row* row = FindRow(name);
    EXPECT_TRUE(row) << name << ": no row";
    if (!row) continue;
    Count(*row);
    if (key.key.kind != IniKind::kMaterial) {
      EXPECT_EQ(OptionEntersRates(key.key.section, key.key.key), EntersStamp(row->feeds))
          << name << ": the results' stamp does not follow its row";
      EXPECT_EQ(OptionEntersMonteCarlo(key.key.section, key.key.key), row->feeds == M)
          << name << ": the Monte Carlo plots' stamp does not follow its row";
    }
  }
  const std::string optionsText = OptionsText();
  KeyTable table = BuildMainKeyTable(MainTableMode::kAll);
  int documentKeys = 0, covered = 0;
  for (ConfigSection& section : table) {
    for (ConfigKey& key : section.keys) {
      const std::string name = section.name + "/" + key.name;
      const Row* row = FindRow(name);
      if (kLineSections.contains(section.name)) {
        // The beam's and the line's keys enter the rates, but for those with a row.
        if (row) named.insert(name);
        EXPECT_EQ(DocumentKeyEntersRates(section.name, key.name), !row || EntersStamp(row->feeds)) << name;
        continue;
      }
      named.insert(name);
      ++documentKeys;
      if (row && row->feeds != O) {
        Count(*row);
        EXPECT_EQ(DocumentKeyEntersRates(section.name, key.name), EntersStamp(row->feeds))
            << name << ": the results' stamp does not follow its row";
        continue;
      }
      std::string units;
      const std::optional<std::string> current = key.write(units);
      ASSERT_TRUE(current) << name;
      ReadDocumentValue(key, row ? row->value : OtherDocumentValue(key, *current));
      const std::string changed = OptionsText();
      ReadDocumentValue(key, *current);
      EXPECT_TRUE(changed != optionsText) << name << ": no row, and it sets no option";
      if (changed != optionsText) ++covered;
      // It enters the stamp as the options it sets do.
      bool feeds = false;
      for (const auto& [optionSection, optionKey] : ChangedOptions(optionsText, changed))
        feeds = feeds || OptionEntersRates(optionSection, optionKey);
      EXPECT_EQ(DocumentKeyEntersRates(section.name, key.name), feeds)
          << name << ": the results' stamp does not follow the options it sets";
    }
  }
  for (const Row& row : kRows)
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const std::string& key) { return Names(row.key, key); }))
        << row.key << ": no such key";
  std::printf("%zu options keys and %d document model keys. Feeding rates: %d swept (rates, prefragment runs, charge "
              "states, cross sections, secondary-reaction runs, the fission model), %d swept in a main window command's "
              "test, %d not swept. Other figures (Monte Carlo, fusion-residue and physical calculators, fusion model, "
              "layer straggling, fission barriers and widths, abrasion-fission regions, fission filter): %d swept, %d "
              "not swept. Tools' figures: %d. Display choices: %d; file choices: %d; read by no figure: %d. Document "
              "keys setting an option: %d\n",
              options.size(), documentKeys, counts[{R, true}], counts[{W, true}], counts[{N, true}], counts[{R, false}] + counts[{TF, false}],
              counts[{N, false}], counts[{T, true}], counts[{D, true}], counts[{F, true}], counts[{U, true}], covered);
}

// The results' stamp holds what feeds the rates: the keys of every other class, changed at once
// through the options file and their key lines, leave it as it was (a failure names each key that
// moves it alone), and with every display choice changed no rate of the fragmentation set-up moves.
// That the keys feeding the rates enter it, EveryKeyHasARow checks against their rows.
TEST(ModelSettingsSweep, KeysThatFeedNoRateLeaveTheResultsStamp) {
  DefaultExperiment experiment(1);
  const std::vector<Celement> nuclei = MakeSetUp(SetUp::kFragmentation);
  OptionsFiles files;
  files.TakeBase();
  const std::vector<double> before = Figures(SetUp::kFragmentation, nuclei);
  const std::string stamp = ResultStampText();
  std::vector<std::pair<std::string, std::string>> options, displayChoices;
  for (const OptionKey& key : OptionKeys()) {
    const Row* row = FindRow(OptionName(key));
    if (!row || EntersStamp(row->feeds) || key.key.kind == IniKind::kMaterial) continue;
    options.emplace_back("[" + key.key.section + "] " + key.key.key,
                         OtherValue(*row, IniKeyText(key.key), key.key.kind != IniKind::kDouble));
    if (row->feeds == D) displayChoices.push_back(options.back());
  }
  // The document keys with a class of their own outside the stamp, with their values now.
  KeyTable table = BuildMainKeyTable(MainTableMode::kAll);
  struct DocumentKey {
    ConfigKey* key;
    std::string value;
    std::string other;
  };
  std::vector<DocumentKey> documentKeys;
  for (ConfigSection& section : table)
    for (ConfigKey& key : section.keys)
      if (const Row* row = FindRow(section.name + "/" + key.name);
          row && row->feeds != O && !EntersStamp(row->feeds) && section.name != "general") {
        std::string units;
        const std::string current = key.write(units).value_or("");
        const std::string other = row->value ? row->value : OtherDocumentValue(key, current);
        ReadDocumentValue(key, other);
        EXPECT_NE(key.write(units).value_or(""), current) << section.name << "/" << key.name << " stays";
        documentKeys.push_back({&key, current, other});
      }
  files.ReadChanged(options);
  const bool stays = ResultStampText() == stamp;
  files.Restore();
  for (const DocumentKey& key : documentKeys) ReadDocumentValue(*key.key, key.value);
  EXPECT_TRUE(stays) << "the keys outside the rates move the results' stamp";
  if (!stays) {
    for (const auto& change : options) {
      files.ReadChanged({change});
      EXPECT_TRUE(ResultStampText() == stamp) << change.first << " moves the stamp";
      files.Restore();
    }
    for (const DocumentKey& key : documentKeys) {
      ReadDocumentValue(*key.key, key.other);
      EXPECT_TRUE(ResultStampText() == stamp) << key.key->name << " moves the stamp";
      ReadDocumentValue(*key.key, key.value);
    }
  }
  files.ReadChanged(displayChoices);
  const std::vector<double> after = Figures(SetUp::kFragmentation, nuclei);
  files.Restore();
  EXPECT_FALSE(Moved(before, after)) << "figures " << Text(before) << "move to " << Text(after);
  std::printf("Left out of the results' stamp: %zu options keys (%zu display choices) and %zu document keys\n",
              options.size(), displayChoices.size(), documentKeys.size());
}

// The Monte Carlo options enter the Monte Carlo plots' own stamp, not the results': each changed
// alone moves the plots' stamp and leaves the results' stamp, and all changed at once move no
// rate of the fragmentation set-up. That each moves the Monte Carlo figures, the sweep of those
// set-ups checks.
TEST(ModelSettingsSweep, MonteCarloKeysEnterOnlyThePlotsStamp) {
  DefaultExperiment experiment(1);
  const std::vector<Celement> nuclei = MakeSetUp(SetUp::kFragmentation);
  OptionsFiles files;
  files.TakeBase();
  const std::vector<double> before = Figures(SetUp::kFragmentation, nuclei);
  const std::string results = ResultStampText();
  const std::string plots = McSettingsStamp();
  std::vector<std::pair<std::string, std::string>> changes;
  for (const OptionKey& key : OptionKeys()) {
    const Row* row = FindRow(OptionName(key));
    if (!row || row->feeds != M) continue;
    changes.emplace_back("[" + key.key.section + "] " + key.key.key,
                         OtherValue(*row, IniKeyText(key.key), key.key.kind != IniKind::kDouble));
    files.ReadChanged({changes.back()});
    EXPECT_NE(McSettingsStamp(), plots) << changes.back().first << " leaves the Monte Carlo plots' stamp";
    EXPECT_EQ(ResultStampText(), results) << changes.back().first << " moves the results' stamp";
    files.Restore();
  }
  ASSERT_FALSE(changes.empty());
  files.ReadChanged(changes);
  const std::vector<double> after = Figures(SetUp::kFragmentation, nuclei);
  files.Restore();
  EXPECT_FALSE(Moved(before, after)) << "figures " << Text(before) << "move to " << Text(after);
}

// Another value of a program setting as the settings file writes it: another file name, another
// colour, another number.
std::string OtherSettingText(const ProgramSettingValue& setting) {
  switch (setting.kind) {
    case IniKind::kPath:
    case IniKind::kUserDatabase:
      return setting.text == "null" || setting.text.empty() ? "other.dbf" : "other_" + setting.text;
    case IniKind::kColour:
      return Format("%.0f", std::strtod(setting.text.c_str(), nullptr) + 1);
    default: {
      const std::string other = OtherNumber(setting.text, setting.kind != IniKind::kDouble);
      if (!setting.range || setting.range->Contains(std::strtod(other.c_str(), nullptr))) return other;
      // The end of the range the value is not at.
      const double value = std::strtod(setting.text.c_str(), nullptr);
      return Format("%g", value == setting.range->hi ? setting.range->lo : setting.range->hi);
    }
  }
}

// Every program setting has a class: one of the rates, changed alone, moves the results' stamp;
// the others, changed at once, leave it (so the results stay; a failure names each that moves it
// alone) and move no rate of the fragmentation set-up. Each changed through the settings file
// (written, the keys changed, read).
TEST(ModelSettingsSweep, ProgramSettingsByClass) {
  DefaultExperiment experiment(1);
  const std::vector<Celement> nuclei = MakeSetUp(SetUp::kFragmentation);
  const std::vector<double> before = Figures(SetUp::kFragmentation, nuclei);
  const ScopedValue stage(gInitStage, gInitStage);  // the reader sets it
  const ScopedValue workHere(gWorkInRoot, 0);
  ASSERT_TRUE(WriteProgramIni());
  const std::string stamp = ResultStampText();
  const std::vector<ProgramSettingValue> settings = ProgramSettingValues();
  // The file written with the values (no atomic replacement: the run's own folder), then read.
  const auto readWith = [](const std::vector<ProgramSettingValue>& values) {
    ProfileFile profile(gWorkDir + kSettingsFileName);
    for (const ProgramSettingValue& value : values) ASSERT_TRUE(profile.SetString(value.section, value.key, value.text));
    std::ofstream(profile.Path(), std::ios::trunc) << profile.Text();
    ReadProgramIni();
  };
  const auto nameOf = [](const ProgramSettingValue& v) { return "[" + v.section + "] " + v.key; };
  std::vector<ProgramSettingValue> outside;
  for (std::size_t i = 0; i < settings.size(); ++i) {
    ProgramSettingValue changed = settings[i];
    changed.text = OtherSettingText(changed);
    if (changed.use != ProgramSettingUse::kRate) {
      outside.push_back(changed);
      continue;
    }
    readWith({changed});
    EXPECT_NE(ProgramSettingValues()[i].text, settings[i].text) << nameOf(changed) << " was not changed";
    EXPECT_NE(ResultStampText(), stamp) << nameOf(changed) << ": a rate setting outside the results' stamp";
    readWith(settings);
  }
  readWith(outside);
  const std::vector<ProgramSettingValue> read = ProgramSettingValues();
  for (std::size_t i = 0; i < settings.size(); ++i)
    if (settings[i].use != ProgramSettingUse::kRate) {
      EXPECT_NE(read[i].text, settings[i].text) << nameOf(settings[i]) << " was not changed";
    }
  const bool stays = ResultStampText() == stamp;
  const std::vector<double> after = Figures(SetUp::kFragmentation, nuclei);
  readWith(settings);
  EXPECT_EQ(ResultStampText(), stamp);
  EXPECT_TRUE(stays) << "settings outside the rates move the results' stamp";
  for (const ProgramSettingValue& changed : stays ? std::vector<ProgramSettingValue>() : outside) {
    readWith({changed});
    EXPECT_EQ(ResultStampText(), stamp) << nameOf(changed) << " moves the stamp";
    readWith(settings);
  }
  EXPECT_FALSE(Moved(before, after)) << "figures " << Text(before) << "move to " << Text(after);
}

// The shift of the time of flight for the RF is what the time-of-flight axes folded with the RF
// show, as its row says: the Monte Carlo of 42S through a buncher and an RF separator behind
// the line (the rate engine's separator never takes the shift) keeps every ray where it was,
// and only the folded axis moves.
TEST(ModelSettingsSweep, ShiftOfTofMovesOnlyTheRfFoldedAxes) {
  DefaultExperiment experiment(1);
  BLOCK* buncher = CreateBlock(kRFbuncherBlock, "B", gLastBlock);
  ASSERT_NE(buncher, nullptr);
  ASSERT_NE(CreateBlock(kRFseparBlock, "RF", buncher), nullptr);
  const std::vector<Celement> nuclei = MakeSetUp(SetUp::kMonteCarlo);
  TransPlot_component folded(16, gLastBlock, gTargetBlock, gLastBlock);
  folded.rf = 1;
  const auto figures = [&] {
    return std::pair{MonteCarloFigures(nuclei.front(), McAxisAt(0, gLastBlock), McAxisAt(2, gLastBlock)),
                     MonteCarloFigures(nuclei.front(), folded, McAxisAt(2, gLastBlock))};
  };
  const auto [rays, axis] = figures();
  ASSERT_GT(rays.front(), 0);
  KeyTable table = BuildMainKeyTable(MainTableMode::kAll);
  ConfigKey* key = FindDocumentKey(table, "plot/Shift of TOF for RF");
  ASSERT_TRUE(key);
  std::string units;
  const std::string current = key->write(units).value_or("");
  ReadDocumentValue(*key, "40");
  const auto [shiftedRays, shiftedAxis] = figures();
  ReadDocumentValue(*key, current);
  EXPECT_FALSE(Moved(rays, shiftedRays)) << "rays " << Text(rays) << "move to " << Text(shiftedRays);
  EXPECT_TRUE(Moved(axis, shiftedAxis)) << "the folded time of flight stays " << Text(axis);
}

// A part of the rows of a set-up: those whose index among its swept rows is `part` modulo `parts`.
struct Shard {
  SetUp setUp;
  int part;
  int parts;
};

class SweepOfSetUp : public ::testing::TestWithParam<Shard> {};

TEST_P(SweepOfSetUp, EveryKeyMovesAFigure) {
  const Shard shard = GetParam();
  DefaultExperiment experiment(1);
  const std::vector<Celement> nuclei = MakeSetUp(shard.setUp);
  OptionsFiles files;
  files.TakeBase();
  std::map<std::string, std::vector<double>> baselines;  // by context
  bool readsCaches = false;
  int index = 0;
  for (const Row& row : kRows) {
    if ((row.feeds != R && row.feeds != M && row.feeds != TF) || row.setUp != shard.setUp ||
        index++ % shard.parts != shard.part)
      continue;
    SCOPED_TRACE(row.key);
    const auto context = ParseContext(row.context);
    const std::string contextName = row.context ? row.context : "";
    if (!baselines.contains(contextName)) {
      files.ReadChanged(context);
      tSweepReadModelCaches = false;
      baselines[contextName] = Figures(shard.setUp, nuclei);
      readsCaches = readsCaches || tSweepReadModelCaches;
      EXPECT_TRUE(AllFinite(baselines[contextName])) << "figures before the change " << Text(baselines[contextName]);
    }
    std::vector<double> after;
    if (row.key[0] == '[') {
      files.ReadChanged(context);
      const std::vector<OptionKey> options = OptionKeys();
      const OptionKey* key = FindOption(options, row.key);
      ASSERT_TRUE(key);
      auto changes = context;
      changes.emplace_back(row.key, OtherValue(row, IniKeyText(key->key), key->key.kind != IniKind::kDouble));
      files.ReadChanged(changes);
      after = ChangedFigures(shard.setUp, nuclei, readsCaches);
    } else {
      files.ReadChanged(context);
      KeyTable table = BuildMainKeyTable(MainTableMode::kAll);
      ConfigKey* key = FindDocumentKey(table, row.key);
      ASSERT_TRUE(key);
      std::string units;
      const std::string current = key->write(units).value_or("");
      ReadDocumentValue(*key, OtherValue(row, current, key->type != 2));
      after = ChangedFigures(shard.setUp, nuclei, readsCaches);
      ReadDocumentValue(*key, current);
    }
    files.Restore();
    EXPECT_TRUE(AllFinite(after)) << "figures " << Text(after);
    EXPECT_TRUE(Moved(baselines[contextName], after))
        << "figures " << Text(baselines[contextName]) << "stay " << Text(after);
  }
  FreeModelCaches();
}

std::string ShardName(const ::testing::TestParamInfo<Shard>& info) {
  const char* name = info.param.setUp == SetUp::kMonteCarlo          ? "MonteCarlo"
                     : info.param.setUp == SetUp::kMonteCarloDetectors ? "MonteCarloDetectors"
                     : info.param.setUp == SetUp::kMonteCarloSources ? "MonteCarloSources"
                     : info.param.setUp == SetUp::kFusionCalculator ? "FusionCalculator"
                     : info.param.setUp == SetUp::kFusionModel      ? "FusionModel"
                     : info.param.setUp == SetUp::kLayer            ? "Layer"
                     : info.param.setUp == SetUp::kBarrier          ? "Barrier"
                     : info.param.setUp == SetUp::kPrefragmentRun   ? "PrefragmentRun"
                     : info.param.setUp == SetUp::kChargeStates     ? "ChargeStates"
                     : info.param.setUp == SetUp::kCrossSections    ? "CrossSections"
                     : info.param.setUp == SetUp::kCoulombFission   ? "CoulombFission"
                     : info.param.setUp == SetUp::kAbrasionFission  ? "AbrasionFission"
                     : info.param.setUp == SetUp::kFissionModel     ? "FissionModel"
                     : info.param.setUp == SetUp::kFissileRegions   ? "FissileRegions"
                     : info.param.setUp == SetUp::kFissionFilter    ? "FissionFilter"
                     : info.param.setUp == SetUp::kFissionSlits     ? "FissionSlits"
                     : info.param.setUp == SetUp::kHeavyCharges     ? "HeavyCharges"
                     : info.param.setUp == SetUp::kHeavyBeam        ? "HeavyBeam"
                     : info.param.setUp == SetUp::kSecondaryReactions ? "SecondaryReactions"
                     : info.param.setUp == SetUp::kUserFiles        ? "UserFiles"
                     : info.param.setUp == SetUp::kBarrierTable     ? "BarrierTable"
                     : info.param.setUp == SetUp::kFastRun          ? "FastRun"
                     : info.param.setUp == SetUp::kPhysicalCalculator ? "PhysicalCalculator"
                                                                    : "Fragmentation";
  return name + std::to_string(info.param.part);
}

INSTANTIATE_TEST_SUITE_P(Shards, SweepOfSetUp,
                         ::testing::Values(Shard{SetUp::kFragmentation, 0, 3}, Shard{SetUp::kFragmentation, 1, 3},
                                           Shard{SetUp::kFragmentation, 2, 3}, Shard{SetUp::kMonteCarlo, 0, 1},
                                           Shard{SetUp::kFusionCalculator, 0, 1}, Shard{SetUp::kFusionModel, 0, 1},
                                           Shard{SetUp::kLayer, 0, 1},
                                           Shard{SetUp::kBarrier, 0, 1}, Shard{SetUp::kPrefragmentRun, 0, 2},
                                           Shard{SetUp::kPrefragmentRun, 1, 2}, Shard{SetUp::kChargeStates, 0, 1},
                                           Shard{SetUp::kCrossSections, 0, 1}, Shard{SetUp::kHeavyCharges, 0, 1},
                                           Shard{SetUp::kHeavyBeam, 0, 1}, Shard{SetUp::kSecondaryReactions, 0, 1},
                                           Shard{SetUp::kUserFiles, 0, 1}, Shard{SetUp::kBarrierTable, 0, 1},
                                           Shard{SetUp::kFastRun, 0, 1}, Shard{SetUp::kPhysicalCalculator, 0, 1},
                                           Shard{SetUp::kCoulombFission, 0, 1}, Shard{SetUp::kAbrasionFission, 0, 1},
                                           Shard{SetUp::kFissionModel, 0, 1}, Shard{SetUp::kFissileRegions, 0, 1},
                                           Shard{SetUp::kFissionFilter, 0, 1}, Shard{SetUp::kFissionSlits, 0, 1},
                                           Shard{SetUp::kMonteCarloDetectors, 0, 1},
                                           Shard{SetUp::kMonteCarloSources, 0, 1}),
                         ShardName);

}  // namespace
}  // namespace zefa
