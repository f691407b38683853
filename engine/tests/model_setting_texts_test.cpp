/*
 * Compares the one-line texts that describe the excitation, evaporation, mass-model and fusion
 * settings with expected strings. Those settings are globals, so the first fixture copies them on
 * construction and puts the copies back on destruction. The fusion fixture builds a projectile, a
 * target block and a compound before each test, because FusionSettingsText receives just three
 * numbers and needs these globals for the rest. Expected strings are literal for plain settings
 * and formatted from the live objects for calculated values.
 */
#include <gtest/gtest.h>

#include <string>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/compound.h"
#include "foundation/mass_model.h"
#include "foundation/projectile.h"
#include "engine/setting_descriptions.h"
#include "foundation/tests/mass_model_fixture.h"
#include "foundation/text_format.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// The excitation and evaporation settings and the options, restored after each test.
class ModelSettingTexts : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so prefragment_ holds the record from before
  // SetDefaults and the destructor brings that state back.
  ModelSettingTexts() { PrefragmentSettings::SetDefaults(gPrefragmentSettings); }
  ~ModelSettingTexts() override {
    gFireballSettings = fireball_;
    gExcitationModelOptions = options_;
    gPrefragmentSettings = prefragment_;
    gEvaporationSettings = evaporation_;
    gEvaporationChannels = channels_;
    *gOptions = programOptions_;
  }

  const FireballSettings fireball_ = gFireballSettings;
  const ExcitationModelOptions options_ = gExcitationModelOptions;
  const PrefragmentSettings prefragment_ = gPrefragmentSettings;
  const EvaporationSettings evaporation_ = gEvaporationSettings;
  const ChannelSwitches channels_ = gEvaporationChannels;
  const ProgramOptions programOptions_ = *gOptions;
};

// Record of the parametrised model in mode 1 or 2.
PrefragmentSettings BoundedRecord(int mode) {
  // Both thresholds are filled in whatever the mode, so a text that picked the wrong one would
  // show it: mode 1 has to print Zb=40 and mode 2 Ab=80.
  PrefragmentSettings s;
  PrefragmentSettings::SetDefaults(s);
  s.mode = mode;
  s.zThreshold = 40;
  s.aThreshold = 80;
  s.energyByAbradedMass = {1.25, 13.3, -0.002};
  return s;
}

TEST_F(ModelSettingTexts, Methods) {
  gExcitationModelOptions.globalD = {0.5, 1.25};
  const PrefragmentSettings zBound = BoundedRecord(1), aBound = BoundedRecord(2), unknownMode = BoundedRecord(3);
  const std::string parametrised = "L.Ex(0,3,0)  L.s(0,2,0)  H.Ex(1.25,13.3,-0.002)  H.s(0,9.6,0)  D(0.50,1.25)";
  struct Case {
    int method;
    int friction;
    const PrefragmentSettings* record;
    std::string expected;
  };
  // A null record gives method 2 its short form with mean energy and sigma, while a record of mode
  // 1 or 2 gives the full parameter list. Friction 0 drops the cf1,2 pair from method 0. Methods
  // 4, -1 and 8 give an empty text.
  const Case cases[] = {
      {0, 1, nullptr,
       "Excit.Energy Method:< 0 >;  g=0.95;  Sigma=9.6;  c1,2=(1.5,2.5)  Friction:\"On\"  cf1,2=(6.5,0.5)"},
      {0, 0, nullptr, "Excit.Energy Method:< 0 >;  g=0.95;  Sigma=9.6;  c1,2=(1.5,2.5)  Friction:\"Off\""},
      {1, 1, nullptr, "Excit.Energy Method:< 1 >;    Hole Depth :  40.0 MeV"},
      {2, 1, nullptr, "Excit.Energy Method:< 2 >;  <E*>:13.3*dA MeV  Sigma:9.60"},
      {2, 1, &zBound, "Excit.Energy Method:< 2 >;  Zb=40;  " + parametrised},
      {2, 1, &aBound, "Excit.Energy Method:< 2 >;  Ab=80;  " + parametrised},
      {2, 1, &unknownMode, "Excit.Energy Method:< 2 >;  "},
      {3, 1, nullptr, "Excit.Energy Method:< 3 >;    Mean Temperature :  13.0 MeV"},
      {4, 1, nullptr, ""},
      {-1, 1, nullptr, ""},
      {8, 1, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    gFireballSettings.friction = c.friction;
    EXPECT_EQ(ExcitationMethodText(c.method, c.record, false, false), c.expected);
  }
}

TEST_F(ModelSettingTexts, ThermalizationAndLimitTemperature) {
  struct Case {
    bool thermalizationAsked, limitAsked;
    int thermalization, limit;
    const char* suffix;
  };
  // The first row has both settings on but neither asked for, so nothing is added. The coefficient
  // appears when thermalization is both asked for and on. When both are asked for, thermalization
  // comes before the temperature limit.
  const Case cases[] = {
      {false, false, 1, 1, ""},
      {true, false, 1, 0, "; Coef$Thermalization$=3.00e-22$MeV.s$"},
      {true, false, 0, 0, "; No Intrin.Thermalztn"},
      {false, true, 0, 1, "; LimitTemp: Yes"},
      {false, true, 0, 0, "; LimitTemp: No"},
      {true, true, 0, 1, "; No Intrin.Thermalztn; LimitTemp: Yes"},
  };
  const std::string base = ExcitationMethodText(1, nullptr, false, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    gFireballSettings.thermalization = c.thermalization;
    gExcitationModelOptions.limitTemperature = c.limit;
    EXPECT_EQ(ExcitationMethodText(1, nullptr, c.thermalizationAsked, c.limitAsked), base + c.suffix);
  }
}

TEST_F(ModelSettingTexts, FusionEvaporationModel) {
  const std::string modes = " $Fis$Bar=#1  Bar$Fac$=1.00  Modes=$1010 1000 110$";
  EXPECT_EQ(ExcitationMethodText(7, nullptr, true, true),
            "NP=32; SE:\"\" Density:\"auto\" GeomCor:\"On\" Tunlg:\"auto\"" + modes);

  // With manual mode on, the density and tunnelling fields show the chosen values instead of auto,
  // and active tunnelling adds its dR. Switching tunnelling off below removes dR again.
  gEvaporationSettings.Mode_manual = 1;
  gEvaporationSettings.StateDensityMode = 1;
  EXPECT_EQ(ExcitationMethodText(7, nullptr, false, false),
            "NP=32; SE:\"\" Density:\"B\" GeomCor:\"On\" Tunlg:\"On\"  dR=5.7fm" + modes);

  gEvaporationSettings.Tunnelling = 0;
  gEvaporationSettings.NPevaporation = 16;
  gFireballSettings.geometricCorrection = 0;
  gOptions->FissionBarrierMode = 3;
  gOptions->FissionBarrierFactor = 0.875;
  // Eleven switches are printed in groups of four, four and three: this row becomes 1110 1000 110.
  gEvaporationChannels = {1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0};
  EXPECT_EQ(ExcitationMethodText(7, nullptr, false, false),
            "NP=16; SE:\"\" Density:\"B\" GeomCor:\"Off\" Tunlg:\"Off\" $Fis$Bar=#3  Bar$Fac$=0.88  "
            "Modes=$1110 1000 110$");
}

TEST_F(ModelSettingTexts, MassModel) {
  testing::FormulaMasses masses;
  struct Case {
    int method, database, formula;
    const char* source;
    const char* userFile;
  };
  // Method 0 names database and formula together, as in DB0+Cal2. Method 1 names the formula
  // alone, and database 1 then adds no file name.
  const Case cases[] = {
      {0, 0, 2, "DB0+Cal2", ""},
      {0, 1, 1, "DB1+Cal1", ";  DB~1~=\"$AME2016$\""},
      {1, 1, 2, "Calc2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The model lives for one pass while gMassModel keeps a bare pointer to it, so the pointer is
    // set again in each pass and moved to the longer-lived model after the loop.
    s_mass model(c.method, c.database, c.formula);
    gMassModel = &model;
    EXPECT_EQ(ExcitationMethodText(3, nullptr, false, false),
              "Excit.Energy Method:< 3 >;    Mean Temperature :  13.0 MeV" + std::string(c.userFile));
    const std::string evaporation = ExcitationMethodText(7, nullptr, false, false);
    EXPECT_NE(evaporation.find("SE:\"" + std::string(c.source) + "\" "), std::string::npos) << evaporation;
  }
  gMassModel = masses.model.get();
}

// 48Ca at 5 MeV/u on 1 mg/cm2 of 208Pb.
class FusionSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    gProjectile = &beam_;
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gTargetBlock->Material() = Compound(82, 1.0, kMgPerCm2);
    gTargetBlock->Material().SetComponentMass(0, 208);
    compound_ = std::make_unique<C_fusion_compound>(beam_, gTargetBlock->Material());
    gFusionCompound = compound_.get();
  }
  void TearDown() override {
    // TearDown runs before compound_ is destroyed, so clearing the global here keeps it from
    // outliving its object. The table is reset too, since FusionSettingsText fills it.
    gFusionCompound = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
    gProjectile = nullptr;
    gFusionTargetTable = {};
    *gOptions = savedOptions_;
  }

  Cproj beam_{20, 28, 20, 5.0, 1.0, kPnA};
  std::unique_ptr<C_fusion_compound> compound_;
  const ProgramOptions savedOptions_ = *gOptions;
};

TEST_F(FusionSettings, GivenValuesWriteNoFusionFission) {
  const std::string text = FusionSettingsText(10, 20, 5);
  EXPECT_EQ(text, Format("Excit.Energy: 10.0-20.0 MeV;  Fus.CS: 5.0 mb; Fus.Barrier: %.2f MeV;  h_omega = 3.0 MeV",
                         compound_->bassBarrier));
  EXPECT_GT(gFusionTargetTable[0].BeamEnergy, 0);  // the table is filled all the same
}

// Negative arguments ask for calculated values. Row 0 of the table is the target entrance and row
// 2 the exit, where the slowed beam gives the lower excitation energy, so the printed range runs
// from exit to entrance. With BarrierShape 0 no h_omega part is expected. The last check wants its
// text at position 0, which makes it a prefix comparison.
TEST_F(FusionSettings, ComputedValuesFromTheTarget) {
  gOptions->BarrierShape = 0;
  const std::string text = FusionSettingsText(-1, -1, -1);
  const double entrance = gFusionTargetTable[0].ExcitationEnergy, exit = gFusionTargetTable[2].ExcitationEnergy;
  ASSERT_LT(exit, entrance);
  EXPECT_EQ(text, Format("Excit.Energy: %.1f-%.1f MeV;  Fus.CS: %.1f mb; Fus.Barrier: %.2f MeV  FusFis.CS : 0.0 mb",
                         exit, entrance, FusionTargetAverage(0), compound_->bassBarrier));
  // Only the missing bound is taken from the target.
  EXPECT_EQ(FusionSettingsText(-1, 99, 5).rfind(Format("Excit.Energy: %.1f-99.0 MeV;  Fus.CS: 5.0 mb;", exit), 0),
            0u);
}

}  // namespace
}  // namespace zefa
