/*
 * Builds the table of sections and keys for a document's main part, tying each key's name, format,
 * comment and accepted range to the setting it stands for. BuildMainKeyTable chooses the groups
 * for a mode and calls the Add functions, which chain keys onto a TableBuilder; their order is the
 * order of the sections in the written text. The keys hold pointers to global objects or accessors
 * to them, not copies of the values. Those objects must therefore exist when the table is built
 * and stay in place while it is used.
 */
#include "documents/main_key_table.h"

#include <memory>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/af_fissile_region.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/model_ranges.h"
#include "matter/charge_state_settings.h"
#include "platform/system/number_conversion.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/monte_carlo_choices.h"
#include "montecarlo/monte_carlo_gate.h"
#include "reactions/fragmentation_parametrisations.h"
#include "reactions/fragment_velocity.h"
#include "reactions/fragmentation_settings.h"
#include "reactions/secondary_reaction_filter.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "documents/earlier_forms.h"
#include "documents/model_keys.h"
#include "documents/monte_carlo_keys.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/scheme_options.h"
#include "settings/secondary_target_options.h"
#include "settings/switch_label.h"
#include "tools/fitting/fit_settings.h"
#include "tools/nucleardata/gamma_detection.h"

namespace zefa {

namespace {

constexpr const char* kPointsComment = "Number of points in distribution";
constexpr const char* kNucleusComment = "Mass ElementName Charge+ Beam";
constexpr const char* kComponentComment = "Nomer,Z,Atoms,Mass";
constexpr const char* kThicknessComment = "State,Thickness,density,angle,SolidGas,..";
constexpr const char* kDefectComment = "[0] choice - % or micron at 0 degree,  [1]=value; ";
constexpr const char* kYesNo = "1-Yes, 0-No";
// The cross-section method the reader takes for one of 6 or more (EPAX 2.15).
constexpr int kCrossSectionMethodOfUnknown = 2;

// Adds sections to a table; keys go into the last section added.
class TableBuilder {
 public:
  // Keeps a reference, so the table must outlive the builder; the builder itself can go once the
  // table is filled.
  explicit TableBuilder(KeyTable& table) : table_(table) {}
  // Opens a section that later Add calls fill. The kind decides where it is written: a
  // configuration leaves out kExperimentSection, so of the main part only "general" and
  // "OpticsBeam", the two kCommonSection ones, can reach it. Section and key names are what the
  // rate filters match on, so they are more than labels.
  TableBuilder& Section(const char* name, int kind) {
    table_.push_back(ConfigSection{name, kind, SectionLines::kKeys, {}, nullptr});
    return *this;
  }
  // Needs a section opened before it, since back() on an empty table is undefined.
  TableBuilder& Add(ConfigKey key) {
    table_.back().keys.push_back(std::move(key));
    return *this;
  }
  // Adds a section whose content is not made of keys. A key added straight after it would land in
  // this section and never be printed, so a Section call has to follow before the next key.
  TableBuilder& Lines(const char* name, SectionLines lines) {
    table_.push_back(ConfigSection{name, kExperimentSection, lines, {}, nullptr});
    return *this;
  }
  // Sets no range of its own; what is accepted is left to IntKey.
  TableBuilder& Int(const KeySpec& spec, int* value) { return Add(IntKey(spec, value)); }
  // An int of the range (a choice, a count).
  TableBuilder& Int(const KeySpec& spec, int* value, const QuantityRange& range) {
    return Add(IntKey(spec, value, range));
  }
  // A count of points; one above the most is that most, as earlier versions took it.
  TableBuilder& Points(const KeySpec& spec, int* value) {
    return Add(TakingEarlier(IntKey(spec, value, kPointCountRange), AboveTheMost(kPointCountRange)));
  }
  TableBuilder& Double(const KeySpec& spec, double* value) { return Add(DoubleKey(spec, value)); }
  // A number the field of the range sets.
  TableBuilder& Double(const KeySpec& spec, double* value, const QuantityRange& range) {
    // The braces hold one range for each number on the line, here a single one.
    return Add(WithRanges(DoubleKey(spec, value), {range}));
  }
  // A number the model or its dialog raises to the least of the range: one
  // below is taken as that least, with a note.
  TableBuilder& Raised(const KeySpec& spec, double* value, const QuantityRange& range) {
    return Add(TakingEarlier(WithRanges(DoubleKey(spec, value), {range}), BelowTheLeast(range, kDocumentNumberRange.lo)));
  }
  TableBuilder& Short(const KeySpec& spec, std::int16_t* value, const QuantityRange& range) {
    // The value passes through double in both directions. The setter narrows with a plain cast, so
    // the range given must lie within what an int16_t can hold.
    ConfigKey key = WithRanges(NumberKey(spec, [value] { return *value; },
                                         [value](double v) { *value = static_cast<std::int16_t>(v); }),
                               {range});
    // NumberKey sees just the two accessors and cannot tell which variable they reach, so the
    // address is recorded here.
    key.field = value;
    return Add(std::move(key));
  }
  TableBuilder& Text(const KeySpec& spec, std::string* text) { return Add(TextKey(spec, text)); }

 private:
  KeyTable& table_;
};

// The equilibration time coefficient: written as the format gives it where that reads back
// unchanged, else exactly; a number below its range is a time in seconds, as older files held
// it, read scaled with a note (the key's range holds only the times that scale into it).
ConfigKey ThermalizationTimeKey(const KeySpec& spec, double* value) {
  ConfigKey key = WithRanges(DoubleKey(spec, value), {kThermalizationTimeHeldRange});
  // The format is copied into the lambda because the key is moved into the table after this
  // function returns; a reference to the local key would dangle.
  key.write = [value, format = key.format](std::string&) -> std::optional<std::string> {
    return ExactNumberText(format.c_str(), *value);
  };
  // Reading has two steps: the number is parsed and checked now, and the returned change stores it
  // when it is run. The setting keeps its old value until then.
  key.read = [value](ValueReader& in) -> KeyChange {
    const double held = in.Number();
    in.End();
    // A fault gives back an empty change, so nothing can be stored from a bad line.
    if (in.Fault()) return {};
    double taken = ThermalizationTimeOfFile(held);
    // A number that the conversion leaves alone compares equal and is taken silently; one that was
    // scaled goes through TakeInStead, which records both numbers and the reason.
    if (taken != held) taken = in.TakeInStead(0, held, taken, "a time in seconds, as earlier versions held it");
    return [value, taken] { *value = taken; };
  };
  return key;
}

// The options file a document names is written back at shutdown, so it is
// kept inside the options folder, named relative to it as the commands record it.
ConfigKey OptionsFileKey() {
  ConfigKey key = TextKey({"Optionsfile", 0, "%s"}, &gOptionsFileName);
  // The plain text reader is copied into the new lambda before the assignment replaces it, so the
  // wrapper calls the original and not itself.
  key.read = [read = key.read](ValueReader& in) -> KeyChange {
    // The capture parses the line straight away, while the body runs later, when the change is
    // applied.
    return [change = read(in)] {
      // The old name has to be saved first, because change() overwrites the global.
      const std::string previous = gOptionsFileName;
      change();
      // With no options folder, an empty name or a name starting with '?', the name stays as it
      // was read.
      if (gOptionsFolder.empty() || gOptionsFileName.empty() || gOptionsFileName.starts_with('?')) return;
      const std::string inside = NameInsideFolder(gOptionsFileName, gOptionsFolder);
      // An empty result means that the name could not be placed inside the folder, and the
      // previous options file is kept. Otherwise the name relative to the folder replaces what the
      // document held.
      gOptionsFileName = inside.empty() ? previous : inside;
    };
  };
  return key;
}

void AddGeneral(TableBuilder& t) {
  // File, date, time and block structure come from gDocumentTexts, which the writer must refresh
  // before the keys are formatted. The widths fit its texts: dd-mm-yyyy has 10 characters and
  // hh:mm:ss has 8.
  t.Section("general", kCommonSection)
      .Text({"File", 0, "%s"}, &gDocumentTexts.file)
      .Text({"Date", 0, "%10s"}, &gDocumentTexts.date)
      .Text({"Time", 0, "%8s"}, &gDocumentTexts.time)
      .Text({"Configuration", 0, "%s"}, &gConfigurationFileName)
      .Add(OptionsFileKey())
      .Text({"Title", 0, "%s"}, &gDocumentComment)
      .Text({"BlockStructure", 0, "%s"}, &gDocumentTexts.blockStructure);
}

void AddBeam(TableBuilder& t) {
  // The accessors below refer to the projectile object itself, so it must not be replaced while
  // the table is in use.
  Cproj& beam = *gProjectile;
  // The rate settings text can leave out the beam energy by looking for the section "settings" and
  // the key "Energy", so both names have to stay in step with that filter.
  t.Section("settings", kExperimentSection)
      .Add(NucleusKey({"A,Z,Q", 3, "", "", kNucleusComment}, &beam))
      .Add(WithRanges(NumberKey({"Energy", 2, "%.9f", "MeV/u"}, [&beam] { return beam.GetEnergy(); },
                                [&beam](double v) { beam.SetEnergy(v); }),
                      {EnergyPerNucleonRange()}))
      .Add(IntensityKey({"Intensity", 4, "%g", "", "enA,pna,pps,kW"}, &beam))
      .Add(WithRanges(NumberKey({"RF frequency", 2, "%f", "MHz"}, [&beam] { return beam.GetRfFrequency(); },
                                [&beam](double v) { beam.SetRfFrequency(v); }),
                      {kNonNegativeRange}))
      .Add(WithRanges(NumberKey({"Bunch length", 2, "%f", "ns"}, [&beam] { return beam.GetBunchLength(); },
                                [&beam](double v) { beam.SetBunchLength(v); }),
                      {kNonNegativeRange}))
      .Add(SettingNucleusKey({"Settings on A,Z", 33, "", "", kNucleusComment}, gSettingNucleus))
      .Add(SettingOnBeamKey({"ReglageOnBeam", 54, "", "", "1-Yes, 0-No"}, gSettingNucleus));

  // One phase-space coordinate with its key names in the three groups written below: the beam's
  // extent, the shape of its distribution and the optics value. Units are shared by the first and
  // the last group.
  struct Coordinate {
    const char* emittance;
    const char* units;
    const char* comment;
    const char* shape;
    const char* optics;
  };
  // The row number is the index into gBeam, its Spec and gOpticsBeam, so the rows must follow
  // their coordinate order. Row 1, for example, ties "BT", "ShapeT" and "OptBeam_T" to index 1.
  // The escape \xb1 is the plus-minus sign as a single Latin-1 byte, not UTF-8; the bracket after
  // it also ends the escape, where a hex digit would be absorbed into it.
  static const Coordinate kCoordinates[kPhaseSpaceSize] = {
      {"BX", "(\xb1)mm", "one-half the horisontal beam extent (x)", "ShapeX", "OptBeam_X"},
      {"BT", "(\xb1)mrad", "one-half the horisontal beam divergence(x')", "ShapeT", "OptBeam_T"},
      {"BY", "(\xb1)mm", "one-half the vertical beam extent (y)", "ShapeY", "OptBeam_Y"},
      {"BF", "(\xb1)mrad", "one-half the vertical beam divergence (y')", "ShapeF", "OptBeam_F"},
      {"BL", "(\xb1)mm", "", "ShapeL", "OptBeam_L"},
      {"BD", "(\xb1)%", "one-half of the momentum spread (dp/p)", "ShapeD", "OptBeam_D"},
  };
  // Names and units run in the index order of gBeamOffset, a position followed by its angle for x
  // and then for y.
  static const char* const kOffsets[] = {"ShiftX", "AngleX", "ShiftY", "AngleY"};
  static const char* const kOffsetUnits[] = {"mm", "mrad", "mm", "mrad"};

  // A common section, so unlike the beam's "settings" it can also be written to a configuration.
  t.Section("OpticsBeam", kCommonSection);
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    t.Double({kCoordinates[i].emittance, 2, "%f", kCoordinates[i].units, kCoordinates[i].comment}, &gBeam[i],
             kBeamHalfWidthRange);
  for (int i = 0; i < 4; ++i)
    t.Double({kOffsets[i], 2, "%f", kOffsetUnits[i], "beam respect to the spectrometer axis"}, &gBeamOffset[i],
             kBeamOffsetRange);
  // "Scheme Angle" is listed by name among the keys outside the rates, so turning the drawing
  // leaves the results' stamp as it is.
  t.Double({"Scheme Angle", 2, "%f", "degrees"}, &gSchemeOptions.angle);
  // Separate loops keep the groups together in the file: the six extents first, then the shapes,
  // then the optics values.
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    BeamCoordinateSpec* spec = &gBeam.Spec(i);
    // The step through long long gives negative numbers a defined result: -1 becomes 4294967295,
    // whereas converting a negative double directly to an unsigned type is undefined.
    t.Add(NumberKey({kCoordinates[i].shape, 72, "%d"}, [spec] { return static_cast<double>(spec->Value()); },
                    [spec](double v) { spec->Assign(static_cast<uint32_t>(static_cast<long long>(v))); }));
  }
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    t.Double({kCoordinates[i].optics, 2, "%f", kCoordinates[i].units}, &gOpticsBeam[i]);
}

void AddOptions(TableBuilder& t) {
  ProgramOptions& o = *gOptions;
  // Of these keys, "NP wedge" and "Delta peak" are listed by name as outside the rates. The other
  // point counts and choices enter the stamp, so changing one makes stored results stale.
  t.Section("options", kExperimentSection)
      .Points({"NP simple", 1, "%d", "", kPointsComment}, &gSimplePointCount)
      .Points({"NP charge states", 1, "%d", "", kPointsComment}, &gChargeStatePointCount)
      .Points({"NP wedge", 1, "%d", "", kPointsComment}, &gWedgePointCount);
  // The switch may not exist, and then the table has no such key and the line is left out of the
  // text.
  if (gChargeStateSwitch) t.Add(SwitchKey({"Charge states", 6}, gChargeStateSwitch.get()));
  // ChoiceRange takes the number of choices, not the highest one: 4 stands for the values 0 to 3
  // that the last comment lists.
  t.Int({"CutEdgeEffect", 1, "%d", "", "1-Yes. Default, 0-no - for extended configurations"}, &o.CutEdgeEffect, ChoiceRange(2))
      .Int({"Prim.beam scatter", 1, "%d", "", "0-without, 1-with"}, &o.PrimaryBeamScatter, ChoiceRange(2))
      .Int({"Delta peak", 1, "%d", "", "0-without, 1-with"}, &o.DeltaPeak, ChoiceRange(2))
      .Int({"BrhoMeanMax", 1, "%d", "", "0-Max, 1-Mean"}, &o.BrhoMaxMean, ChoiceRange(2))
      .Int({"BrhoMeMaLeRi", 1, "%d", "", "0-Max, 1-Mean, 2-Left, 3-Right /for fission/"}, &o.BrhoMaxMeanLeftRight, ChoiceRange(4));
}

// Adds the composition and thickness keys of one layer, naming them from the prefix: "Target"
// gives "Target contents" and "Target thickness". The caller passes the same reading to the
// layer's defect key.
void AddMaterial(TableBuilder& t, const char* prefix, BLOCK_Compound* block,
                 const std::shared_ptr<LayerReading>& reading) {
  Compound* material = &block->Material();
  const std::string contents = std::string(prefix) + " contents";
  // All component keys of a layer have the same name and differ by this index, which stands where
  // other keys have their format. The array needs an entry for each of the kMaxComponents
  // components.
  static const char* const kIndexes[] = {"0", "1", "2", "3", "4"};
  for (int i = 0; i < kMaxComponents; ++i)
    t.Add(MaterialComponentKey({contents.c_str(), 10, kIndexes[i], "", kComponentComment}, i, material));
  t.Add(ThicknessKey({(std::string(prefix) + " thickness").c_str(), 11, "", "", kThicknessComment}, material, false,
                     reading));
}

void AddTarget(TableBuilder& t) {
  // Both layers are written into this one section and told apart by their prefixes.
  t.Section("target", kExperimentSection);
  BLOCK_Compound* target = gTargetBlock;
  BLOCK_Compound* stripper = gStripperBlock;
  // The block offers a getter and a setter instead of a variable, so the 0/1 key goes through
  // accessors. The block pointer is captured by value because the key outlives this function.
  auto useForQStates = [](const char* name, BLOCK_Compound* block) {
    return WithRanges(NumberKey({name, 70, "%d"}, [block] { return block->GetUseForQStates(); },
                                [block](double v) { block->SetUseForQStates(static_cast<int>(v)); }),
                      {ChoiceRange(2)});
  };
  // One reading for each layer, shared by its thickness and defect keys, so the values of the
  // target and the stripper do not mix. Shared ownership keeps the readings alive inside the keys
  // after this function ends.
  const std::shared_ptr<LayerReading> targetLayer = NewLayerReading(), stripperLayer = NewLayerReading();
  // The name "Target thickness" formed here is what the rate settings filter looks for when it
  // leaves the thickness out.
  AddMaterial(t, "Target", target, targetLayer);
  t.Add(FusionComponentKey({"Target fusion compound", 47}, &target->Material()))
      .Add(useForQStates("Targ use for Q-states", target))
      .Add(DefectKey({"Target Defect", 13, "", "", kDefectComment}, &target->Material(), targetLayer));
  // The document calls the stripper block "Degrader", shortened to "Degra" and "Degr" in the keys
  // that follow.
  AddMaterial(t, "Degrader", stripper, stripperLayer);
  t.Add(useForQStates("Degra use for Q-states", stripper))
      .Add(DefectKey({"Degrader Defect", 13, "", "", kDefectComment}, &stripper->Material(), stripperLayer))
      .Add(MixtureMolarMassKey({"TargMixMolarMass", 79}, &target->Material()))
      .Add(MixtureMolarMassKey({"DegrMixMolarMass", 79}, &stripper->Material()));
}

void AddMechanism(TableBuilder& t) {
  ProgramOptions& o = *gOptions;
  FragmentationSettings& g = gFragmentationSettings;
  EpaxUserCoefficients& epax = gEpaxUserCoefficients;
  // RangeKey takes both ends as accepted values, so kIsolMethod itself is a valid reaction, unlike
  // a ChoiceRange, which takes a count. "CalcOther" holds a bit mask; its range from 0 to
  // kAllMechanismsMask is what keeps the setter's cast to uint32_t within bounds. The rate
  // settings text finds that key by name to write the mechanisms a calculation runs, so a new name
  // would bypass the substitution without an error.
  t.Section("mechanism", kExperimentSection)
      .Add(RangeKey({"Reaction", 1, "%1d", "", "0 - fragm, 1 - fusion-resid, 2 - fusion-fission"}, &o.MainMechanism,
                    0, kIsolMethod))
      .Add(WithRanges(NumberKey({"CalcOther", 1, "%1d", "", "calculate other reactions"},
                                [] { return static_cast<double>(gActiveMechanisms); },
                                [](double v) { gActiveMechanisms = static_cast<uint32_t>(v); }),
                      {QuantityRange{0, static_cast<double>(kAllMechanismsMask), true, true, "", true}}))
      .Int({"V calculation", 1, "%1d", "",
            "0 - constant, 1 - Borrel, 2 - Rami, 3-convolution, 4-two body reaction"},
           &o.VelocityMethod, ChoiceRange(kVelocityMethodCount))
      .Double({"V_opt/Vbeam", 2, "%.3f", "", "default 1"}, &g.velocityRatio, kNonNegativeRange)
      .Int({"Velocity_exceed", 1, "%1d", "", "0 - without, 1-with - two-body recations velocity corrections"},
           &g.velocityExceed, ChoiceRange(2))
      .Double({"Binding Energy for Vf/Vp", 2, "%.2f", "MeV", "Binding energy for Borrel's expression"},
              &g.bindingEnergy, kNonNegativeRange)
      .Double({"Shift for Vf/Vp calc", 2, "%.4f"}, &g.velocityShift)
      .Int({"Prefragment_Rami", 1, "%1d", "", kYesNo}, &o.RamiPrefragment, ChoiceRange(2))
      .Double({"Sigma0", 2, "%f", "MeV/c", "default 90"}, &g.goldhaberSigma0, kMomentumWidthRange)
      .Double({"SigmaD", 2, "%f", "MeV/c", "default 200"}, &g.sigmaD, kMomentumWidthRange)
      .Double({"SigmaM", 2, "%f", "MeV/c", "default 87"}, &g.morrisseySigma, kMomentumWidthRange)
      .Double({"Asymmetry", 2, "%.3f", "%", "default 0"}, &o.MomentumAsymmetry, kAsymmetryRange)
      .Int({"Method v-sigma", 1, "%1d", "", "0 - Goldhaber, 1-Morrissey,2-Friedman,3-Convolution"},
           &o.MomentumMethod, ChoiceRange(4))
      .Double({"G_Surface", 2, "%.3f", "MeV/fm^2"}, &gFireballSettings.surfaceCoefficient, kNonNegativeRange)
      .Int({"Symmetry around half_Ab", 1, "%1d", "", "1 - yes, 0-no"}, &o.VelocitySymmetry, ChoiceRange(2))
      .Int({"Pfaff pickup correction", 1, "%1d", "", "1 - yes, 0-no"}, &o.Pfaff, ChoiceRange(2))
      .Int({"ChargeExchangePfaff", 1, "%1d", "", "1 - exclude, 0-forget"}, &o.ChargeExchangePfaff, ChoiceRange(2))
      .Int({"Sigma corr 0", 1, "%1d", "", "Coulomb energy"}, &o.SigmaCorr[0], ChoiceRange(2))
      .Int({"Sigma corr 1", 1, "%1d", "", "Projectile mass"}, &o.SigmaCorr[1], ChoiceRange(2))
      .Int({"Friedman mode", 1, "%1d", "", "0-Qgg, 1-Surface, 2-Qgg+Surface"}, &o.FriedmanMode, ChoiceRange(3))
      .Int({"Prefragment_Fri", 1, "%1d", "", kYesNo}, &o.FriedmanApf, ChoiceRange(2))
      .Int({"Coulomb_Friedman", 1, "%1d", "", kYesNo}, &o.FriedmanCoulomb, ChoiceRange(2))
      .Double({"K_Morr", 2, "%f", "MeV/A", "default E/A 8 MeV/A; Morrissey coefficient"}, &o.KMorr,
              kNonNegativeRange)
      .Double({"K_MorHalf", 2, "%f", "MeV/A", "default E/A 8 MeV/A at half the projectile mass; Morrissey coefficient"},
              &o.KMorrHalf, kNonNegativeRange)
      .Int({"AA_fast", 1, "%1d", "", kYesNo}, &o.AAFast, ChoiceRange(2))
      .Int({"MethodApf", 1, "%1d", "", "Prefragment search method: 0-N/Z direction, 1 -  W*EPAX, 2 -  W*CSgeom,"},
           &gEvaporationSettings.MethodSearchApf, ChoiceRange(3))
      .Int({"ExcitationApf", 1, "%1d", "", "Excitation energy for APF search: 0 - dSurface, 1 - dA*Ex"},
           &gEvaporationSettings.MethodExApf, ChoiceRange(2))
      .Int({"BarrierShape", 1, "%1d", "", "0-classical, 1-quantum mech."}, &o.BarrierShape, ChoiceRange(2))
      .Double({"H_omega", 2, "%.3f", "MeV", "default 3"}, &o.HOmega, kNonNegativeRange)
      .Int({"Probabilty_CN", 1, "%1d", "", "0/1 use Prbabilty for CN formation"}, &o.PCN, ChoiceRange(2))
      .Int({"UseVanishing", 1, "%1d", "", kYesNo}, &o.UseVanishing, ChoiceRange(2))
      .Int({"VanishMode", 1, "%1d", "", "0-Sierk, 1-Cohen"}, &o.VanishMode, ChoiceRange(2))
      .Int({"NuclPotential", 1, "%1d", "", "0-Bass, 1-WS"}, &o.Potential, ChoiceRange(2))
      .Double({"WS_V0", 2, "%.3f", "MeV"}, &o.WSV0, kNonNegativeRange)
      .Double({"WS_R0", 2, "%.3f", "fm"}, &o.WSR0, kNonNegativeRange)
      .Double({"WS_a", 2, "%.3f", "fm"}, &o.WSa, kNonNegativeRange)
      .Raised({"FusDiffuseness", 2, "%.3f"}, &o.FusionDiffuseness, kNonNegativeRange)
      .Double({"Width Coef", 2, "%f", "", "default 1; for Leon's charge state distribution"},
              &gLeonCoefficients.width, kLeonCoefficientRange)
      .Double({"gZt Correction", 2, "%f", "", "default 1;      Leon's C.S.D."}, &gLeonCoefficients.correction,
              kLeonCoefficientRange)
      .Double({"PowerCoefLeon", 2, "%f", "", "default 0.477; Leon's C.S.D."}, &gLeonCoefficients.power,
              kLeonPowerRange);
  // Left out when there is no such switch. The keys after it still go into "mechanism", as no new
  // section is opened.
  if (gFitFileSwitch) t.Add(SwitchKey({"Cross section", 6, "", "", "fit/file"}, gFitFileSwitch.get()));
  // A cross-section method of 7 is taken as 2, while 5 is kept as it stands. "EquilThickness" is
  // matched by name in the list of keys that left the stamp after form 2; under another name it
  // would enter the current stamp again.
  t.Int({"Charge method", 1, "%d", "", "charge calculations method  0-5"}, &o.ChargeStateMethod, ChoiceRange(6))
      .Add(TakingEarlier(IntKey({"EPAX Cross Section", 1, "%d", "", "cross section calculations method 0-4"},
                                &o.CrossSectionMethod, ChoiceRange(6)),
                         ChoiceFrom(6, kCrossSectionMethodOfUnknown)))
      .Int({"SR Cross Section", 1, "%d", "", "EPAX for SR  0-2"}, &o.CrossSectionSR, ChoiceRange(3))
      .Int({"Energy Loss", 1, "%d", "", "energy loss calculation method 0-3"}, &o.EnergyLoss, ChoiceRange(4))
      .Int({"Anglular straggling", 1, "%d", "", "0-ZEFA, 1-ATIMA"}, &o.AngularStraggling, ChoiceRange(2))
      .Double({"StragglingCoef1", 2, "%.3f"}, &gStragglingCoefficientK1)
      .Double({"StragglingCoef2", 2, "%.3f"}, &gStragglingCoefficientK2)
      .Int({"Energy straggling", 1, "%d", "", "0-ZEFA, 1-ATIMA"}, &o.EnergyStraggling, ChoiceRange(2))
      .Int({"EnergyStragMethod", 1, "%d", "", "0-integrate, 1-table"}, &o.EnerStragMethod, ChoiceRange(2))
      .Int({"EnergyStragShape", 1, "%d", "", "0-Gauss, 1-Landau-Vavilov"}, &o.EnerStragShape, ChoiceRange(2))
      .Int({"EquilThickness", 1, "%d", "", "0-Charge, 1-Global"}, &o.EquilThickness, ChoiceRange(2));
  // The three mass keys exist only when there is a mass model to set.
  if (gMassModel) {
    // The accessors copy this pointer, so the keys stay with this model even if the global is
    // later pointed at another. SetCode has one place each for method, database and formula; a key
    // fills its own place and passes -1 in the other two.
    s_mass* m = gMassModel;
    // A part above its choices the model takes as the last one.
    t.Add(TakingEarlier(WithRanges(NumberKey({"MassMethod", 43, "%d", "", "0-DB+calcul, 1 + just calcul"},
                               [m] { return m->GetMassMethod(); }, [m](double v) { m->SetCode(ClampToInt(v), -1, -1); }),
                     {kMassMethodRange}), AboveTheMost(kMassMethodRange)))
        .Add(TakingEarlier(WithRanges(NumberKey({"MassDataBase", 44, "%d", "", "0-A&W, 1-User ME"}, [m] { return m->GetMassDatabase(); },
                                  [m](double v) { m->SetCode(-1, ClampToInt(v), -1); }),
                        {kMassDatabaseRange}), AboveTheMost(kMassDatabaseRange)))
        .Add(TakingEarlier(WithRanges(NumberKey({"Mass formula", 45, "%d", "", "0-LDM, 1-Myerer, 2: 1+corrections"},
                                  [m] { return m->GetMassFormula(); },
                                  [m](double v) { m->SetCode(-1, -1, ClampToInt(v)); }),
                        {kMassFormulaRange}), AboveTheMost(kMassFormulaRange)));
  }
  // "ChargeStateOptim" is listed by name as outside the rates; the other keys of this group, the
  // EPAX coefficients included, enter the stamp.
  t.Int({"UseChargeForEnergy", 1, "%d", "", "0-No, 1-Yes, 2-Auto"}, &o.UseChargeForEnergy, ChoiceRange(3))
      .Double({"EnergyValueAuto", 2, "%.3f", "", "default value 30 MeV/u"}, &o.EnergyValueForChargeAuto)
      .Int({"EquilibriumMode", 1, "%d", "", "0-Equil, 1-NonEquil"}, &o.EquilibriumMode, ChoiceRange(2))
      .Double({"UB_Global", 2, "%.3f", "", "default 70 MeV/u"}, &o.UBGlobal)
      .Int({"MinZ_Global", 1, "%d", "", "default Z>=29"}, &o.MinZGlobal, kNuclearChargeRange)
      .Int({"ChargeStateOptim", 1, "%d", "", "0-No, 1-Yes"}, &o.ChargeStateOptimization, ChoiceRange(2))
      .Int({"ZmQ_AfterReactn", 1, "%d", "", "default 0 (full stripped)"}, &o.ZmQAfterReaction, kChargeChangeRange)
      .Double({"EPAX_p_Norm", 2, "%.3g"}, &epax.Norm)
      .Double({"EPAX_p_Un", 2, "%.3g"}, &epax.Un)
      .Double({"EPAX_p_Up0", 2, "%.3g"}, &epax.Up0)
      .Double({"EPAX_p_Up1", 2, "%.3g"}, &epax.Up1)
      .Double({"EPAX_p_Up2", 2, "%.3g"}, &epax.Up2)
      .Int({"EPAX_p_H", 1, "%d"}, &epax.LightFragmentFactors);
}

void AddFission(TableBuilder& t) {
  ProgramOptions& o = *gOptions;
  // "FisAngDistShape" and "FisCS_TKE" are excluded from the rates by these exact names, and the
  // "cpol" and "width" keys added further down by the patterns "cpol*" and "width*". A new key
  // starting with either word would be left out of the stamp too.
  t.Section("fission", kExperimentSection)
      .Int({"FisAngDistShape", 1, "%1d", "", "0-isotropic; 1-anisotropic"}, &o.FisAngDistShape, ChoiceRange(2))
      .Int({"FisMomCutForAngDist", 1, "%1d", "",
            "0-dont use;  1-use just MatrixKinematics; 2-use for all; (default 2)"},
           &o.FisMomCutForAngDist, ChoiceRange(3))
      .Int({"OddEvenCorrections", 1, "%1d", "", "0-dont use;  1-use"}, &o.FisOddEvenCorrections, ChoiceRange(2))
      .Int({"PostScissionEvaporation", 1, "%1d", "", "0-dont use;  1-use"}, &o.FisPostScissionEvaporation, ChoiceRange(2))
      .Int({"DeexcitFunctionPoints", 1, "%1d", "", "0- average deexcitation energy;  1- 3 points; 2 - manually"},
           &o.FisDeexcitFunctionPoints, ChoiceRange(3))
      .Double({"FisEXmanually", 2, "%.3f", "", "Excitation energy manually"}, &o.FisEXmanually)
      .Double({"FisCSmanually", 2, "%.5g", "", "Cross section manually"}, &o.FisCSmanually)
      .Int({"FisTXEmethod", 1, "%1d", "", "0-from Edissipated, 1 from Q-value"}, &o.FisTXEmethod, ChoiceRange(2))
      .Double({"Fis_f", 2, "%.5f", "", "default 0.0045"}, &o.FisF)
      .Double({"FisEXsigma", 2, "%.4f", "MeV", "default 5.5"}, &o.FisEXsigma)
      .Double({"FisCS_Global", 2, "%.3e"}, &o.FisCSGlobal)
      .Double({"FisCS_TKE", 2, "%.3e"}, &o.FisCSTKE)
      .Double({"FisBeta1", 2, "%.4f", "", "deformation of light fragment"}, &o.FisBeta1)
      .Double({"FisBeta2", 2, "%.4f", "", "deformation of heavy fragment"}, &o.FisBeta2)
      .Double({"FisTKE_d", 2, "%.2f", "fm", "d-param in Wilkins formula"}, &o.FisTKEd)
      .Int({"FisBetaFit", 1, "%1d", "", "0-manual, 1-fit"}, &o.FisBetaFit, ChoiceRange(2));
  // Indexed by shell and then by parameter, in the same order as the key names below, so a default
  // shown in the file stands beside the key it belongs to.
  static const char* const kShellComments[2][5] = {
      {"default 82", "default -2.5", "default 1.4", "default 0.65", "default 0.63"},
      {"default 90", "default -5.5", "default 0.16", "default 0.55", "default 0.97"}};
  static const char* const kShellKeys[2][5] = {{"N0", "dU0", "C0", "cpol0", "width0"},
                                               {"N1", "dU1", "C1", "cpol1", "width1"}};
  // For i = 1 the second name, "dU1", sets the depth of FissionShells[1] and carries the comment
  // "default -5.5".
  for (int i = 0; i < 2; ++i) {
    FissionShell& s = o.FissionShells[i];
    const char* const* c = kShellComments[i];
    const char* const* k = kShellKeys[i];
    // The position in the name array selects the member: 0 is N, 1 is dU, 2 is C, 3 is cpol and 4
    // is width. Reordering the names without these lines would store values in the wrong members.
    t.Int({k[0], 1, "%1d", "", c[0]}, &s.N, kFissionShellNeutronRange)
        .Double({k[1], 2, "%.4f", "", c[1]}, &s.dU, kFissionShellDepthRange)
        .Double({k[2], 2, "%.4f", "", c[2]}, &s.C, kFissionShellWidthRange)
        .Double({k[3], 2, "%.4f", "", c[3]}, &s.cpol)
        .Double({k[4], 2, "%.4f", "", c[4]}, &s.width);
  }
}

void AddChargeSuppressionAndConvolution(TableBuilder& t) {
  ChargeStateSuppression& q = gChargeStateSuppression;
  // The four limits share one probability range: an individual and a total value for the fragment,
  // and the same pair for the beam.
  t.Section("charge_suppression", kExperimentSection)
      .Double({"FragInd", 2, "%.3e"}, &q.fragmentIndividual, kSuppressionProbabilityRange)
      .Double({"FragTotal", 2, "%.3e"}, &q.fragmentTotal, kSuppressionProbabilityRange)
      .Double({"BeamInd", 2, "%.3e"}, &q.beamIndividual, kSuppressionProbabilityRange)
      .Double({"BeamTotal", 2, "%.3e"}, &q.beamTotal, kSuppressionProbabilityRange);
  ProgramOptions& o = *gOptions;
  // "SigmaConv" is added with Raised, so a value below its range is lifted to the least one with a
  // note, while the coefficients and shifts below carry plain ranges.
  t.Section("convolution", kExperimentSection)
      .Int({"Convolution mode", 1, "%1d", "", "0-Qgg, 1-Surface, 2-E* per Abraded nucleon"}, &o.ConvolutionMethod, ChoiceRange(3))
      .Raised({"SigmaConv", 2, "%f", "MeV/c", "default 90 for Convolution"}, &gFragmentationSettings.convolutionSigma,
              kConvolutionSigmaRange);
  // Writes "CoefConv_0" to "CoefConv_2" as one group before the shifts; the number in the name is
  // the array index.
  for (int i = 0; i < 3; ++i)
    t.Double({Format("CoefConv_%d", i), 2, "%.4f"}, &o.ConvolutionCoef[i], kConvolutionCoefficientRange);
  for (int i = 0; i < 3; ++i)
    t.Double({Format("ShiftConv_%d", i), 2, "%.4f"}, &o.ConvolutionShift[i], kConvolutionShiftRange);
}

void AddEvaporation(TableBuilder& t) {
  ProgramOptions& o = *gOptions;
  EvaporationSettings& e = gEvaporationSettings;
  // Keys of this section reach into several objects: most set the evaporation settings,
  // "EvapMethod" sets the excitation model's method, and the breakup and dissipation keys set
  // program options. The breakup temperatures are written from 250 down to 050, which is index 2
  // down to 0, against the order of the array. "ProtectedChannels" is outside the rates by name.
  t.Section("evaporation", kExperimentSection)
      .Points({"NP evaporation", 1, "%d", "", kPointsComment}, &e.NPevaporation)
      .Int({"EvapMethod", 1, "%d"}, &gExcitationModelOptions.method)
      .Short({"StateDensityMode", 1, "%1d", "", "0, 1+pairing, 2+shell"}, &e.StateDensityMode, ChoiceRange(3))
      .Int({"EvapUnstableNuclei", 1, "%1d", "", "0 - only stable,1 +unstable"}, &e.TakeAccountUnstable, ChoiceRange(2))
      .Int({"Tunnelling", 1, "%1d", "", kYesNo}, &e.Tunnelling, ChoiceRange(2))
      .Int({"AvoidUnboundCS", 1, "%1d", "", kYesNo}, &e.AvoidUnboundCS, ChoiceRange(2))
      .Int({"ProtectedChannels", 1, "%1d", "", kYesNo}, &e.ProtectedChannels, ChoiceRange(2))
      .Double({"R_Evaporation", 2, "%.3f", "fm", "correction for the effective Coulomb barrier"}, &e.R_Evaporation)
      .Int({"Mode_Apf_manual", 1, "%1d", "", "1-manual, 0-auto"}, &e.Mode_manual, ChoiceRange(2))
      .Double({"Energy_in_T", 2, "%.3f", "", "default 2"}, &e.Energy_in_T)
      .Int({"EvaporationVelocity", 1, "%1d", "", "0 - quality, 1 -fast"}, &e.EvaporationVelocity, ChoiceRange(2))
      .Double({"DeltaOddEvenEvap", 2, "%.3f"}, &e.DeltaOddEven)
      .Double({"DeltaOddEvenFission", 2, "%.3f"}, &e.DeltaOddEvenFission)
      .Raised({"BreakupTemperature250", 2, "%.3f"}, &o.BreakupTemperature[2], kBreakupTemperatureRange)
      .Raised({"BreakupTemperature150", 2, "%.3f"}, &o.BreakupTemperature[1], kBreakupTemperatureRange)
      .Raised({"BreakupTemperature050", 2, "%.3f"}, &o.BreakupTemperature[0], kBreakupTemperatureRange)
      .Raised({"BreakupDiffuseness", 2, "%.3f"}, &o.BreakupDiffuseness, kBreakupDiffusenessRange)
      .Int({"DissipationKramers", 1, "%1d", "", "0 - no, 1 - use"}, &o.DissipationKramers, ChoiceRange(2))
      .Int({"DissipationStepFunction", 1, "%1d", "", "0 - no, 1 - use"}, &o.DissipationStepFunction, ChoiceRange(2))
      .Double({"DissipationBeta", 2, "%.3f", "", "default 2.0"}, &o.DissipationBeta);
  // Key names in the index order of gEvaporationChannels, so "mode_1n" sets channel 0 and
  // "mode_gamma" channel 10.
  static const char* const kChannels[] = {"mode_1n", "mode_2n", "mode_1p",  "mode_2p",     "mode_a",    "mode_d",
                                          "mode_t",  "mode_3he", "mode_fis", "mode_brk_up", "mode_gamma"};
  // The loop follows the size of the channel array, not the list of names, so an added channel
  // needs its name in the list as well.
  for (std::size_t i = 0; i < gEvaporationChannels.size(); ++i)
    t.Short({kChannels[i], 17, "%1d", "", kYesNo}, &gEvaporationChannels[i], ChoiceRange(2));

  // "OddEvenCorrections" also occurs in the "fission" section, where it sets a different option. A
  // key is identified by its section and name together, so the two do not clash.
  t.Section("fission_barrier", kExperimentSection)
      .Double({"FissionBarrierFactor", 2, "%.3f"}, &o.FissionBarrierFactor)
      .Int({"FissionBarrierMode", 1, "%1d", "", "#0-4"}, &o.FissionBarrierMode, ChoiceRange(5))
      .Int({"OddEvenCorrections", 1, "%1d", "", kYesNo}, &o.FissionBarrierOddEven, ChoiceRange(2))
      .Int({"ShellCorrections", 1, "%1d", "", kYesNo}, &o.FissionBarrierShell, ChoiceRange(2))
      .Int({"FB_InOutMax", 1, "%1d", "", "#0-2 - in/out/max"}, &o.FissionBarrierInOutMax, ChoiceRange(3))
      .Int({"ModeForUser", 1, "%1d", "", "#0-2"}, &o.FissionBarrierModeForUser, ChoiceRange(3))
      .Double({"NdeltaOddEven", 2, "%.3f"}, &gNdeltaOddEven)
      .Double({"ZdeltaOddEven", 2, "%.3f"}, &gZdeltaOddEven);

  FireballSettings& f = gFireballSettings;
  ExcitationModelOptions& x = gExcitationModelOptions;
  PrefragmentSettings& c = gPrefragmentSettings;
  // This section gathers three global objects: f for the fireball and its friction, x for the
  // excitation model and c for the prefragment coefficients. The thermalization time has a key of
  // its own because older documents hold it in seconds.
  t.Section("excitation_energy", kExperimentSection)
      .Int({"GeomAA_Correction", 1, "%1d", "", "0 - don't use,1 - use -default"}, &f.geometricCorrection, ChoiceRange(2))
      .Int({"Thermalization", 1, "%d", "", kYesNo}, &f.thermalization, ChoiceRange(2))
      .Add(ThermalizationTimeKey({"ThermaTimeCoef", 2, "%.3e", "", "2.1e-22 MeV *s/e(t)"}, &f.thermalizationTime))
      .Int({"Friction", 1, "%1d", "", "0 - off,1 - on"}, &f.friction, ChoiceRange(2))
      .Double({"Ev_A_SigmaCoef", 2, "%.3f"}, &f.sigmaCoefficient)
      .Double({"G_FrictionCoef1", 2, "%.3f"}, &f.frictionCoefficient1)
      .Double({"G_FrictionCoef2", 2, "%.3f"}, &f.frictionCoefficient2)
      .Double({"G_FactorCoef1", 2, "%.3f"}, &f.factorCoefficient1)
      .Double({"G_FactorCoef2", 2, "%.3f"}, &f.factorCoefficient2)
      .Double({"DepthHole", 2, "%.3f"}, &x.holeDepth);
  // The final digit of each name is the index into the coefficient array it sets.
  static const char* const kEnergyKeys[] = {"EnergyCoef_CB0", "EnergyCoef_CB1", "EnergyCoef_CB2"};
  static const char* const kSigmaKeys[] = {"SigmaCoef_CB0", "SigmaCoef_CB1", "SigmaCoef_CB2"};
  // Two loops, so that the three energy coefficients stand before the three widths in the file.
  for (int i = 0; i < 3; ++i) t.Double({kEnergyKeys[i], 2, "%.6f"}, &c.energyByAbradedMass[i]);
  for (int i = 0; i < 3; ++i) t.Double({kSigmaKeys[i], 2, "%.6f"}, &c.widthByAbradedMass[i]);
  // Still part of "excitation_energy", after the coefficients added by the loops.
  t.Double({"D_MeanTemp", 2, "%.6f"}, &x.meanTemperature)
      .Double({"AA_factor", 2, "%.6f"}, &x.abrasionFactor)
      .Int({"ApplyLimitTemp", 1, "%d", "", kYesNo}, &x.limitTemperature, ChoiceRange(2));

  // These are members of the evaporation settings, though they have a section of their own.
  t.Section("evapauto", kExperimentSection)
      .Double({"tun_a0", 2, "%.5f"}, &e.TunnelingAuto[0])
      .Double({"tun_a1", 2, "%.5f"}, &e.TunnelingAuto[1])
      .Double({"tun_a2", 2, "%.5f"}, &e.TunnelingAuto[2])
      .Int({"A_Bound", 1, "%3d", "", "mass"}, &e.Auto_A_Bound, kNonNegativeCountRange)
      .Int({"A_Pairing", 1, "%3d", "", "mass"}, &e.Auto_A_Pairing, kNonNegativeCountRange);
}

void AddPlot(TableBuilder& t) {
  PlotOptions& p = *gPlotOptions;
  // The rate filter excludes this whole section with the pattern "*", so a key placed here never
  // makes results stale. A setting that a rate calculation reads therefore belongs in another
  // section.
  t.Section("plot", kExperimentSection);
  // Present only when the switch exists; when it does, it is the section's first key.
  if (gAcquisitionSwitch) t.Add(SwitchKey({"Start target", 6}, gAcquisitionSwitch.get()));
  // The detector and block choices are stored as texts. The RF divider uses RangeKey, which
  // accepts both kRfDividerMin and kRfDividerMax.
  t.Text({"Start of TOF", 0, "%s"}, &p.tofStart)
      .Text({"Stop  of TOF", 0, "%s"}, &p.tofStop)
      .Text({"dE-detector-1st", 0, "%s"}, &p.dEDetector)
      .Text({"dE-detector-2nd", 0, "%s"}, &p.dE2Detector)
      .Text({"TKE-detector", 0, "%s"}, &p.tkeDetector)
      .Text({"PlotBrho", 0, "%s"}, &p.brhoPlot)
      .Text({"PlotWedge", 0, "%s"}, &p.wedgePlot)
      .Text({"X-detector", 0, "%s"}, &p.xDetector)
      .Text({"Y-detector", 0, "%s"}, &p.yDetector)
      .Text({"Tilting", 0, "%s"}, &p.tilting)
      .Text({"Stopper", 0, "%s"}, &p.stopper)
      .Text({"RO_Wedge", 0, "%s"}, &p.wedge)
      .Text({"ConditionBlock", 0, "%s"}, &p.conditionBlock)
      .Double({"Plot threshold", 2, "%e", "pps", "minimal value for plot scale"}, &p.threshold)
      .Double({"Shift of TOF for RF", 2, "%f", "ns", "for dE-TOF plot with RF"}, &gTimeOffset)
      .Add(RangeKey({"Fraction of RF trigger", 1, "%d"}, &p.rfDivider, kRfDividerMin, kRfDividerMax))
      .Int({"UseCondition", 1, "%d"}, &p.useCondition)
      .Add(CalibrationKey({"TKE_calibration", 14, "", "", "Input PV(0) or CH(1), A, B, dimension"},
                          &p.tkeCalibration));
}

void AddCrossSectionsAndSecondaryReactions(TableBuilder& t) {
  // The writer sets this count from the user cross sections just before rendering, so the number
  // printed here belongs to the differential part appended after the blocks.
  t.Section("cs_file", kExperimentSection)
      .Int({"UserDiffCS", 74, "%d", "", "Number of User Diff CS saved in this file"}, &gDifferentialCrossSectionCount,
           kDifferentialCountRange);
  // Without a user cross-section object the section holds just the count.
  if (CSfile* u = gUserCrossSections) {
    // "AttachedInside" is the flag that decides whether the "cross sections" section lists its
    // entries, and a failed write of the separate file sets it to 1. "CSfilename" is not among the
    // excluded "cs_file" keys, so choosing another file changes the rate settings text even if the
    // entries are equal.
    t.Int({"AppendOverwrite", 1, "%d"}, &u->replaceExisting, ChoiceRange(2))
        .Int({"AttachedInside", 1, "%d"}, &u->storeInExperiment, ChoiceRange(2))
        .Int({"ShowCSinPlot", 1, "%d"}, &u->showInPlots, ChoiceRange(2))
        .Int({"Chi2", 1, "%d"}, &u->showChi2, ChoiceRange(2))
        .Add(FileNameKey({"CSfilename", 46, "%s"}, [u] { return u->GetFilePath(false); },
                         [u](const std::string& name) { u->SetFileName(name); }));
  }
  t.Section("sec_reactions", kExperimentSection)
      .Points({"NP sec.reactions", 1, "%d", "", kPointsComment}, &gSecondaryReactionPoints)
      .Int({"Secondary reactions", 1, "%i", "", "0/1 - use secondary reactions in calculations"},
           &gUseSecondaryReactions, ChoiceRange(2));
  // Both filters have the same set of keys and differ by prefix: "fiss_NdeltaTop" sets the fission
  // filter and "frag_NdeltaTop" the fragment filter.
  for (const auto& [prefix, filter] : {std::pair{"fiss_", &gFissionFilter}, std::pair{"frag_", &gFragmentFilter}}) {
    // Made a std::string because the prefix is a plain character pointer, and two of those cannot
    // be joined with +.
    const std::string p = prefix;
    // One key for each filter stage, numbered from 0 as in the array.
    for (int i = 0; i < SecondaryReactionFilter::kStages; ++i)
      t.Int({p + Format("FilterUse%d", i), 1, "%i"}, &filter->FilterUse[i]);
    t.Int({p + "ellipse", 1, "%i"}, &filter->ellipse)
        .Int({p + "NdeltaTop", 1, "%i"}, &filter->NdeltaTop)
        .Int({p + "ZdeltaTop", 1, "%i"}, &filter->ZdeltaTop)
        .Int({p + "NdeltaBot", 1, "%i"}, &filter->NdeltaBot)
        .Int({p + "ZdeltaBot", 1, "%i"}, &filter->ZdeltaBot);
  }
}

void AddAbrasionFission(TableBuilder& t) {
  ProgramOptions& o = *gOptions;
  // The regions are three bits in one number, hence eight values from 0 to 7; 5, for instance, has
  // the first and third bit set. The two boundaries have different ranges, so they cannot share
  // one constant.
  t.Section("abrasion_fission", kExperimentSection)
      .Int({"HML_show", 1, "%d", "", "HML-bits"}, &o.AbrasionFissionRegions, ChoiceRange(8))
      .Double({"BoundaryLow", 2, "%.3f", "MeV"}, &o.AbrasionFissionEboundary[0], kAbrasionFissionBoundaryRange)
      .Double({"BoundaryHigh", 2, "%.3f", "MeV"}, &o.AbrasionFissionEboundary[1], kAbrasionFissionUpperBoundaryRange)
      .Int({"Velocity", 1, "%d", "", "Calculat fissile nuclei speed"}, &o.AbrasionFissionVelocity, ChoiceRange(2));
  // Without the region object the section ends here with its four general keys, and the nuclei are
  // not written.
  if (gAfFissileRegion == nullptr) return;
  // Rows run from low through middle to high excitation, matching the index passed to Nucleus(i).
  // There must be as many rows as kAbrasionFissionRegionCount.
  static const char* const kRegionKeys[][2] = {
      {"LowEx_nucleus", "L_CS_Ex"}, {"MidEx_nucleus", "M_CS_Ex"}, {"HighEx_nucleus", "H_CS_Ex"}};
  for (int i = 0; i < kAbrasionFissionRegionCount; ++i) {
    AF_FissileNucleus* nucleus = &gAfFissileRegion->Nucleus(i);
    // Two lines describe one nucleus: the first says which nuclide it is, the second holds its
    // cross section and energies. Both keys act on the same object.
    t.Add(NucleusKey({kRegionKeys[i][0], 3, "", "", kNucleusComment}, nucleus))
        .Add(FissileNucleusValuesKey({kRegionKeys[i][1], 49, "", "mb, MeV, Mev"}, nucleus));
  }
}

void AddDetectionAndPreviousArea(TableBuilder& t) {
  s_GammaDetector& y = gGammaDetection;
  t.Section("gamma_detection", kExperimentSection);
  // Gives "coef0" to "coef4". This section is excluded from the rates as a whole, so the
  // detector's settings do not make results stale.
  for (int i = 0; i < 5; ++i) t.Double({Format("coef%d", i), 2, "%.6f"}, &y.efficiencyCoefficients[i]);
  t.Double({"area", 2, "%.3f", "cm^2"}, &y.area)
      .Double({"distance", 2, "%.3f", "cm"}, &y.distance)
      .Double({"geom_eff", 2, "%.3f", "%"}, &y.geometricEfficiency)
      .Int({"mode", 1, "%d", "", "0-area,1-dist,2-geom"}, &y.geometricMode, ChoiceRange(3))
      .Double({"threshold", 2, "%.2f", "keV"}, &y.threshold)
      .Double({"start", 2, "%.3f", "mks"}, &y.start)
      .Double({"gate", 2, "%.3f", "mks"}, &y.gate)
      .Double({"Energy_cell", 2, "%.2f", "keV"}, &y.energyCell)
      .Double({"Refer_GperF", 2, "%.4g", "g/f"}, &y.gammasPerFragment)
      .Int({"UseGeom", 1, "%d", "", "yes-1, no-0"}, &y.useGeometry, ChoiceRange(2))
      .Int({"UseEnergy", 1, "%d", "", "yes-1, no-0"}, &y.useEnergy, ChoiceRange(2));

  SecondaryTargetOptions& st = gSecondaryTargetOptions;
  // Unlike "gamma_detection", this section does enter the rates, apart from the keys starting with
  // "Pr_". "threshold" is a key name in both sections and sets a different value in each.
  t.Section("sec_target", kExperimentSection)
      .Points({"NP2", 1, "%d", "", "Dimension"}, &st.points)
      .Int({"tertiary", 1, "%d", "", "yes-1, no-0"}, &st.tertiary, ChoiceRange(2))
      .Int({"method", 1, "%d", "", "0-distribution, 1-gauss, 2-d4"}, &st.method, ChoiceRange(3))
      .Double({"threshold", 2, "%.4g"}, &st.threshold);
  // The two ranges use the same four endings, so "Pr_z0" is the projectile's first Z and "Dr_z0"
  // the daughter's. The prefix matters beyond naming: "Pr_*" is the pattern that keeps the
  // projectile range out of the stamp.
  for (const auto& [prefix, range] : {std::pair{"Pr_", &st.projectileRange}, std::pair{"Dr_", &st.daughterRange}}) {
    const std::string p = prefix;
    t.Int({p + "z0", 1, "%d"}, &range->firstZ)
        .Int({p + "z1", 1, "%d"}, &range->lastZ)
        .Int({p + "n0", 1, "%d"}, &range->firstN)
        .Int({p + "n1", 1, "%d"}, &range->lastN);
  }

  // Places the list of user cross sections between "sec_target" and "previous". The table holds
  // just the heading and the line kind; the writer fetches the entries when it renders the
  // section.
  t.Lines("cross sections", SectionLines::kUserCrossSections);

  // A fresh section has to be opened here, since the one before it holds entries instead of keys.
  // The rate filter leaves out everything under "previous".
  t.Section("previous", kExperimentSection)
      .Add(NucleusKey({"Lowerst", 3, "", "", kNucleusComment}, &gPreviousAreaLower))
      .Add(NucleusKey({"Highest", 3, "", "", kNucleusComment}, &gPreviousAreaUpper));
}

void AddMonteCarloAndFit(TableBuilder& t) {
  ProgramOptions& o = *gOptions;
  // The upper end of a RangeKey is itself accepted, hence the count minus 1: five choices would
  // accept 0 to 4. The section is outside the current stamp, but form 3 still sorts its keys by
  // patterns such as "d*sel", which covers "dXsel" and "dYsel", and "dAZQ_*". Renaming a key can
  // therefore change the form 3 text that older stamps are compared with.
  t.Section("MC_options", kExperimentSection)
      .Add(RangeKey({"dXsel", 1, "%d"}, &gMCAxisChoice.x, 0, kMCAxisChoiceCount - 1))
      .Add(RangeKey({"dYsel", 1, "%d"}, &gMCAxisChoice.y, 0, kMCAxisChoiceCount - 1))
      .Add(RangeKey({"dAZQ_X", 1, "%d"}, &gMCIonParameterChoice.x, 0, kMCIonParameterChoiceCount - 1))
      .Add(RangeKey({"dAZQ_Y", 1, "%d"}, &gMCIonParameterChoice.y, 0, kMCIonParameterChoiceCount - 1))
      .Add(RangeKey({"dVEL_X", 1, "%d"}, &gMCVelocityChoice.x, 0, kMCVelocityChoiceCount - 1))
      .Add(RangeKey({"dVEL_Y", 1, "%d"}, &gMCVelocityChoice.y, 0, kMCVelocityChoiceCount - 1))
      .Add(RangeKey({"dIso_mode", 1, "%d"}, &gMCIsotopeSource, 0, kMCIsotopeSourceCount - 1))
      .Int({"strag_ang", 1, "%d"}, &o.McStragAng)
      .Int({"strag_ene", 1, "%d"}, &o.McStragEne)
      .Int({"strag_lat", 1, "%d"}, &o.McStragLat)
      .Int({"MCresolution", 1, "%d"}, &o.McResolution)
      .Int({"XYresolution", 1, "%d"}, &o.McXYResolution)
      .Int({"defect", 1, "%d"}, &o.McDefect)
      .Int({"charge", 1, "%d"}, &o.McCharge)
      .Int({"loss_reaction", 1, "%d"}, &o.McLossReaction)
      .Int({"reaction_ang", 1, "%d"}, &o.McReactionAng)
      .Int({"reaction_mom", 1, "%d"}, &o.McReactionMom)
      .Int({"HighOrder", 1, "%d"}, &o.McHighOrder)
      .Int({"CS_use", 1, "%d"}, &o.McCSUse)
      .Int({"envelope_show", 1, "%d"}, &o.McEnvelopeShow)
      .Int({"use_bore", 1, "%d"}, &o.McUseBore)
      .Int({"use_ang_acc", 1, "%d"}, &o.McAngAcceptance)
      .Int({"XY_orientation", 1, "%d"}, &o.McXYOrientation)
      .Int({"outside_cikl", 1, "%d"}, &o.McOutsideCikl)
      .Int({"MC_outside_sigma", 1, "%d"}, &o.McOutsideSigma)
      .Int({"dP_option", 1, "%d"}, &o.McDpSelection)
      .Int({"Radialsign", 1, "%d"}, &o.McRadialSign)
      .Double({"AZQ_Xsigma", 2, "%.4f"}, &o.McAZQXsigma)
      .Double({"AZQ_Ysigma", 2, "%.4f"}, &o.McAZQYsigma);
  // A gate that does not exist is skipped without renumbering the rest. Names count from 1 while
  // the array counts from 0, so gMCGates[0] is "G1_gate". The keys hold plain pointers, so the
  // gates must stay alive as long as the table.
  for (int i = 0; i < kMonteCarloGateCount; ++i)
    if (gMCGates[i]) t.Add(GateKey({Format("G%d_gate", i + 1), 75}, gMCGates[i].get()));
  // A second pass, so that all the gate lines stand before the component lines. The first gate's
  // line alone explains the modes in its comment.
  for (int i = 0; i < kMonteCarloGateCount; ++i)
    if (gMCGates[i])
      t.Add(GateComponentKey({Format("G%d_component", i + 1), 76, "", "", i == 0 ? "mode,RF_TOF,BP,TOFstart,TOFstop" : ""},
                             gMCGates[i].get()));

  LevmarSettings& l = gLevmarSettings;
  // Also outside the rates as a whole section, so the fit's iteration limit, bounds and options
  // can change without touching the stamp.
  t.Section("Levmar_fit", kExperimentSection)
      .Int({"Niter", 1, "%d", "", "# iterations"}, &l.itmax, kNonNegativeCountRange)
      .Int({"UseBounds", 1, "%d", "", "yes-1, no-0"}, &l.useBounds, ChoiceRange(2))
      .Int({"Example", 1, "%d", "", "0-15"}, &l.example, ChoiceRange(16));
  // Gives "opt0" to "opt4", numbered as in the array.
  for (int i = 0; i < 5; ++i) t.Double({Format("opt%d", i), 2, "%.3e"}, &l.opts[i]);
}

}  // namespace

// Returns the table for a mode: kAll gives the whole main part, kGeneralOnly just the "general"
// section, kSettings everything except the document texts, the beam and the target, and
// kPartialModels the fission, evaporation and abrasion-fission groups. The table describes where
// values live at this moment, so build it anew after a global object has been replaced.
KeyTable BuildMainKeyTable(MainTableMode mode) {
  KeyTable table;
  TableBuilder t(table);
  // AddEvaporation brings four sections with it: "evaporation", "fission_barrier",
  // "excitation_energy" and "evapauto".
  if (mode == MainTableMode::kPartialModels) {
    AddFission(t);
    AddEvaporation(t);
    AddAbrasionFission(t);
    return table;
  }
  if (mode != MainTableMode::kSettings) AddGeneral(t);
  // Has to come after AddGeneral and before the other groups, as this mode wants that one section
  // and nothing else.
  if (mode == MainTableMode::kGeneralOnly) return table;
  // The beam and target groups read the projectile and the target and stripper blocks while the
  // table is built. Skipping them lets kSettings do without those objects, though it still needs
  // the program and plot options.
  if (mode != MainTableMode::kSettings) AddBeam(t);
  AddOptions(t);
  if (mode != MainTableMode::kSettings) AddTarget(t);
  AddMechanism(t);
  AddFission(t);
  AddChargeSuppressionAndConvolution(t);
  AddEvaporation(t);
  AddPlot(t);
  AddCrossSectionsAndSecondaryReactions(t);
  AddAbrasionFission(t);
  AddDetectionAndPreviousArea(t);
  AddMonteCarloAndFit(t);
  return table;
}

}  // namespace zefa
