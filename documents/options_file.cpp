#include "documents/options_file.h"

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

namespace {

constexpr std::size_t kCheckingDateLength = 199;

// The mass-model keys, read together and then applied to gMassModel.
struct MassModelKeys {
  int formula = 1;
  int database = 0;
  int method = 0;
} gMassKeys;

using Read = OptionKey::Read;

// Builds the rows section by section.
class OptionKeyTable {
 public:
  OptionKeyTable& Section(int group, const char* name) {
    group_ = group;
    section_ = name;
    return *this;
  }
  OptionKeyTable& Int(std::string key, IniTarget field, double value, const char* format = "%d",
                Read read = Read::kValue) {
    return Add(std::move(key), IniKind::kInt, format, value, field, read);
  }
  // A double truncated toward zero.
  OptionKeyTable& Number(std::string key, int* field, double value) {
    return Add(std::move(key), IniKind::kNumber, "%d", value, field, Read::kValue);
  }
  OptionKeyTable& Double(std::string key, double* field, double value, const char* format) {
    return Add(std::move(key), IniKind::kDouble, format, value, field, Read::kValue);
  }
  OptionKeyTable& Colour(std::string key, ColourWord* field, ColourWord value) {
    return Add(std::move(key), IniKind::kColour, "%ul", value, field, Read::kValue);
  }
  OptionKeyTable& Flag(std::string key, std::uint8_t* field, int value) {
    return Add(std::move(key), IniKind::kFlag, "%d", value, field, Read::kValue);
  }
  OptionKeyTable& Text(std::string key, std::string* field, std::string value, std::size_t maxLength,
                 Read read = Read::kValue) {
    Add(std::move(key), IniKind::kText, "", 0, TextField{field, maxLength}, read);
    rows_.back().key.textDefault = std::move(value);
    return *this;
  }
  OptionKeyTable& Material(Compound* material) {
    if (material) Add("", IniKind::kMaterial, "", 0, material, Read::kValue);
    return *this;
  }
  // The last row's number lies in the range; a value outside reads as the default.
  OptionKeyTable& Within(const QuantityRange& range) {
    rows_.back().key.range = range;
    return *this;
  }
  // The last row is tidied when written.
  OptionKeyTable& Tidied() {
    rows_.back().tidy = true;
    return *this;
  }
  std::vector<OptionKey> Take() { return std::move(rows_); }

 private:
  OptionKeyTable& Add(std::string key, IniKind kind, const char* format, double value, IniTarget field, Read read) {
    rows_.push_back({group_, IniKey{section_, std::move(key), kind, format, value, field}, read});
    return *this;
  }

  int group_ = 0;
  const char* section_ = "";
  std::vector<OptionKey> rows_;
};

void AddGroupsZeroToNine(OptionKeyTable& t) {
  ProgramOptions& o = *gOptions;
  PlotOptions& p = *gPlotOptions;
  t.Section(0, "Distribution")
      .Int("NPsimple", &gSimplePointCount, gDefaultBinCount)
      .Within(kPointCountRange)
      .Int("NPcharge_states", &gChargeStatePointCount, 32)
      .Within(kPointCountRange)
      .Int("NPforOptimalTargetPlot", &gOptimumTargetPointCount, 32, "%d", Read::kNotRead)
      .Int("NPwedge", &gWedgePointCount, 16)
      .Within(kPointCountRange);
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
  t.Section(0, "Scheme").Int("Work", &gSchemeOptions.show, 1);

  ResolutionDefaults& r = gResolutionDefaults;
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
  const char* channels[] = {"1n", "2n", "1p", "2p", "a", "d", "t", "3he", "Fis", "Brkup", "Gamma"};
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
  for (int i = 0; i < 3; ++i)
    t.Double(Format("EnergyCoef_CB%d", i), &c.energyByAbradedMass[i], energyDefaults[i], "%.7f");
  for (int i = 0; i < 3; ++i)
    t.Double(Format("SigmaCoef_CB%d", i), &c.widthByAbradedMass[i], widthDefaults[i], "%.7f");
  t.Double("MeanTemperature", &x.meanTemperature, 13, "%.3f")
      .Double("AA_factor", &x.abrasionFactor, 1, "%.4f")
      .Int("Apply_LimTemp", &x.limitTemperature, 0);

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

// Filter uses, ellipse, N and Z top, N and Z bottom.
struct FilterDefaults {
  int FilterUse[3];
  int ellipse, NdeltaTop, ZdeltaTop, NdeltaBot, ZdeltaBot;
};

void AddSecondaryReactionFilter(OptionKeyTable& t, const char* prefix, SecondaryReactionFilter& filter,
                                const FilterDefaults& defaults) {
  const std::string p = prefix;
  t.Int(p + "ellipse", &filter.ellipse, defaults.ellipse)
      .Int(p + "NdeltaTop", &filter.NdeltaTop, defaults.NdeltaTop)
      .Int(p + "ZdeltaTop", &filter.ZdeltaTop, defaults.ZdeltaTop)
      .Int(p + "NdeltaBot", &filter.NdeltaBot, defaults.NdeltaBot)
      .Int(p + "ZdeltaBot", &filter.ZdeltaBot, defaults.ZdeltaBot);
  for (int i = 0; i < SecondaryReactionFilter::kStages; ++i)
    t.Int(p + Format("FilterUse%d", i), &filter.FilterUse[i], defaults.FilterUse[i]);
}

void AddGroupsTenToThirty(OptionKeyTable& t) {
  ProgramOptions& o = *gOptions;
  t.Section(10, "Internet")
      .Int("ZEFA web-site", &gWebSiteChoice, 0)
      .Int("ZEFA version web-site", &gVersionSiteChoice, 0)
      .Int("ZEFA ftp-site", &gDownloadSiteChoice, 0)
      .Int("periodicity", &gCheckPeriodicity, 6)
      .Text("CheckingDate", &gCheckingDate, "", kCheckingDateLength, Read::kCheckingDate);

  Msp144Settings& m = gMsp144Settings;
  t.Section(11, "MSP144")
      .Material(gMsp144Material)
      .Double("det_a", &m.detA, 0.19, "%.4f")
      .Double("det_b", &m.detB, 2.23, "%.4f")
      .Double("det_x1", &m.detX1, 100, "%.4f")
      .Double("det_x2", &m.detX2, 1000, "%.4f")
      .Double("det_xm", &m.detXm, 2.4, "%.4f");

  SchemeOptions& s = gSchemeOptions;
  t.Section(12, "Scheme")
      .Int("Width", &s.width, 8)
      .Int("Height", &s.height, 2)
      .Int("Margin", &s.margin, 24)
      .Int("bckgrnd", &s.background, 1);
  for (int i = 0; i < kSchemeColourCount; ++i)
    t.Colour(std::string(kSchemeColours[i].key), &s.colours[i], kSchemeColours[i].colour);

  t.Section(14, "Fusion")
      .Int("BarrierShape", &o.BarrierShape, 1)
      .Double("H_omega", &o.HOmega, 3, "%.3f")
      .Int("P_CN", &o.PCN, 0)
      .Int("UseVanishing", &o.UseVanishing, 1)
      .Int("VanishMode", &o.VanishMode, 0)
      .Int("Potential", &o.Potential, 1)
      .Double("WS_V0", &o.WSV0, 105, "%.3f")
      .Double("WS_R0", &o.WSR0, 1.12, "%.3f")
      .Double("WS_a", &o.WSa, 0.75, "%.3f")
      .Double("Diffuseness", &o.FusionDiffuseness, 1, "%.3f");

  t.Section(15, "Fission")
      .Int("FisAngDistShape", &o.FisAngDistShape, 0)
      .Int("FisMomCutForAngDist", &o.FisMomCutForAngDist, 2)
      .Int("FisOddEvenCorrections", &o.FisOddEvenCorrections, 1)
      .Int("FisPostScissionEvaporation", &o.FisPostScissionEvaporation, 1);
  for (int i = 0; i < 2; ++i) {
    FissionShell& shell = o.FissionShells[i];
    const FissionShell& d = kDefaultFissionShells[i];
    t.Int(Format("N%d", i), &shell.N, d.N)
        .Double(Format("dU%d", i), &shell.dU, d.dU, "%.4f")
        .Double(Format("C%d", i), &shell.C, d.C, "%.4f")
        .Double(Format("cpol%d", i), &shell.cpol, d.cpol, "%.4f")
        .Double(Format("width%d", i), &shell.width, d.width, "%.4f");
  }
  t.Int("FisTXEmethod", &o.FisTXEmethod, 0)
      .Double("Fis_f", &o.FisF, 0.0035, "%.5f")
      .Double("FisEXsigma", &o.FisEXsigma, 5.5, "%.4f")
      .Double("FisBeta1", &o.FisBeta1, 0.625, "%.4f")
      .Double("FisBeta2", &o.FisBeta2, 0.625, "%.4f")
      .Int("FisBetaFit", &o.FisBetaFit, 1)
      .Double("FisTKE_d", &o.FisTKEd, 2, "%.2f");

  t.Section(16, "CoulombFission")
      .Int("FisDeexcitFunctionPoints", &o.FisDeexcitFunctionPoints, 0)
      .Double("FisEXmanually", &o.FisEXmanually, 20, "%.3f")
      .Double("FisCSmanually", &o.FisCSmanually, 1000, "%.3f");
  t.Section(17, "AbrasionFission")
      .Int("Velocity", &o.AbrasionFissionVelocity, 1)
      .Int("HML", &o.AbrasionFissionRegions, 7)
      .Double("Eboundary1", &o.AbrasionFissionEboundary[0], 80, "%.3f")
      .Double("Eboundary2", &o.AbrasionFissionEboundary[1], 240, "%.3f")
      .Double("Zb_coef", &o.AbrasionFissionZbCoef, 0.75, "%.3f")
      .Double("Nb_coef", &o.AbrasionFissionNbCoef, 0.8, "%.3f")
      .Double("CSthreshold", &o.AbrasionFissionCSthreshold, 1e-8, "%.2e");

  if (CSfile* u = gUserCrossSections) {
    t.Section(18, "CSfile")
        .Int("AppendOverwrite", &u->replaceExisting, 1)
        .Int("AttachedInside", &u->storeInExperiment, 0)
        .Int("ShowCSinPlot", &u->showInPlots, 1)
        .Int("Chi2", &u->showChi2, 1);
  }

  ChargeStateSuppression& q = gChargeStateSuppression;
  t.Section(19, "ChargeSuppression")
      .Double("FragmentIndivid", &q.fragmentIndividual, 0.001, "%.3e")
      .Within(kSuppressionProbabilityRange)
      .Double("FragmentTotal", &q.fragmentTotal, 1e-5, "%.3e")
      .Within(kSuppressionProbabilityRange)
      .Double("BeamIndivid", &q.beamIndividual, 1e-9, "%.3e")
      .Within(kSuppressionProbabilityRange)
      .Double("BeamTotal", &q.beamTotal, 1e-11, "%.3e")
      .Within(kSuppressionProbabilityRange);
  t.Section(20, "FisCS_suppression")
      .Double("Global", &o.FisCSGlobal, 1e-9, "%.3e")
      .Double("TKE", &o.FisCSTKE, 1e-6, "%.3e");
  t.Section(21, "FissionBarrier")
      .Double("Factor", &o.FissionBarrierFactor, 1, "%.3f")
      .Number("Mode", &o.FissionBarrierMode, 1)
      .Int("OddEven", &o.FissionBarrierOddEven, 1)
      .Int("Shell", &o.FissionBarrierShell, 1)
      .Int("InOutMax", &o.FissionBarrierInOutMax, 2)
      .Int("ModeForUser", &o.FissionBarrierModeForUser, 1)
      .Double("DeltaOddEven_N", &gNdeltaOddEven, 2.5, "%.3f")
      .Double("DeltaOddEven_Z", &gZdeltaOddEven, 9, "%.3f");

  t.Section(22, "SecReactions")
      .Int("NPsecondary_reactions", &gSecondaryReactionPoints, 16)
      .Within(kPointCountRange)
      .Int("SecondaryReactions", &gUseSecondaryReactions, 0)
      .Int("CrossSectionSR", &o.CrossSectionSR, 2);
  AddSecondaryReactionFilter(t, "fiss_", gFissionFilter, {{1, 1, 1}, 5, 0, 0, 25, 20});
  AddSecondaryReactionFilter(t, "frag_", gFragmentFilter, {{3, 3, 3}, 4, 5, 5, 6, 6});

  DataFitSettings& d = gDataFitSettings;
  t.Section(23, "DataFit")
      .Double("Emin", &d.energyMin, 8, "%.3f")
      .Double("Emax", &d.energyMax, 16, "%.3f")
      .Int("E_N", &d.energyPoints, 9)
      .Double("Smin", &d.sigmaMin, 4, "%.3f")
      .Double("Smax", &d.sigmaMax, 10, "%.3f")
      .Int("S_N", &d.sigmaPoints, 13);
  const double weights[] = {3, 2, 0.5, 1};
  for (int i = 0; i < 4; ++i) t.Double(Format("coef%d", i), &d.weights[i], weights[i], "%.3f");
  t.Int("Divide", &d.divide, 1);

  t.Section(24, "TargetOptimization")
      .Int("NPforOptimalTargetPlot", &gOptimumTargetPointCount, 32)
      .Int("Spline for Optimal Target plot", &o.SplineOptimalTarget, 0)
      .Int("Mode", &o.TargetOptimizationMode, 2);

  TargetWedgeSettings& w = gTargetWedgeSettings;
  t.Section(25, "DataTW")
      .Int("T_N", &w.targetPoints, 20)
      .Int("W_N", &w.wedge1Points, 15)
      .Int("W2_N", &w.wedge2Points, 15)
      .Double("coef0", &w.weightIntensity, 1, "%.3f")
      .Double("coef1", &w.weightPurity, 1, "%.3f")
      .Double("coef2", &w.weightProduct, 0.1, "%.3f")
      .Number("dP", &w.deltaProtons, 3)
      .Number("dN", &w.deltaNeutrons, 3)
      .Int("PrimaryBeam", &w.primaryBeam, 1)
      .Int("WedgeAngle", &w.wedgeAngleMode, 1);

  s_GammaDetector& y = gGammaDetection;
  t.Section(26, "GammaDetector");
  const double efficiency[] = {1.39905, 0.69523, -5.921988, 1, 0.269};
  for (int i = 0; i < 5; ++i)
    t.Double(Format("coef%d", i), &y.efficiencyCoefficients[i], efficiency[i], "%.6f");
  t.Double("area", &y.area, 38.81, "%.3f")
      .Double("distance", &y.distance, 20.4, "%.3f")
      .Double("geom_eff", &y.geometricEfficiency, 1, "%.3f")
      .Int("mode", &y.geometricMode, 2)
      .Int("UseEnergy", &y.useEnergy, 1)
      .Int("UseGeom", &y.useGeometry, 0)
      .Double("threshold", &y.threshold, 100, "%.3f")
      .Double("start", &y.start, 0, "%.3f")
      .Double("gate", &y.gate, 10, "%.3f")
      .Int("useTOFforZQ0", &y.useTofForZQ0, 0)
      .Double("EnergyCell", &y.energyCell, 1330, "%.3f")
      .Double("GammaPerFragment", &y.gammasPerFragment, 0.01, "%.3f");

  SecondaryTargetOptions& st = gSecondaryTargetOptions;
  t.Section(27, "SecTarget")
      .Int("NPforST", &st.points, 16)
      .Int("tertiary", &st.tertiary, 1)
      .Int("method", &st.method, 0)
      .Double("threshold", &st.threshold, 1e-5, "%.4g");

  t.Section(28, "MC_options")
      .Int("HighOrder", &o.McHighOrder, 1)
      .Int("strag_ang", &o.McStragAng, 1)
      .Int("strag_ene", &o.McStragEne, 1)
      .Int("strag_lat", &o.McStragLat, 0)
      .Int("resolution", &o.McResolution, 1)
      .Int("XYresolution", &o.McXYResolution, 1)
      .Int("MC_RadialSign", &o.McRadialSign, 0)
      .Int("defect", &o.McDefect, 1)
      .Int("charge", &o.McCharge, 0)
      .Int("loss_reaction", &o.McLossReaction, 1)
      .Int("ang_acceptance", &o.McAngAcceptance, 1)
      .Int("reaction_ang", &o.McReactionAng, 0)
      .Int("reaction_mom", &o.McReactionMom, 0)
      .Int("CS_use", &o.McCSUse, 1)
      .Int("dp_selection", &o.McDpSelection, 0)
      .Int("XY_orientation", &o.McXYOrientation, 0)
      .Int("Envelope_show", &o.McEnvelopeShow, 0)
      .Int("Use_bore", &o.McUseBore, 0)
      .Double("AZQ_Xsigma", &o.McAZQXsigma, 0.1, "%.4f")
      .Double("AZQ_Ysigma", &o.McAZQYsigma, 0.1, "%.4f")
      .Int("outside_cikl", &o.McOutsideCikl, 1)
      .Int("outside_sigma", &o.McOutsideSigma, 1);

  t.Section(29, "ProtonPickup")
      .Double("Estart", &o.ProtonPickupEstart, 10, "%.3g")
      .Double("Eabrasion", &o.ProtonPickupEabrasion, 11, "%.3g")
      .Double("Epickup", &o.ProtonPickupEpickup, 7, "%.3g")
      .Double("Width", &o.ProtonPickupWidth, 0.64, "%.3g")
      .Double("Lambda", &o.ProtonPickupLambda, 1e20, "%.3g")
      .Int("mode", &o.ProtonPickupMode, 3)
      .Int("CS", &o.ProtonPickupCS, 1);

  s_RayFileData& rays = gRayGenerator;
  t.Section(30, "RayFile")
      .Int("Mode", &rays.outputMode, 0)
      .Int("Unit", &rays.spatialUnit, 0)
      .Int("Ncolumn", &rays.eventNumberColumn, 1)
      .Int("Nlocations", &rays.locationCount, 3)
      .Int("Nfields", &rays.fieldCount, 6)
      .Int("Nrays", &rays.rayCount, 100)
      .Int("Separator", &rays.separator, 0)
      .Flag("Header", &rays.header, 1)
      .Int("WriteRays", &rays.allRays, 0)
      .Int("X_axis", &rays.xAxisField, 0)
      .Int("Y_axis", &rays.yAxisField, 4);
  for (int i = 0; i < kRayFileFieldCount; ++i) t.Int(Format("order%02d", i), &rays.fieldIds[i], i);
  for (int i = 0; i < kRayFileLocationCount; ++i) t.Int(Format("locat%02d", i), &rays.locations[i], 0);
}

void AddSecondMask(OptionKeyTable& t) {
  ProgramOptions& o = *gOptions;
  LevmarSettings& l = gLevmarSettings;
  t.Section(kSecondMaskGroup + 0, "Levmar")
      .Int("Niter", &l.itmax, 1000)
      .Int("Bounds", &l.useBounds, 1)
      .Int("Example", &l.example, 4);
  for (int i = 0; i < 5; ++i) t.Double(Format("opt%d", i), &l.opts[i], kDefaultLevmarOptions[i], "%.3e");

  RadiationIrradiation& ir = gRadiationIrradiation;
  t.Section(kSecondMaskGroup + 1, "RadiationRes")
      .Double("IrrRate", &ir.rate, 1e10, "%.4e")
      .Double("IrrTime", &ir.time, 1, "%.4e")
      .Double("DecayTime", &ir.decayTime, 100, "%.4e");
  t.Section(kSecondMaskGroup + 2, "RadiationRes")
      .Double("AbsErr", &o.RadiationAbsErr, 1e-11, "%.3e")
      .Double("RelErr", &o.RadiationRelErr, 0.001, "%.3e")
      .Double("Y_threshold", &o.RadiationYThreshold, 1e-10, "%.3e")
      .Int("model", &o.RadiationModel, 3)
      .Int("Nimplant", &o.RadiationNimplant, 100)
      .Int("Nfinal", &o.RadiationNfinal, 100)
      .Int("NdistPlot", &o.RadiationNdistPlot, 20)
      .Int("IsotopesToPlot", &o.RadiationIsotopesToPlot, 0)
      .Double("T12min", &o.RadiationT12min, 1e-6, "%.3e")
      .Double("T12max", &o.RadiationT12max, 1e20, "%.3e")
      .Int("plot2D", &o.RadiationPlot2D, 0)
      .Int("Conservation", &o.RadiationConservation, 1);
}

// The next check date when the file holds none: one period after tomorrow.
std::string DefaultCheckingDate() {
  const int period = gCheckPeriodDays[std::clamp(gCheckPeriodicity, 0, kCheckPeriodCount - 1)];
  CalendarDate date = Today();
  AddDays(date, period, true);
  return FormatDate(date);
}

// The note of a value not taken.
std::optional<std::string> ReadKey(const OptionKey& row, const ProfileFile& profile) {
  switch (row.read) {
    case Read::kValue:
      return ReadIniKey(row.key, profile);
    case Read::kNotRead:
      break;
    case Read::kSetDefault:
      SetIniKeyDefault(row.key);
      break;
    case Read::kCheckingDate: {
      IniKey key = row.key;
      key.textDefault = DefaultCheckingDate();
      return ReadIniKey(key, profile);
    }
  }
  return std::nullopt;
}

// The address of the variable an options key sets.
const void* TargetAddress(const IniTarget& target) {
  return std::visit(
      [](const auto& field) -> const void* {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(field)>>) return field;
        else return nullptr;
      },
      target);
}

// Keys that set what a document key sets through no variable of its own: the
// mass model's parts, which the file's keys hold until they are applied together.
struct SameSetting {
  const void* target;
  const char* section;
  const char* key;
};
const SameSetting kSameSettings[] = {{&gMassKeys.method, "mechanism", "MassMethod"},
                                     {&gMassKeys.database, "mechanism", "MassDataBase"},
                                     {&gMassKeys.formula, "mechanism", "Mass formula"}};

// A key that sets a variable a document key holds, or what it sets, takes the
// document's range for it, so that no value read makes a document the reader
// refuses or changes.
void TakeDocumentRanges(std::vector<OptionKey>& rows) {
  std::map<const void*, QuantityRange> ranges;
  for (const ConfigSection& section : BuildMainKeyTable(MainTableMode::kSettings))
    for (const ConfigKey& key : section.keys) {
      if (key.field) ranges.emplace(key.field, PlaceRange(key.ranges, 0));
      for (const SameSetting& same : kSameSettings)
        if (section.name == same.section && key.name == same.key) ranges.emplace(same.target, PlaceRange(key.ranges, 0));
    }
  for (OptionKey& row : rows) {
    if (row.key.kind != IniKind::kInt && row.key.kind != IniKind::kNumber && row.key.kind != IniKind::kDouble)
      continue;
    const auto found = ranges.find(TargetAddress(row.key.target));
    if (found == ranges.end()) continue;
    row.key.range = row.key.range ? CommonRange(*row.key.range, found->second) : found->second;
  }
}

// The rules that are not plain assignments, once the keys up to [Levmar] are read.
void ApplyReadRules(std::vector<std::string>& notes) {
  ProgramOptions& o = *gOptions;
  o.AAShowOnce = 0;
  o.PlotReactionFlag = 1;
  // As a document read makes it: the main mechanism is one of the active ones.
  EnsureMainMechanismActive();
  gUseAblation = 1;
  FireballSettings& f = gFireballSettings;
  // A time in seconds becomes one in 1e-22 s (the key's range holds only the times that scale into it).
  const double held = f.thermalizationTime;
  f.thermalizationTime = ThermalizationTimeOfFile(held);
  if (f.thermalizationTime != held) {
    notes.push_back(Format("\"ThermaTimeCoef\" in [Excitation] holds %.12g, a time in seconds as earlier versions "
                           "held it: %.12g was taken.",
                           held, f.thermalizationTime));
  }
  if (gMassModel) {
    gMassModel->SetCode(gMassKeys.method, gMassKeys.database, gMassKeys.formula);
    gMassModel->ApplyCode();
  }
  gSchemeOptions.width = std::max(gSchemeOptions.width, 1);
  gSchemeOptions.height = std::max(gSchemeOptions.height, 1);
  gTargetWedgeSettings.ResetUnstored();
  BringPlotOptionsIntoRange();
}

void ApplyPointCount() {
  ProgramOptions& o = *gOptions;
  const int count = o.ChargeStateMode ? gChargeStatePointCount : gSimplePointCount;
  if (count != gDefaultBinCount) SetPointCount(count);
  o.ChargeDistributionOrder = 3;
  o.ChargeDistributionFlag = 1;
}

bool IsMarked(int group) {
  if (group < kSecondMaskGroup) return (gChangedOptionGroups >> group) & 1u;
  return (gChangedOptionGroups2 >> (group - kSecondMaskGroup)) & 1u;
}

}  // namespace

std::vector<OptionKey> OptionKeys() {
  if (gMassModel) {
    gMassKeys = {gMassModel->GetMassFormula(), gMassModel->GetMassDatabase(), gMassModel->GetMassMethod()};
  }
  OptionKeyTable table;
  AddGroupsZeroToNine(table);
  AddGroupsTenToThirty(table);
  AddSecondMask(table);
  std::vector<OptionKey> rows = table.Take();
  TakeDocumentRanges(rows);
  return rows;
}

std::string OptionsText(const std::function<bool(const IniKey&)>& keep) {
  std::string out;
  for (const OptionKey& row : OptionKeys())
    if (row.key.kind != IniKind::kMaterial && (!keep || keep(row.key)))
      out += "[" + row.key.section + "] " + row.key.key + " = " + IniKeyText(row.key) + "\n";
  return out;
}

std::string OptionsFilePath(std::string name) { return KeptNamePath(name, gOptionsFolder); }

bool ReadOptionsFile(const std::string& fileName) {
  const ProfileFile profile(OptionsFilePath(fileName));
  if (!profile.IsReadable()) return false;
  bool pointCountApplied = false;
  std::vector<std::string> notes;
  for (const OptionKey& row : OptionKeys()) {
    if (!pointCountApplied && row.group > kSecondMaskGroup) {
      ApplyReadRules(notes);
      ApplyPointCount();
      pointCountApplied = true;
    }
    if (std::optional<std::string> note = ReadKey(row, profile)) notes.push_back(std::move(*note));
  }
  if (!notes.empty()) User().MessageBox(IniNotesText(profile.Path(), notes), "Reading the file", mb::kIconWarning);
  return true;
}

bool WriteOptionsFile(const std::string& fileName, bool full) {
  const std::string& name = fileName.empty() ? gOptionsFileName : fileName;
  if (name.starts_with('?')) return true;
  const std::string path = fileName.empty() ? OptionsFilePath(name) : name;
  ProfileFile profile(path);
  bool stored = true;
  bool any = false;
  for (const OptionKey& row : OptionKeys()) {
    if (!full && !IsMarked(row.group)) continue;
    any = true;
    if (row.key.kind == IniKind::kMaterial || !row.tidy) {
      stored = StoreIniKey(row.key, profile) && stored;
      continue;
    }
    std::string text = IniKeyText(row.key);
    TrimNumberText(text);
    stored = profile.SetString(row.key.section, row.key.key, text) && stored;
  }
  if (any) stored = profile.Save() && stored;
  if (!stored) {
    User().MessageBox("Could not write the options file\n" + path, "Error!", mb::kIconError);
    return false;
  }
  if (!full) gChangedOptionGroups = gChangedOptionGroups2 = 0;
  return true;
}

}  // namespace zefa
