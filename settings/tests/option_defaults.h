/*
 * Lets tests loop over the options instead of naming them one by one. The macros turn a single
 * field expression into a table row: its spelling, its expected value, a flag, and a getter and
 * setter that work in double. A test takes the rows from OptionDefaults() and applies them to a
 * ProgramOptions object of its own choice, since the table holds none. The macros are undefined at
 * the end so that their short names do not reach the files that include this header.
 */
#pragma once
// Every field of the options record with the value a first start gives it:
// one row per field (array elements one by one), marked where the program
// settings file holds it.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "settings/program_options.h"

namespace zefa::testing {

// The accessors take the record as an argument, so one row serves the global record and a freshly
// constructed one alike. Values travel as double, which holds every 32-bit integer exactly, so
// flags, counts and real numbers can share one row type.
struct OptionDefault {
  // The expression as written, with array index and member path, such as "FissionShells[0].dU".
  // Tests print it on failure and look up a control's range by it, so RangedRow::name must match
  // it letter for letter.
  std::string field;
  // Tests compare this with EXPECT_EQ, without a tolerance, so it has to be exactly the double
  // that the getter returns.
  double value;
  // Decides what a read of an empty settings file must do to the field: set it to `value` when
  // true, leave it alone when false.
  bool inSettingsFile;
  std::function<double(const ProgramOptions&)> get;
  // Converts to the field's own type, so an integer field drops the fraction: 2.9 is stored as 2.
  // After truncation the number must fit that type, because C++ leaves an out-of-range conversion
  // undefined.
  std::function<void(ProgramOptions&, double)> set;
};

// This has to be a macro because the field serves as text, as a member access and as a type. For
// an array element such as SigmaCorr[0], decltype gives a reference type, and remove_reference_t
// strips it so that the cast from double compiles.
#define ZEFA_OPTION(field, value, ini)                                                               \
  OptionDefault {                                                                                    \
    #field, value, ini, [](const ProgramOptions& o) { return static_cast<double>(o.field); },        \
        [](ProgramOptions& o, double x) { o.field = static_cast<std::remove_reference_t<decltype(o.field)>>(x); } \
  }
// For a field the settings file does not hold; ReadProgramIni must leave it as it finds it.
#define ROW(field, value) ZEFA_OPTION(field, value, false)
// For a field the settings file holds. The choice between the two macros also decides the tests a
// row takes part in: only these rows go through the write and read-back.
#define INI(field, value) ZEFA_OPTION(field, value, true)

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Its order is fixed, which lets a caller walk it twice and pair the results by position,
// as the read-back test does.
inline const std::vector<OptionDefault>& OptionDefaults() {
  // An accessor handles one number, so an array needs a row for each element, as the three of
  // ConvolutionCoef show. A field added to the record needs a row here before the looping tests
  // see it, with the same value as its initializer.
  static const std::vector<OptionDefault> rows = {
      ROW(MainMechanism, 0),
      ROW(PlotLog, 1),
      ROW(ChargeStateMode, 0),
      ROW(ZmQAfterReaction, 0),
      ROW(PlotChargeStates, 1),
      ROW(PlotReaction, 1),
      ROW(PlotReactionFlag, 1),
      ROW(CalculatorDefault, 2),
      ROW(PlotFill, 1),
      ROW(CrossSectionFitFile, 1),
      ROW(NDistributions, 30),
      INI(Animation3D, 0),
      INI(Navigation, 1),
      ROW(PrimaryBeamScatter, 0),
      ROW(DeltaPeak, 0),
      ROW(AAShow, 0),
      INI(Sound, 0),
      INI(IonizationEnergy, 1),
      ROW(Display1, 0),
      ROW(Display2, 4),
      INI(ShowFit, 1),
      ROW(DisplayThreshold, 1e-30),
      ROW(BrhoMaxMean, 1),
      ROW(BrhoMaxMeanLeftRight, 3),
      ROW(ChargeStateMethod, 0),
      ROW(VelocityMethod, 0),
      ROW(MomentumMethod, 0),
      ROW(VelocitySymmetry, 1),
      ROW(MomentumAsymmetry, 0),
      ROW(Pfaff, 1),
      ROW(ChargeExchangePfaff, 1),
      ROW(SigmaCorr[0], 0), ROW(SigmaCorr[1], 0),
      ROW(RamiPrefragment, 1),
      ROW(FriedmanMode, 2),
      ROW(FriedmanApf, 1),
      ROW(FriedmanCoulomb, 1),
      ROW(ConvolutionMethod, 2),
      ROW(ConvolutionCoef[0], 3.344), ROW(ConvolutionCoef[1], 3.0), ROW(ConvolutionCoef[2], 1.0),
      ROW(ConvolutionShift[0], 0.1581), ROW(ConvolutionShift[1], 0.1487), ROW(ConvolutionShift[2], -1.0),
      ROW(BarrierShape, 1),
      ROW(HOmega, 3.0),
      ROW(PCN, 0),
      ROW(UseVanishing, 1),
      ROW(VanishMode, 0),
      ROW(Potential, 1),
      ROW(WSV0, 105.0),
      ROW(WSR0, 1.12),
      ROW(WSa, 0.75),
      ROW(FusionDiffuseness, 1.0),
      ROW(FissionBarrierFactor, 1.0),
      ROW(CrossSectionMethod, 2),
      ROW(CrossSectionSR, 2),
      ROW(EnergyLoss, 2),
      ROW(CutEdgeEffect, 1),
      ROW(AngleTargetStripper, 0),
      ROW(SplineOptimalTarget, 0),
      ROW(CheckCfgFiles, 0),
      ROW(CheckOptFiles, 0),
      ROW(AngularStraggling, 0),
      ROW(EnergyStraggling, 1),
      ROW(EnerStragMethod, 1),
      ROW(EnerStragShape, 1),
      ROW(EquilThickness, 1),
      ROW(UseChargeForEnergy, 2),
      ROW(EnergyValueForChargeAuto, 30.0),
      ROW(TurnYTitle, 1),
      ROW(TurnScreenYTitle, 0),
      ROW(PrintOutputForElements, 1),
      ROW(KMorr, 8.0),
      ROW(KMorrHalf, 8.0),
      ROW(FisAngDistShape, 0),
      ROW(FisMomCutForAngDist, 2),
      ROW(FisOddEvenCorrections, 1),
      ROW(FisPostScissionEvaporation, 1),
      ROW(FisDeexcitFunctionPoints, 0),
      ROW(FisEXmanually, 20.0),
      ROW(FisCSmanually, 1000.0),
      ROW(FisCSGlobal, 1e-9),
      ROW(FisCSTKE, 1e-6),
      ROW(FisTXEmethod, 0),
      ROW(FisF, 0.0035),
      ROW(FisBeta1, 0.625),
      ROW(FisBeta2, 0.625),
      ROW(FisTKEd, 2.0),
      ROW(FisBetaFit, 1),
      ROW(FisEXsigma, 5.5),
      ROW(FissionBarrierMode, 1),
      ROW(FissionBarrierShell, 1),
      ROW(FissionBarrierOddEven, 1),
      ROW(FissionBarrierInOutMax, 2),
      ROW(FissionBarrierModeForUser, 1),
      ROW(BreakupTemperature[0], 8.0), ROW(BreakupTemperature[1], 5.9), ROW(BreakupTemperature[2], 4.7),
      ROW(BreakupDiffuseness, 0.05),
      ROW(DissipationKramers, 0),
      ROW(DissipationStepFunction, 1),
      ROW(DissipationBeta, 2.0),
      ROW(AbrasionFissionRegions, 7),
      ROW(AbrasionFissionVelocity, 1),
      ROW(AbrasionFissionEboundary[0], 80), ROW(AbrasionFissionEboundary[1], 240),
      ROW(AbrasionFissionZbCoef, 0.75),
      ROW(AbrasionFissionNbCoef, 0.8),
      ROW(AbrasionFissionCSthreshold, 1e-8),
      ROW(AAFast, 0),
      INI(ProtonDecayRadius, 1.17),
      INI(ProtonDecayL1p, 0),
      INI(ProtonDecayL2p, 1),
      INI(ProtonDecayUse, 0),
      INI(ProtonDecayCode, 1),
      INI(AlphaDecayModel, 0),
      INI(SpontaneousFissionModel, 4),
      INI(ClusterEmissionCode, 1),
      INI(ClusterEmissionRadius, 1.02),
      INI(ZCluster, 6),
      INI(ACluster, 12),
      INI(ShowIsomers, 1),
      INI(ShowUnbound, 0),
      INI(ShowUnknown, 1),
      INI(DiscoveryHistory, 0),
      INI(IncludeUnbound, 1),
      INI(HalflifeThresholdUnbound, 1e-9),
      INI(HalflifeThresholdStable, 1e14),
      INI(DecayBranchRatio, 5.0),
      ROW(FissionShells[0].N, 83), ROW(FissionShells[0].dU, -2.65), ROW(FissionShells[0].C, 0.7), ROW(FissionShells[0].cpol, 0.65),
      ROW(FissionShells[0].width, 0.63),
      ROW(FissionShells[1].N, 90), ROW(FissionShells[1].dU, -3.8), ROW(FissionShells[1].C, 0.15), ROW(FissionShells[1].cpol, 0.55),
      ROW(FissionShells[1].width, 0.97),
      ROW(EquilibriumMode, 0),
      ROW(UBGlobal, 70.0),
      ROW(MinZGlobal, 29),
      ROW(TargetOptimizationMode, 2),
      ROW(ShowTime, 0),
      ROW(ChargeStateOptimization, 1),
      ROW(AAShowOnce, 0),
      ROW(McStragAng, 1), ROW(McStragEne, 1), ROW(McStragLat, 0), ROW(McResolution, 1), ROW(McXYResolution, 1), ROW(McRadialSign, 0),
      ROW(McDefect, 1), ROW(McCharge, 0), ROW(McLossReaction, 1), ROW(McReactionAng, 0), ROW(McReactionMom, 0), ROW(McAngAcceptance, 1),
      ROW(McDpSelection, 0), ROW(McHighOrder, 1), ROW(McCSUse, 1), ROW(McEnvelopeShow, 0), ROW(McUseBore, 0), ROW(McXYOrientation, 0),
      ROW(McAZQXsigma, 0.1),
      ROW(McAZQYsigma, 0.1),
      ROW(McOutsideCikl, 1),
      ROW(McOutsideSigma, 1),
      ROW(ChargeDistributionOrder, 3),
      ROW(ChargeDistributionFlag, 1),
      ROW(ProtonPickupEstart, 10.0),
      ROW(ProtonPickupEpickup, 7.0),
      ROW(ProtonPickupEabrasion, 11.0),
      ROW(ProtonPickupWidth, 0.64),
      ROW(ProtonPickupLambda, 1e20),
      ROW(ProtonPickupMode, 3),
      ROW(ProtonPickupCS, 1),
      INI(EnvelopeXY, 2),
      INI(EnvelopeL, 0),
      INI(EnvelopeMatrix, 0),
      INI(EnvelopeDimension, 0),
      INI(EnvelopeDiagonal, 0),
      INI(EnvelopePlotQuads, 0),
      ROW(RadiationAbsErr, 1e-11),
      ROW(RadiationRelErr, 1e-3),
      ROW(RadiationYThreshold, 1e-10),
      ROW(RadiationModel, 3),
      ROW(RadiationNimplant, 100),
      ROW(RadiationNfinal, 100),
      ROW(RadiationNdistPlot, 20),
      ROW(RadiationIsotopesToPlot, 0),
      ROW(RadiationT12min, 1e-6),
      ROW(RadiationT12max, 1e20),
      ROW(RadiationPlot2D, 0),
      ROW(RadiationConservation, 1),
  };
  return rows;
}

#undef ROW
#undef INI
#undef ZEFA_OPTION

}  // namespace zefa::testing
