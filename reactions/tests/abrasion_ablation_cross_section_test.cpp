/*
 * Checks when the abrasion-ablation cross section starts a run, reuses the cached one or does
 * without. The fixture sets up a beam and lets a test script the answers to the range question;
 * the tests then look at the returned value, the cached run in gAbraAblaFragmentation and the
 * number of questions asked. Runs and switches are globals, so TearDown frees or resets them for
 * the next test.
 */
#include "reactions/abrasion_ablation_cross_section.h"

#include <gtest/gtest.h>

#include "deexcitation/tests/evaporation_fixture.h"
#include "deexcitation/tests/options_model_source.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/user_cross_sections.h"
#include "reactions/production_cross_section.h"

namespace zefa {
namespace {

class AbrasionAblationCrossSectionTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(18, 22, 100, 4, 100);
    gOptions->MainMechanism = kProjectileFragmentation;
    gAbrasionAblationLastZ = 1;
    // With this mode a run asks for its range first, unlike mode 3 used further down, so tests
    // that start one queue an answer.
    gAbrasionAblationRangeMode = 1;
  }
  void TearDown() override {
    FreeAbrasionAblationRuns();
    gUseAblation = 1;
    gAbrasionAblationLastZ = 1;
    EvaporationTest::TearDown();
  }
  // The cross section of (A, Z) from the argon beam on beryllium.
  static double Sigma(int A, int Z) { return AbrasionAblationCrossSection(A, Z, 40, 18, 9, 4); }
  static void QueueRange(int result, int lastZ, int kind) { Recorder().QueueRangeAnswer({result, lastZ, kind}); }
  testing::OptionsModelSource source_;
};

// The count of range requests shows that these cases return before any question is asked.
TEST_F(AbrasionAblationCrossSectionTest, OtherMechanismsAndEmptyFragmentsGiveZero) {
  EXPECT_EQ(Sigma(38, 0), 0.0);
  for (int mechanism = kFusionFission; mechanism <= kSecondaryTarget3; ++mechanism) {
    gOptions->MainMechanism = mechanism;
    EXPECT_EQ(Sigma(38, 17), 0.0) << mechanism;
  }
  EXPECT_EQ(Recorder().RangeRequests(), 0);
}

TEST_F(AbrasionAblationCrossSectionTest, WithoutAblationTheAbrasionCrossSection) {
  gUseAblation = 0;
  EXPECT_GT(Sigma(38, 17), 0.0);
  EXPECT_DOUBLE_EQ(Sigma(38, 17), AbrasionCrossSection(38, 17, 40, 18, 9, 4));
  EXPECT_EQ(gAbraAblaFragmentation, nullptr);
}

// The first run goes down to Z 16, so Z 17 and 16 share one question, while 15 lies below its
// reach. The second run covers Z 17 again and must give the same value there, without a third
// question.
TEST_F(AbrasionAblationCrossSectionTest, OneRunServesItsRangeAndALowerZStartsAnother) {
  QueueRange(kIdOk, 16, kProjectileFragmentation);
  const double chlorine = Sigma(37, 17);
  EXPECT_GT(chlorine, 0.0);
  ASSERT_NE(gAbraAblaFragmentation, nullptr);
  EXPECT_EQ(gAbraAblaFragmentation->LastZ(), 16);
  EXPECT_EQ(gAbrasionAblationLastZ, 16);
  EXPECT_GT(Sigma(34, 16), 0.0);
  EXPECT_EQ(Recorder().RangeRequests(), 1);

  QueueRange(kIdOk, 15, kProjectileFragmentation);
  EXPECT_GT(Sigma(31, 15), 0.0);
  EXPECT_EQ(Recorder().RangeRequests(), 2);
  EXPECT_EQ(gAbraAblaFragmentation->LastZ(), 15);
  EXPECT_DOUBLE_EQ(Sigma(37, 17), chlorine);
  EXPECT_EQ(Recorder().RangeRequests(), 2);
}

// The cached run follows the masses it was computed with (the mass code
// was in its key before): a mass of the user's table changed, the cross
// section differs from before and equals the one of a run started afresh.
TEST_F(AbrasionAblationCrossSectionTest, AChangedUserMassStartsANewRun) {
  UseBeam(8, 10, 100, 4, 100);  // a light beam: short runs
  gOptions->AAFast = 1;
  gAbrasionAblationRangeMode = 3;  // no question
  gAbrasionAblationLastZ = 8;
  const auto sigma = [] { return AbrasionAblationCrossSection(17, 8, 18, 8, 9, 4); };
  const double before = sigma();
  double error = 0;
  const double excess = model_->LookupAZ(17, 8, &error, s_mass::kWorkingTable);
  // Shifts the current excess by 5 and keeps its error, so the mass alone changes.
  model_->SetUserEntry(17, 8, excess + 5, error, 0, true);
  const double after = sigma();
  // Dropping the cached run makes the last call compute afresh, with the changed mass still in
  // place.
  FreeAbrasionAblationRuns();
  EXPECT_NE(after, before);
  EXPECT_EQ(after, sigma());
}

TEST_F(AbrasionAblationCrossSectionTest, CancelGivesZeroAndCachesNothing) {
  QueueRange(kIdCancel, 1, kProjectileFragmentation);
  EXPECT_EQ(Sigma(37, 17), 0.0);
  EXPECT_EQ(gAbraAblaFragmentation, nullptr);
}

TEST_F(AbrasionAblationCrossSectionTest, TypedCrossSectionIsReturned) {
  CSfile user;
  // Z 17 and N 20 are the A 37 asked for below; the queued answer carries -1 instead of a
  // mechanism.
  user.SetCrossSection(Celement(17, 20), 12.5, 1.0, kProjectileFragmentation, 0);
  gUserCrossSections = &user;
  QueueRange(kIdOk, 1, -1);
  EXPECT_DOUBLE_EQ(Sigma(37, 17), 12.5);
  EXPECT_EQ(gAbraAblaFragmentation, nullptr);
  // The file object is local, so the global pointer must not outlive it.
  gUserCrossSections = nullptr;
}

TEST_F(AbrasionAblationCrossSectionTest, EscapeGivesZeroAndKeepsTheSettings) {
  gOptions->AAFast = 1;
  // Set before the run, so that a stopped run which left its own values behind would be noticed.
  gEvaporationSettings.NPevaporation = 24;
  gEvaporationSettings.EvaporationVelocity = 1;
  QueueRange(kIdOk, 10, kProjectileFragmentation);
  Recorder().QueueEscapes(1);
  EXPECT_EQ(Sigma(37, 17), 0.0);
  EXPECT_EQ(gAbraAblaFragmentation, nullptr);
  EXPECT_EQ(gEvaporationSettings.NPevaporation, 24);
  EXPECT_EQ(gEvaporationSettings.EvaporationVelocity, 1);
  // The stop flag is global and would otherwise carry over into later tests.
  gAbortCalculation = 0;
}

TEST_F(AbrasionAblationCrossSectionTest, TheDefaultExperimentMakesOneUnattendedRunForItsNuclei) {
  UseBeam(20, 28, 140, 4, 100);
  gUnattendedRun = 1;
  gOptions->CrossSectionMethod = 0;
  EPAX epax;
  // Seven Z by seven N make 49 nuclei, which a single range request has to cover.
  for (int Z = 13; Z <= 19; ++Z) {
    for (int N = 22; N <= 28; ++N) {
      const double sigma = epax.CrossSection(Z, Z + N, 0, true);
      EXPECT_GT(sigma, 1e-98) << Z << " " << N;
    }
  }
  EXPECT_EQ(Recorder().RangeRequests(), 1);
  EXPECT_GT(epax.CrossSection(16, 42, 0, true), 1e-3);
}

}  // namespace
}  // namespace zefa
