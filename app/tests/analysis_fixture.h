#pragma once
// The setting of the user cross-section analyses in the tests: the options
// of a possible analysis, two user cross sections of chlorine isotopes, a
// 40Ar beam at 140 MeV/u, 35Cl as the setting fragment, the isotope line
// Z = 17 and last Z 12; every program-wide value put back afterwards.

#include <gtest/gtest.h>

#include "app/aa_fit_settings.h"
#include "app/cross_section_fit.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "plot/plot_type_choice.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/fitting/fit_settings.h"

namespace zefa::testing {

// A stand-in for the abrasion-ablation model: the cross sections of the
// chlorine isotopes are the measured ones times 1.1 + (a1 - 13.3)^2 +
// (s1 - 9.6)^2. It records whether every run was quiet down to Z 12 and can
// queue an Escape at a given run.
class QuadraticModel : public ExcitationFitModel {
 public:
  explicit QuadraticModel(const CSfile& data) : data_(data) {}
  double CrossSection(int A, int Z) override {
    if (noPoints || Z != 17) return 0;
    const double q = (values[1] - 13.3) * (values[1] - 13.3) + (values[4] - 9.6) * (values[4] - 9.6);
    return data_.FindCrossSection(Celement(17, A - 17), 0) * (1.1 + q);
  }
  int LowestZ() const override { return gAbrasionAblationLastZ; }
  double MeanEnergy() const override { return values[1]; }
  double Width() const override { return values[4]; }
  void SetExcitation(double e, double s) override { values[1] = e, values[4] = s; }
  double Parameter(int index) const override { return values[index]; }
  void SetParameter(int index, double value) override { values[index] = value; }
  void Recompute() override {
    ++recomputes;
    quietEveryTime = quietEveryTime && gAbrasionAblationRangeMode == 3 && gAbrasionAblationLastZ == 12;
    if (recomputes == escapeAt) user->QueueEscapes(1);
  }
  std::string ReactionText() const override { return "40Ar + Be"; }
  std::string MethodText() const override { return "quadratic stand-in"; }

  std::array<double, 8> values = {0, 12, 0, 0, 8, 0, 1, 3};
  bool noPoints = false;
  int recomputes = 0;
  int escapeAt = -1;
  bool quietEveryTime = true;
  RecordingUserChannel* user = nullptr;

 private:
  const CSfile& data_;
};

class AnalysisFixture : public ::testing::Test {
 protected:
  AnalysisFixture() {
    gOptions->MainMechanism = kProjectileFragmentation;
    gOptions->CrossSectionMethod = 0;
    gOptions->CrossSectionFitFile = 1;
    gChangedOptionGroups = 0;
    FillStore();
  }
  // Makes condition k + 1 of the analysis fail.
  void BreakCondition(int k) {
    if (k == 0) gOptions->MainMechanism = 1;
    if (k == 1) gOptions->CrossSectionMethod = 2;
    if (k == 2) gOptions->CrossSectionFitFile = 0;
    if (k == 3) data_.Clear(), data_.SetCrossSection(Celement(17, 18), 10, 0, 0, 0, 0);
  }
  // Chlorine isotopes 33Cl..39Cl in the chart and a third user cross section, 37Cl.
  void UseThreeChlorineCrossSections() {
    AllocateChartTables();
    for (int N = 16; N <= 22; ++N) SetNuclideState(Celement(17, N), 1);
    data_.SetCrossSection(Celement(17, 20), 2, 0, 0, 0, 0);
  }
  void FillStore() {
    data_.Clear();
    data_.SetCrossSection(Celement(17, 18), 10, 0, 0, 0, 0);
    data_.SetCrossSection(Celement(17, 19), 5, 0, 0, 0, 0);
  }

  CSfile data_;
  Creglage fragment_{17, 18, 17};
  Cproj argon_{18, 22, 18, 140.0, 1, 0};
  ScopedValue<ProgramOptions> options_{*gOptions, *gOptions};
  ScopedValue<CSfile*> store_{gUserCrossSections, &data_};
  ScopedValue<Creglage*> setting_{gSettingNucleus, &fragment_};
  ScopedValue<Cproj*> beam_{gProjectile, &argon_};
  ScopedValue<uint32_t> active_{gActiveMechanisms, 1u};
  ScopedValue<uint32_t> changed_{gChangedOptionGroups, 0u};
  ScopedValue<ExcitationModelOptions> excitation_{gExcitationModelOptions, gExcitationModelOptions};
  ScopedValue<FireballSettings> fireball_{gFireballSettings, gFireballSettings};
  ScopedValue<PrefragmentSettings> prefragment_{gPrefragmentSettings, gPrefragmentSettings};
  ScopedValue<DataFitSettings> dataFit_{gDataFitSettings, DataFitSettings()};
  ScopedValue<AAFitSettings> aaFit_{gAAFitSettings, AAFitSettings()};
  ScopedValue<LevmarSettings> levmar_{gLevmarSettings, LevmarSettings{kDefaultLevmarOptions, 1000, 1, 4}};
  ScopedValue<int> kind_{gLocalLineKind, kPlotIsotopes};
  ScopedValue<int> axis_{gLocalLineAxis, 1};
  ScopedValue<int> value_{gLocalLineValue, 17};
  ScopedValue<int> value2_{gLocalLineValue2, 17};
  ScopedValue<int> lastZ_{gAbrasionAblationLastZ, 12};
  ScopedValue<int> mode_{gAbrasionAblationRangeMode, 1};
  ScopedValue<std::string> logFile_{gDataFitLogFile, "ZEFA_net.fit"};
  ScopedValue<std::string> statisticsFile_{gDataFitMinLogFile, "ZEFA_min.fit"};
  ScopedValue<std::string> minimizationLog_{gDataFitMinLevLogFile, "ZEFA_minlev.mfit"};
  ScopedValue<std::string> resultsFolder_{gFitResultsFolder, gFitResultsFolder};
};

}  // namespace zefa::testing
