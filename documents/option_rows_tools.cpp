/*
 * Adds the rows of option groups 10 to 30 and of the second change mask, each tying a key to the
 * live setting it is read into and written from. Order matters: the checking date depends on a
 * value read from a row above it, and the second-mask rows come last because ReadOptionsFile
 * applies its follow-up rules on the way through them. The MSP144 material and the user cross
 * sections get no rows when their pointers are null.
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
#include "tools/nucleardata/radiation_integrator.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/setup/msp144_settings.h"

namespace zefa {

namespace {

constexpr std::size_t kCheckingDateLength = 199;

// Filter uses, ellipse, N and Z top, N and Z bottom.
struct FilterDefaults {
  // One entry per filter stage. AddSecondaryReactionFilter reads as many as
  // SecondaryReactionFilter::kStages, so that count must not exceed 3.
  int FilterUse[3];
  // The order counts, because the calls below fill the struct by position: {{1, 1, 1}, 5, 0, 0,
  // 25, 20} means ellipse 5, both tops 0, N bottom 25 and Z bottom 20.
  int ellipse, NdeltaTop, ZdeltaTop, NdeltaBot, ZdeltaBot;
};

// Adds one filter's rows to whatever section is current, so the caller must have called Section
// first. The prefix keeps the two filters apart inside [SecReactions]: fiss_ellipse and
// frag_ellipse are separate keys.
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

}  // namespace

// gOptions is used without a test and must exist by now. No row has group 13, so a mark on it
// selects nothing.
void AddGroupsTenToThirty(OptionKeyTable& t) {
  ProgramOptions& o = *gOptions;
  // periodicity must stay above CheckingDate. Rows are read in order, and the kCheckingDate read
  // computes its default from gCheckPeriodicity, so the period just read has to be in place. The
  // default text given here is replaced by that computed date.
  t.Section(10, "Internet")
      .Int("ZEFA web-site", &gWebSiteChoice, 0)
      .Int("ZEFA version web-site", &gVersionSiteChoice, 0)
      .Int("ZEFA ftp-site", &gDownloadSiteChoice, 0)
      .Int("periodicity", &gCheckPeriodicity, 6)
      .Text("CheckingDate", &gCheckingDate, "", kCheckingDateLength, Read::kCheckingDate);

  Msp144Settings& m = gMsp144Settings;
  // Material adds a row without a key, and only when gMsp144Material is not null. OptionsText
  // leaves such a row out.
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
  // Key and default both come from kSchemeColours[i], and the variable is colours[i], so the two
  // arrays must keep the same order or a colour would be stored under another's key.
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
  // Each shell gets five keys ending in its index: N0, dU0, C0, cpol0 and width0, then the same
  // with 1. The section is still [Fission], as it is for the rows after the loop.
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
  // CSthreshold needs its exponent format: 1e-8 is written as 1.00e-08, where the three decimals
  // of its neighbours would store 0.000 and a later read would take 0.
  t.Section(17, "AbrasionFission")
      .Int("Velocity", &o.AbrasionFissionVelocity, 1)
      .Int("HML", &o.AbrasionFissionRegions, 7)
      .Double("Eboundary1", &o.AbrasionFissionEboundary[0], 80, "%.3f")
      .Double("Eboundary2", &o.AbrasionFissionEboundary[1], 240, "%.3f")
      .Double("Zb_coef", &o.AbrasionFissionZbCoef, 0.75, "%.3f")
      .Double("Nb_coef", &o.AbrasionFissionNbCoef, 0.8, "%.3f")
      .Double("CSthreshold", &o.AbrasionFissionCSthreshold, 1e-8, "%.2e");

  // Without a user cross-section object there are no rows for group 18, so its keys are neither
  // read nor written. The current section then stays [AbrasionFission], which has no effect
  // because the next statement calls Section before adding a row.
  if (CSfile* u = gUserCrossSections) {
    t.Section(18, "CSfile")
        .Int("AppendOverwrite", &u->replaceExisting, 1)
        .Int("AttachedInside", &u->storeInExperiment, 0)
        .Int("ShowCSinPlot", &u->showInPlots, 1)
        .Int("Chi2", &u->showChi2, 1);
  }

  ChargeStateSuppression& q = gChargeStateSuppression;
  // Each probability is followed by its own Within, since that call reaches only the last row. The
  // defaults run down to 1e-11, so an exponent format is needed to keep them from being written as
  // 0.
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
  // The two DeltaOddEven values are globals and not members of gOptions, but they are written with
  // this group.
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
  // Four weights for the keys coef0 to coef3; the loop bound, this array and d.weights have to
  // agree. coef2 starts at 0.5.
  const double weights[] = {3, 2, 0.5, 1};
  for (int i = 0; i < 4; ++i) t.Double(Format("coef%d", i), &d.weights[i], weights[i], "%.3f");
  t.Int("Divide", &d.divide, 1);

  // This is where the point count and the spline switch are read. Group 0 writes the same two
  // variables under other sections with kNotRead, so those copies in the file do not override
  // these.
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
  // Six decimals are needed in the loop below: -5.921988 is written in full, while three would
  // store -5.922.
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

  // Three significant digits suit both ends of the scale: Lambda is written as 1e+20 and Width as
  // 0.64. A value with more digits is rounded, 10.26 to 10.3.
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
  // By default field i stands in place i: order00 is 0 and order04 is 4. Two digits keep the keys
  // equally long up to 99. The locations below all start at 0.
  for (int i = 0; i < kRayFileFieldCount; ++i) t.Int(Format("order%02d", i), &rays.fieldIds[i], i);
  for (int i = 0; i < kRayFileLocationCount; ++i) t.Int(Format("locat%02d", i), &rays.locations[i], 0);
}

void AddSecondMask(OptionKeyTable& t) {
  ProgramOptions& o = *gOptions;
  LevmarSettings& l = gLevmarSettings;
  // [Levmar] must keep offset 0. ReadOptionsFile applies its rules at the first row with a group
  // above kSecondMaskGroup, that is, after these rows and before the radiation rows.
  t.Section(kSecondMaskGroup + 0, "Levmar")
      .Int("Niter", &l.itmax, 1000)
      .Int("Bounds", &l.useBounds, 1)
      .Int("Example", &l.example, 4);
  for (int i = 0; i < 5; ++i) t.Double(Format("opt%d", i), &l.opts[i], kDefaultLevmarOptions[i], "%.3e");

  RadiationIrradiation& ir = gRadiationIrradiation;
  // The section [RadiationRes] is shared by two groups, so the irradiation values can be written
  // without the settings below, and the reverse.
  t.Section(kSecondMaskGroup + 1, "RadiationRes")
      .Double("IrrRate", &ir.rate, 1e10, "%.4e")
      .Double("IrrTime", &ir.time, 1, "%.4e")
      .Double("DecayTime", &ir.decayTime, 100, "%.4e");
  // These rows are read after the rules have been applied, so a rule must not depend on them.
  // model is limited to 0 up to kRadiationModelCount - 1, and its default 3 fits only while there
  // are at least four models.
  t.Section(kSecondMaskGroup + 2, "RadiationRes")
      .Double("AbsErr", &o.RadiationAbsErr, 1e-11, "%.3e")
      .Within(kRadiationAbsErrRange)
      .Double("RelErr", &o.RadiationRelErr, 0.001, "%.3e")
      .Within(kRadiationRelErrRange)
      .Double("Y_threshold", &o.RadiationYThreshold, 1e-10, "%.3e")
      .Within(kRadiationThresholdRange)
      .Int("model", &o.RadiationModel, 3)
      .Within({0, kRadiationModelCount - 1.0, true, true, "", true})
      .Int("Nimplant", &o.RadiationNimplant, 100)
      .Within(kNonNegativeCountRange)
      .Int("Nfinal", &o.RadiationNfinal, 100)
      .Within(kNonNegativeCountRange)
      .Int("NdistPlot", &o.RadiationNdistPlot, 20)
      .Int("IsotopesToPlot", &o.RadiationIsotopesToPlot, 0)
      .Double("T12min", &o.RadiationT12min, 1e-6, "%.3e")
      .Double("T12max", &o.RadiationT12max, 1e20, "%.3e")
      .Int("plot2D", &o.RadiationPlot2D, 0)
      .Int("Conservation", &o.RadiationConservation, 1);
}

}  // namespace zefa
