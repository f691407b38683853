/*
 * Adds the table rows that tie the option keys of groups 0 to 9 to the live settings they are read
 * into and written from. Section fixes the group and section name for the rows that follow,
 * including rows added later in loops. The rows hold addresses, so the settings objects must exist
 * before the table is built and outlive it. ReadOptionsFile and WriteOptionsFile walk the rows in
 * the order given here, and a partial write picks them by group.
 */
#include "documents/option_key_rows.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <variant>

#include "deexcitation/fission_barrier.h"
#include "deexcitation/prefragment_excitation.h"
#include "matter/charge_state_settings.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/model_ranges.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/ray_file_settings.h"
#include "platform/system/profile.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/fragmentation_parametrisations.h"
#include "reactions/secondary_reaction_filter.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/calendar_date.h"
#include "documents/document_text.h"
#include "documents/main_key_table.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/option_groups.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/resolution_defaults.h"
#include "settings/scheme_options.h"
#include "settings/secondary_target_options.h"
#include "tools/fitting/fit_settings.h"
#include "tools/nucleardata/gamma_detection.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/setup/msp144_settings.h"

namespace zefa {

// The group decides which change mark writes a row, so a new key needs the right group as well as
// the right section; otherwise a partial write misses its change. Group 2 has no rows, and a mark
// on it selects nothing.
void AddGroupsZeroToNine(OptionKeyTable& t) {
  ProgramOptions& o = *gOptions;
  PlotOptions& p = *gPlotOptions;
  // Within changes only the row just added, so it must directly follow its own Int.
  // NPforOptimalTargetPlot is kNotRead: it is written here, but its value is read from the row of
  // the same name in group 24.
  t.Section(0, "Distribution")
      .Int("NPsimple", &gSimplePointCount, gDefaultBinCount)
      .Within(kPointCountRange)
      .Int("NPcharge_states", &gChargeStatePointCount, 32)
      .Within(kPointCountRange)
      .Int("NPforOptimalTargetPlot", &gOptimumTargetPointCount, 32, "%d", Read::kNotRead)
      .Int("NPwedge", &gWedgePointCount, 16)
      .Within(kPointCountRange);
  // The threshold needs an exponent format: 1e-30 is written as 1.0e-30, where three fixed
  // decimals would store 0.000. The spline key is written but not read, because
  // [TargetOptimization] reads the same variable.
  t.Section(0, "Display")
      .Int("display1", &o.Display1, 0)
      .Int("display2", &o.Display2, 4)
      .Double("threshold", &o.DisplayThreshold, 1e-30, "%6.1e")
      .Int("Spline for Optimal Target plot", &o.SplineOptimalTarget, 0, "%d", Read::kNotRead)
      .Int("AngleTargetStripper", &o.AngleTargetStripper, 0)
      .Int("ChargeState", &o.ChargeStateMode, 0)
      .Int("CrossSection_FitFile", &o.CrossSectionFitFile, 1)
      .Int("CheckCfgFiles", &o.CheckCfgFiles, 0)
      .Int("CheckOptFiles", &o.CheckOptFiles, 0)
      .Int("BrhoMaxMean", &o.BrhoMaxMean, 1)
      .Int("BrhoMaxMeanLeftRight", &o.BrhoMaxMeanLeftRight, 3)
      .Int("ShowTime", &o.ShowTime, 0)
      .Int("AA_show", &o.AAShow, 0);
  // [Scheme] is split between two marks: this key is written with group 0, the sizes and colours
  // of the section with group 12.
  t.Section(0, "Scheme").Int("Work", &gSchemeOptions.show, 1);

  ResolutionDefaults& r = gResolutionDefaults;
  // The defect and the energy keep both their percent and absolute values beside the selector, so
  // changing the selector loses neither. Tidied marks the last row only and acts on writing: 0.1
  // is formatted as 0.100 and then passed to TrimNumberText.
  t.Section(1, "Resolution")
      .Double("Time Resolution", &r.timeResolution, 0.1, "%.3f").Tidied()
      .Double("Xspace Resolution", &r.xResolution, 0.3, "%.3f").Tidied()
      .Double("Yspace Resolution", &r.yResolution, 0.3, "%.3f").Tidied()
      .Double("Material defect value procent", &r.defectPercent, 0.1, "%.3f").Tidied()
      .Double("Material defect value micron", &r.defectMicrons, 0.5, "%.3f").Tidied()
      .Int("Material defect procent or micron", &r.defectUnit, 1)
      .Double("Energy value procent", &r.energyPercent, 0.1, "%.3f").Tidied()
      .Double("Energy value MeV", &r.energyMeV, 0.2, "%.3f").Tidied()
      .Int("Energy procent or MeV", &r.energyUnit, 1);
  // This section stays current after the statement ends, so the detector codes and the condition
  // keys below also land in [Plots]. N_distributions is written without decimals: a held 30.4
  // becomes 30.
  t.Section(1, "Plots")
      .Int("log", &o.PlotLog, 1, "%1d")
      .Int("fill", &o.PlotFill, 1, "%1d")
      .Int("ident", &p.ident, 0, "%1d")
      .Double("N_distributions", &o.NDistributions, 30, "%2.0f")
      .Double("threshold", &p.threshold, 1e-20, "%6.1e")
      .Int("MCtransform", &gMCTransform, 2)
      .Int("MCpixel", &gMCPixel, 1)
      .Int("MCpixelTrans", &gMCPixelTrans, 2)
      .Int("Turn Y-title", &o.TurnYTitle, 1)
      .Int("Turn SCREEN Y-title", &o.TurnScreenYTitle, 0)
      .Int("Print Output for elements", &o.PrintOutputForElements, 1)
      .Double("Zscale_mult", &gZScaleMultiplier, 1, "%f")
      .Int("ChargeStates", &o.PlotChargeStates, 1)
      .Int("Reaction", &o.PlotReaction, 1);
  // The rows copy the key and default text and keep only the addresses in gPlotOptions, so this
  // array may end with the function. The loop gives each code the same length limit.
  const struct {
    const char* key;
    std::string* code;
    const char* value;
  } codes[] = {{"dE-detector", &p.dEDetector, "M7"}, {"dE2-detector", &p.dE2Detector, "M13"},
               {"TKE-detector", &p.tkeDetector, "M7"}, {"X-detector", &p.xDetector, "M4"},
               {"X2-detector", &p.x2Detector, "M5"}, {"Y-detector", &p.yDetector, "M4"},
               {"TOF start", &p.tofStart, "T1"},     {"TOF stop", &p.tofStop, "M7"},
               {"Brho plot", &p.brhoPlot, "D1"},     {"Wedge plot", &p.wedgePlot, "S4"},
               {"RO_Tilting", &p.tilting, "M1"},     {"RO_Stopper", &p.stopper, "M2"},
               {"RO_Wedge", &p.wedge, "W1"}};
  for (const auto& code : codes) t.Text(code.key, code.code, code.value, kBlockCodeLength);
  t.Int("UseCondition", &p.useCondition, 0, "%1d")
      .Text("ConditionBlock", &p.conditionBlock, "A10", kBlockCodeLength)
      .Int("Acquisition start", &p.acquisitionStart, 0)
      .Int("HF diviser", &p.rfDivider, 1)
      .Double("StragglingDecrease", &p.stragglingDecrease, 1.5, "%f");

  EvaporationSettings& e = gEvaporationSettings;
  FireballSettings& f = gFireballSettings;
  // The kSetDefault rows are written but ignore the file on reading: a stored 1 for "Create CS
  // references file" still gives 0, and "Calculate ablation" returns to 1. Number serves int
  // variables whose key is read as a double, so 1.9 becomes 1. The breakup and dissipation values
  // belong to gOptions but are written with group 3.
  t.Section(3, "Evaporation")
      .Int("NPevaporation", &e.NPevaporation, 32)
      .Double("Gamma_Surface", &f.surfaceCoefficient, 0.95, "%.3f")
      .Int("MethodSearchApf", &e.MethodSearchApf, 2)
      .Int("MethodExApf", &e.MethodExApf, 1)
      .Int("Calculate ablation", &e.CalculateAblation, 1, "%d", Read::kSetDefault)
      .Int("Create CS references file", &e.CreateCsReferences, 0, "%d", Read::kSetDefault)
      .Int("Create PD references file", &e.CreatePdReferences, 0, "%d", Read::kSetDefault)
      .Int("Make a full version of CS file", &e.FullCsFile, 0)
      .Int("State density mode", &e.StateDensityMode, 2)
      .Int("TakeAccountUnstable", &e.TakeAccountUnstable, 1)
      .Int("GeomAA_Correction", &f.geometricCorrection, 1)
      .Int("Tunnelling", &e.Tunnelling, 1)
      .Int("AvoidUnboundCS", &e.AvoidUnboundCS, 1)
      .Int("ProtectedChannels", &e.ProtectedChannels, 1)
      .Double("R_Evaporation", &e.R_Evaporation, 5.7, "%.3f")
      .Number("Mode_manual", &e.Mode_manual, 0)
      .Double("Energy_in_T", &e.Energy_in_T, 2, "%.3f")
      .Number("EvaporationVelocity", &e.EvaporationVelocity, 0)
      .Double("DeltaOddEven", &e.DeltaOddEven, 12, "%.3f")
      .Double("DeltaOddEvenFission", &e.DeltaOddEvenFission, 14, "%.3f")
      .Double("BreakupTemperature050", &o.BreakupTemperature[0], 8, "%.3f")
      .Double("BreakupTemperature150", &o.BreakupTemperature[1], 5.9, "%.3f")
      .Double("BreakupTemperature250", &o.BreakupTemperature[2], 4.7, "%.3f")
      .Double("BreakupDiffuseness", &o.BreakupDiffuseness, 0.05, "%.3f")
      .Int("DissipationKramers", &o.DissipationKramers, 0)
      .Int("DissipationStepFunction", &o.DissipationStepFunction, 1)
      .Double("DissipationBeta", &o.DissipationBeta, 2, "%.3f");
  // The names pair with gEvaporationChannels by position, so Fis is channel 8. The channel array
  // must not grow beyond these eleven names, because the loop runs to its size.
  const char* channels[] = {"1n", "2n", "1p", "2p", "a", "d", "t", "3he", "Fis", "Brkup", "Gamma"};
  // The default is what the channel holds while the table is built, not a constant: if channel 8
  // holds 0 then, the default of Fis is 0.
  for (std::size_t i = 0; i < gEvaporationChannels.size(); ++i)
    t.Int(channels[i], &gEvaporationChannels[i], gEvaporationChannels[i]);

  t.Section(4, "EvapAuto")
      .Double("tunneling_Auto_a0", &e.TunnelingAuto[0], -0.61392, "%.5f")
      .Double("tunneling_Auto_a1", &e.TunnelingAuto[1], 0.44559, "%.5f")
      .Double("tunneling_Auto_a2", &e.TunnelingAuto[2], 0.12008, "%.5f")
      .Int("Auto_A_Bound", &e.Auto_A_Bound, 300)
      .Int("Auto_A_Pairing", &e.Auto_A_Pairing, 1);

  ExcitationModelOptions& x = gExcitationModelOptions;
  PrefragmentSettings& c = gPrefragmentSettings;
  // ThermaTimeCoef is read as the file holds it; ApplyReadRules then brings a time in seconds to
  // the unit of the default 3, which is 1e-22 s.
  t.Section(5, "Excitation")
      .Int("Method", &x.method, 2)
      .Int("Thermalization", &f.thermalization, 0)
      .Double("ThermaTimeCoef", &f.thermalizationTime, 3, "%e")
      .Double("SigmaCoef_A", &f.sigmaCoefficient, 9.6, "%.3f")
      .Double("FactorCoef1", &f.factorCoefficient1, 1.5, "%.3f")
      .Double("FactorCoef2", &f.factorCoefficient2, 2.5, "%.3f")
      .Int("FrictionUse", &f.friction, 1)
      .Double("FrictionCoef1", &f.frictionCoefficient1, 6.5, "%.3f")
      .Double("FrictionCoef2", &f.frictionCoefficient2, 0.5, "%.3f")
      .Double("Hole Depth", &x.holeDepth, 40, "%.3f")
      .Int("EE_C_mode", &c.mode, 0);
  const double energyDefaults[] = {0, 13.3, 0}, widthDefaults[] = {0, 9.6, 0};
  // The index gives both the digit in the key and the array element: EnergyCoef_CB1 is element 1,
  // with default 13.3. Both loops need default arrays of at least three entries.
  for (int i = 0; i < 3; ++i)
    t.Double(Format("EnergyCoef_CB%d", i), &c.energyByAbradedMass[i], energyDefaults[i], "%.7f");
  for (int i = 0; i < 3; ++i)
    t.Double(Format("SigmaCoef_CB%d", i), &c.widthByAbradedMass[i], widthDefaults[i], "%.7f");
  t.Double("MeanTemperature", &x.meanTemperature, 13, "%.3f")
      .Double("AA_factor", &x.abrasionFactor, 1, "%.4f")
      .Int("Apply_LimTemp", &x.limitTemperature, 0);

  // The mass keys go to gMassKeys and not to the mass model, which takes all three in one SetCode
  // call once they are read. OptionKeys fills gMassKeys from the model beforehand, so that a write
  // stores the current choice. Reaction and ChargeState have namesakes in [Plots] and [Display]
  // with other variables; only the section tells them apart.
  t.Section(6, "Mechanism")
      .Int("Reaction", &o.MainMechanism, 0)
      .Int("Scattering", &o.PrimaryBeamScatter, 0)
      .Int("ChargeState", &o.ChargeStateMethod, 0)
      .Int("EnergyLoss", &o.EnergyLoss, 2)
      .Int("EnergyStraggling", &o.EnergyStraggling, 1)
      .Int("AngularStraggling", &o.AngularStraggling, 0)
      .Int("EnerStrag_method", &o.EnerStragMethod, 1)
      .Int("EnerStrag_shape", &o.EnerStragShape, 1)
      .Int("equil_thickness", &o.EquilThickness, 1)
      .Double("CoefStraggK1", &gStragglingCoefficientK1, 0.217, "%.3f")
      .Double("CoefStraggK2", &gStragglingCoefficientK2, 1.12, "%.3f")
      .Double("G_LeonD", &gLeonCoefficients.width, 1, "%.4f")
      .Double("G_LeonA", &gLeonCoefficients.correction, 1, "%.4f")
      .Double("G_LeonP", &gLeonCoefficients.power, 0.477, "%.6f")
      .Int("ChargeStateOptimimzation", &o.ChargeStateOptimization, 1)
      .Int("ZmQ_AfterReaction", &o.ZmQAfterReaction, 0)
      .Int("MassFormula", &gMassKeys.formula, 1)
      .Int("MassDataBase", &gMassKeys.database, 0)
      .Int("MassMethod", &gMassKeys.method, 0)
      .Int("UseChargeForEnergy", &o.UseChargeForEnergy, 2)
      .Double("EnergyValueForChargeAuto", &o.EnergyValueForChargeAuto, 30, "%.3f")
      .Int("EquilibriumMode", &o.EquilibriumMode, 0)
      .Double("UB_Global", &o.UBGlobal, 70, "%.3f")
      .Int("MinZ_Global", &o.MinZGlobal, 29);

  FragmentationSettings& g = gFragmentationSettings;
  // Method recurs in several sections, each time for another variable. The three sections of group
  // 7 are written together when that group is marked.
  t.Section(7, "Velocity")
      .Int("Method", &o.VelocityMethod, 0)
      .Double("V0", &g.velocityRatio, 1, "%.3f")
      .Int("VelocityExceed", &g.velocityExceed, 1)
      .Double("ShiftVV0", &g.velocityShift, 0, "%.3f")
      .Double("BindingEnergyVV0", &g.bindingEnergy, 8, "%.3f")
      .Int("RamiPrefragment", &o.RamiPrefragment, 1)
      .Double("K_Morr", &o.KMorr, 8, "%.4f")
      .Double("K_Morr_Half", &o.KMorrHalf, 8, "%.4f")
      .Int("Symmetry", &o.VelocitySymmetry, 1)
      .Int("Pfaff", &o.Pfaff, 1)
      .Int("ChargeExchange_Pfaff", &o.ChargeExchangePfaff, 1);
  t.Section(7, "Momentum")
      .Int("Method", &o.MomentumMethod, 0)
      .Double("Asymmetry", &o.MomentumAsymmetry, 0, "%.3f")
      .Double("Sigma0", &g.goldhaberSigma0, 90, "%.3f")
      .Double("SigmaM", &g.morrisseySigma, 87, "%.3f")
      .Double("SigmaD", &g.sigmaD, 200, "%.3f")
      .Int("sigma_corr0", &o.SigmaCorr[0], 0)
      .Int("sigma_corr1", &o.SigmaCorr[1], 0);
  // This adds to the [Mechanism] section of group 6, under the mark of group 7. Significant digits
  // are needed here: -1.303e-5 is written as -1.303e-05, where four fixed decimals would give
  // -0.0000, and 0.004721 would shrink to 0.0047.
  t.Section(7, "Mechanism")
      .Int("CrossSection", &o.CrossSectionMethod, 2)
      .Double("EPAX_p_Norm", &gEpaxUserCoefficients.Norm, 1, "%.4f")
      .Double("EPAX_p_Un", &gEpaxUserCoefficients.Un, 1.65, "%.4g")
      .Double("EPAX_p_Up0", &gEpaxUserCoefficients.Up0, 1.788, "%.4g")
      .Double("EPAX_p_Up1", &gEpaxUserCoefficients.Up1, 0.004721, "%.4g")
      .Double("EPAX_p_Up2", &gEpaxUserCoefficients.Up2, -1.303e-5, "%.4g")
      .Number("EPAX_p_H", &gEpaxUserCoefficients.LightFragmentFactors, 1);

  t.Section(8, "Friedman")
      .Int("Apf", &o.FriedmanApf, 1)
      .Int("Coulomb", &o.FriedmanCoulomb, 1)
      .Int("Mode", &o.FriedmanMode, 2);
  // Three decimals are stored, so the default 0.1581 of Shift0 stands in a written file as 0.158,
  // and a later read takes that number.
  t.Section(9, "Convolution")
      .Int("Method", &o.ConvolutionMethod, 2)
      .Double("SigmaConvol", &g.convolutionSigma, 120, "%.3f")
      .Double("Coef0", &o.ConvolutionCoef[0], 3.344, "%.3f")
      .Double("Coef1", &o.ConvolutionCoef[1], 3, "%.3f")
      .Double("Coef2", &o.ConvolutionCoef[2], 1, "%.3f")
      .Double("Shift0", &o.ConvolutionShift[0], 0.1581, "%.3f")
      .Double("Shift1", &o.ConvolutionShift[1], 0.1487, "%.3f")
      .Double("Shift2", &o.ConvolutionShift[2], -1, "%.3f");
}

}  // namespace zefa
