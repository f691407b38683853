#pragma once
// The program-wide options record: physics, calculation and display options.
// One instance, reached through gOptions, is created at start-up and lives
// until teardown. Every field starts with the value a first start without
// options file and settings file gives it; the options file, the program
// settings file and experiment documents then overwrite them.

#include <array>
#include <vector>

namespace zefa {

// One fission-fragment shell.
struct FissionShell {
  int N = 82;
  double dU = -2.5;
  double C = 1.4;
  double cpol = 0.65;
  double width = 1.0;
};

// The two shells as a missing options-file key leaves them ("N0".."width1").
inline constexpr std::array<FissionShell, 2> kDefaultFissionShells = {{
    {83, -2.65, 0.7, 0.65, 0.63},
    {90, -3.8, 0.15, 0.55, 0.97},
}};

// "EnerStragShape": the energy-straggling distribution of the analytic calculation.
inline constexpr int kGaussianStragglingShape = 0;
inline constexpr int kMoyalStragglingShape = 1;

// The models the alpha-decay and spontaneous-fission dialogs choose among.
inline constexpr int kAlphaModelCount = 4;
inline constexpr int kFissionModelCount = 6;

struct ProgramOptions {
  int MainMechanism = 0;          // main production mechanism id 0..11
  int PlotLog = 1;                // plots open with a logarithmic y axis
  int ChargeStateMode = 0;        // 1: every combination of charge states; also selects the point count
  int ZmQAfterReaction = 0;       // charge state right after the reaction, as Z - Q
  int PlotChargeStates = 1;       // plots separate the charge states
  int PlotReaction = 1;           // plots separate the production mechanisms
  int PlotReactionFlag = 1;       // check box of the plot options dialog; 1 after every options read
  int CalculatorDefault = 2;      // page first shown by the calculator dialog
  int PlotFill = 1;               // plot areas are filled
  int CrossSectionFitFile = 1;    // cross sections from the fit (0) or the user file (1)
  double NDistributions = 30;     // distributions drawn in a plot
  int Animation3D = 0;            // show the speed-ball view
  int Navigation = 1;             // show the navigation map of the chart
  int PrimaryBeamScatter = 0;     // scattering of the primary beam in the target (Monte Carlo)
  int DeltaPeak = 0;              // delta-peak option of the experiment
  int AAShow = 0;                 // abrasion-ablation in the cross-section plots
  int Sound = 0;                  // sounds are played
  int IonizationEnergy = 1;       // electron binding energies enter the ion masses
  int Display1 = 0;               // calculation block shown by the first display
  int Display2 = 4;               // the same for the second display
  int ShowFit = 1;                // fitting-constraint blocks shown in setup and scheme
  double DisplayThreshold = 1e-30;  // calculation threshold (pps)
  // Per charge-state stage of the line: the default number of electrons
  // removed (Z - Q); built by the block numbering of the line.
  std::vector<int> ChargeStateElectrons;
  int BrhoMaxMean = 1;            // rigidity tuned on the maximum (0) or the mean (1)
  int BrhoMaxMeanLeftRight = 3;   // fission: 0 maximum, 1 mean, 2 left peak, 3 right peak
  int ChargeStateMethod = 0;      // charge-state distribution model
  int VelocityMethod = 0;         // fragment velocity model
  int MomentumMethod = 0;         // momentum-width model
  int VelocitySymmetry = 1;       // velocity symmetric around half the projectile mass
  double MomentumAsymmetry = 0;   // asymmetry of the momentum distribution
  int Pfaff = 1;                  // pick-up correction of the velocity
  int ChargeExchangePfaff = 1;    // charge-exchange variant of that correction
  std::array<int, 2> SigmaCorr = {0, 0};  // width-correction switches
  int RamiPrefragment = 1;        // prefragment mass used in the velocity model
  int FriedmanMode = 2;           // Friedman momentum model: mode
  int FriedmanApf = 1;            // uses the prefragment mass
  int FriedmanCoulomb = 1;        // Coulomb term
  int ConvolutionMethod = 2;      // momentum-convolution method
  std::array<double, 3> ConvolutionCoef = {3.344, 3.0, 1.0};
  std::array<double, 3> ConvolutionShift = {0.1581, 0.1487, -1.0};
  int BarrierShape = 1;           // fusion barrier shape
  double HOmega = 3.0;            // barrier curvature (MeV)
  int PCN = 0;                    // compound-nucleus formation probability used
  int UseVanishing = 1;           // vanishing of the fusion barrier
  int VanishMode = 0;             // mode of that vanishing
  int Potential = 1;              // nuclear potential choice
  double WSV0 = 105.0;            // Woods-Saxon depth (MeV)
  double WSR0 = 1.12;             // Woods-Saxon radius parameter (fm)
  double WSa = 0.75;              // Woods-Saxon diffuseness (fm)
  double FusionDiffuseness = 1.0; // barrier distribution diffuseness
  double FissionBarrierFactor = 1.0;
  int CrossSectionMethod = 2;     // fragmentation cross-section formula
  int CrossSectionSR = 2;         // cross-section formula of secondary reactions
  int EnergyLoss = 2;             // energy-loss (stopping) model
  int CutEdgeEffect = 1;          // edge effect in distribution cuts
  int AngleTargetStripper = 0;    // tilt angles of target and stripper held together
  int SplineOptimalTarget = 0;    // spline smoothing of the optimum-target plot
  int CheckCfgFiles = 0;          // check the configuration file a document names
  int CheckOptFiles = 0;          // check the options file a document names
  int AngularStraggling = 0;      // angular straggling model
  int EnergyStraggling = 1;       // energy straggling on
  int EnerStragMethod = 1;        // energy straggling method
  int EnerStragShape = 1;         // energy straggling shape
  int EquilThickness = 1;         // equilibrium-thickness rule for charge states
  int UseChargeForEnergy = 2;     // which charge the energy-loss code uses
  double EnergyValueForChargeAuto = 30.0;  // MeV/u of the automatic choice
  int TurnYTitle = 1;             // printed y titles are turned
  int TurnScreenYTitle = 0;       // y titles on screen are turned
  int PrintOutputForElements = 1; // printed output per element
  double KMorr = 8.0;             // Morrissey-model constant
  double KMorrHalf = 8.0;         // the same for the half-mass branch
  int FisAngDistShape = 0;        // shape of the fission angular distribution
  int FisMomCutForAngDist = 2;    // momentum cut for that distribution
  int FisOddEvenCorrections = 1;
  int FisPostScissionEvaporation = 1;
  int FisDeexcitFunctionPoints = 0;
  double FisEXmanually = 20.0;    // excitation energy set by hand (MeV)
  double FisCSmanually = 1000.0;  // cross section set by hand (mb)
  double FisCSGlobal = 1e-9;      // suppression threshold of fission cross sections
  double FisCSTKE = 1e-6;         // suppression threshold of the kinetic-energy distribution
  int FisTXEmethod = 0;           // method of the total excitation energy
  double FisF = 0.0035;           // fission model coefficient
  double FisBeta1 = 0.625;        // deformation of the first fragment
  double FisBeta2 = 0.625;        // deformation of the second fragment
  double FisTKEd = 2.0;           // distance parameter of the kinetic energy
  int FisBetaFit = 1;             // deformations fitted
  double FisEXsigma = 5.5;        // width of the excitation energy (MeV)
  int FissionBarrierMode = 1;     // barrier source (model or a barrier table)
  int FissionBarrierShell = 1;
  int FissionBarrierOddEven = 1;
  int FissionBarrierInOutMax = 2; // inner, outer or maximum barrier
  int FissionBarrierModeForUser = 1;
  std::array<double, 3> BreakupTemperature = {8.0, 5.9, 4.7};  // MeV at A = 50, 150, 250
  double BreakupDiffuseness = 0.05;
  int DissipationKramers = 0;
  int DissipationStepFunction = 1;
  double DissipationBeta = 2.0;   // reduced dissipation coefficient
  int AbrasionFissionRegions = 7; // bit mask: 1 low, 2 middle, 4 high excitation
  int AbrasionFissionVelocity = 1;
  std::array<double, 2> AbrasionFissionEboundary = {80, 240};  // MeV
  double AbrasionFissionZbCoef = 0.75;
  double AbrasionFissionNbCoef = 0.8;
  double AbrasionFissionCSthreshold = 1e-8;  // mb
  int AAFast = 0;                 // fast abrasion-ablation calculation
  double ProtonDecayRadius = 1.17;  // fm
  int ProtonDecayL1p = 0;
  int ProtonDecayL2p = 1;
  int ProtonDecayUse = 0;
  int ProtonDecayCode = 1;
  int AlphaDecayModel = 0;          // 0 .. kAlphaModelCount - 1
  int SpontaneousFissionModel = 4;  // 0 .. kFissionModelCount - 1
  int ClusterEmissionCode = 1;
  double ClusterEmissionRadius = 1.02;  // fm
  int ZCluster = 6;
  int ACluster = 12;
  int ShowIsomers = 1;            // chart shows isomers
  int ShowUnbound = 0;            // chart shows unbound nuclei
  int ShowUnknown = 1;            // chart shows unknown nuclei
  int DiscoveryHistory = 0;       // chart shows the discovery table
  int IncludeUnbound = 1;         // unbound nuclei take part in area calculations
  double HalflifeThresholdUnbound = 1e-9;  // s
  double HalflifeThresholdStable = 1e14;   // s
  double DecayBranchRatio = 5.0;  // % from which a decay mode is shown
  std::array<FissionShell, 2> FissionShells = kDefaultFissionShells;
  int EquilibriumMode = 0;        // charge-state equilibrium mode
  double UBGlobal = 70.0;         // upper energy (MeV/u) for the GLOBAL charge-state code
  int MinZGlobal = 29;            // smallest Z for the GLOBAL code
  int TargetOptimizationMode = 2; // optimum-target criterion
  int ShowTime = 0;               // show the transmission calculation time
  int ChargeStateOptimization = 1;
  int AAShowOnce = 0;             // charge-state optimisation debugging, cleared after it acted
  // Monte Carlo switches
  int McStragAng = 1;
  int McStragEne = 1;
  int McStragLat = 0;
  int McResolution = 1;
  int McXYResolution = 1;
  int McRadialSign = 0;
  int McDefect = 1;
  int McCharge = 0;
  int McLossReaction = 1;
  int McReactionAng = 0;
  int McReactionMom = 0;
  int McAngAcceptance = 1;
  int McDpSelection = 0;
  int McHighOrder = 1;
  int McCSUse = 1;
  int McEnvelopeShow = 0;
  int McUseBore = 0;
  int McXYOrientation = 0;
  double McAZQXsigma = 0.1;
  double McAZQYsigma = 0.1;
  int McOutsideCikl = 1;          // the input rays file is read again from its start at its end
  int McOutsideSigma = 1;         // input rays are drawn with the standard deviations of the file
  int ChargeDistributionOrder = 3;
  int ChargeDistributionFlag = 1;
  // Proton pick-up model
  double ProtonPickupEstart = 10.0;    // MeV
  double ProtonPickupEpickup = 7.0;    // MeV
  double ProtonPickupEabrasion = 11.0; // MeV
  double ProtonPickupWidth = 0.64;
  double ProtonPickupLambda = 1e20;
  int ProtonPickupMode = 3;
  int ProtonPickupCS = 1;
  // Envelope plot of the optics
  int EnvelopeXY = 2;
  int EnvelopeL = 0;
  int EnvelopeMatrix = 0;
  int EnvelopeDimension = 0;
  int EnvelopeDiagonal = 0;
  int EnvelopePlotQuads = 0;
  // Radiation residue calculator
  double RadiationAbsErr = 1e-11;
  double RadiationRelErr = 1e-3;
  double RadiationYThreshold = 1e-10;
  int RadiationModel = 3;
  int RadiationNimplant = 100;
  int RadiationNfinal = 100;
  int RadiationNdistPlot = 20;
  int RadiationIsotopesToPlot = 0;
  double RadiationT12min = 1e-6;  // s
  double RadiationT12max = 1e20;  // s
  int RadiationPlot2D = 0;
  int RadiationConservation = 1;

  // Number of charge-state stages of the line (length of ChargeStateElectrons).
  int ChargeStateStageCount() const { return static_cast<int>(ChargeStateElectrons.size()); }
};

// Per thread: a worker of a parallel run reads and writes its own copy.
extern thread_local constinit ProgramOptions* gOptions;

}  // namespace zefa
