#include "engine/spectrometer_tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "beamline/dipole_block.h"
#include "beamline/optics_recalculation.h"
#include "matter/residual_energy.h"
#include "engine/tests/rate_driver_fixture.h"
#include "foundation/kinematics.h"
#include "platform/system/command_messages.h"

namespace zefa {
namespace {

using testing::RateDriverLine;

// The 40Ar beam at 100 MeV/u as setting fragment, fully stripped, arriving
// behind the stripper with its beam energy; two dipoles with an aluminium
// layer between them.
class SpectrometerTuning : public RateDriverLine {
 protected:
  void SetUp() override {
    RateDriverLine::SetUp();
    savedSetting_ = gSettingNucleus;
    gSettingNucleus = &setting_;
    transport_->settingMomentum = NucleusMomentumFromEnergy(setting_, 100, 0);
    first_ = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    layer_ = static_cast<BLOCK_Compound*>(CreateBlock(kMaterialBlock, nullptr, nullptr));
    second_ = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
    SetLayer(500);
    gCalcBlock->Rebuild();
  }
  void TearDown() override {
    gSettingNucleus = savedSetting_;
    RateDriverLine::TearDown();
  }
  void SetLayer(double thickness) { layer_->Material() = Compound(13, thickness, kMgPerCm2); }
  double Brho(double energy) const { return BrhoFromEnergy(energy, setting_.GetMassWithCharge(18), 18); }
  // Makes the first dipole a 180-degree bend with slits at -10..+6 mm (middle -2 mm), the
  // fragment in gCalc arriving with 100 MeV/u; returns its dispersion (x|d).
  double BendFirstDipoleWithSlits() {
    first_->SetRadius(2);
    first_->SetAngle(180);
    first_->SetUseEntranceEdge(0);
    first_->SetUseExitEdge(0);
    first_->ComputeMatrix(1);
    RecalculateOptics();
    SlitRange& slits = first_->X().slits;
    slits.SetEnabled(true);
    slits.SetSymmetric(false, kKeepAsGiven);
    slits.SetLower(-10, kKeepAsGiven);
    slits.SetUpper(6, kKeepAsGiven);
    layer_->X().slits.SetEnabled(false);
    first_->X().ResetDistributions();
    calc_.AssignSetting(setting_);  // the same charge as the setting fragment
    calc_.SetResult(kSlotEnergyAfterTarget, 100);
    gOptions->BrhoMaxMean = 1;
    return first_->CachedOwnTerms()[2];
  }
  // The fragment's positions at the first dipole's exit: a Gaussian centred at `centre` (mm).
  void PlaceFragmentAtFirstDipole(double centre) {
    first_->X().positions->SetGaussian(centre - 10, centre + 10, centre, 2);
    first_->X().positions->ResetStatistics();
  }

  Creglage setting_{18, 22, 18};
  Creglage* savedSetting_ = nullptr;
  BLOCK_D* first_ = nullptr;
  BLOCK_Compound* layer_ = nullptr;
  BLOCK_D* second_ = nullptr;
};

TEST_F(SpectrometerTuning, DipolesFollowTheSettingFragmentThroughMatter) {
  EXPECT_NEAR(BrhoFromEnergy(100, 39.9525, 18), 3.2803, 1e-4);
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  EXPECT_NEAR(first_->MainField(), Brho(100), 1e-6);
  const double after = ResidualEnergyInCompound(setting_, 100, layer_->Material());
  ASSERT_LT(after, 100);
  EXPECT_NEAR(second_->MainField(), Brho(after), 1e-6);
}

TEST_F(SpectrometerTuning, AFragmentStoppedInALayerLeavesLaterElementsAtZero) {
  SetLayer(1e6);
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  EXPECT_GT(first_->MainField(), 0);
  EXPECT_EQ(second_->MainField(), 0);
}

TEST_F(SpectrometerTuning, FailuresAreReturnedAsCodes) {
  transport_->settingMomentum = 0;
  first_->SetField(2.0);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), kSettingFragmentLost);
  EXPECT_EQ(first_->MainField(), 0);

  beam_.SetEnergy(0);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), -1);
}

TEST_F(SpectrometerTuning, SingleBlocksTuneFromTheirNeighbours) {
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  const double first = first_->MainField();
  const double second = second_->MainField();

  // Nothing after the last field element: no change.
  EXPECT_EQ(TuneBlockFromDownstream(second_), 0);
  EXPECT_DOUBLE_EQ(second_->MainField(), second);

  // No field element upstream: the stripper's momentum, the layer behind it not counted.
  EXPECT_NEAR(gStripperBlock->Momentum(setting_, -1, 0), transport_->settingMomentum, 1e-9);
  first_->SetField(1.0);
  EXPECT_NEAR(TuneBlockFromUpstream(first_), first, 1e-6);

  second_->SetField(1.0);
  EXPECT_NEAR(TuneBlockFromUpstream(second_), second, 1e-6);

  first_->SetField(1.0);
  EXPECT_NEAR(TuneBlockFromDownstream(first_), first, 1e-3 * first);

  first_->SetField(first);
  second_->SetField(1.0);
  EXPECT_NEAR(TuneAllFromUpstream(gStripperBlock), second, 1e-6);
  EXPECT_NEAR(second_->MainField(), second, 1e-6);
}

TEST_F(SpectrometerTuning, BeamEnergyAndTargetThicknessMatchTheFirstDipole) {
  first_->SetField(Brho(100));
  beam_.SetEnergy(90);
  EXPECT_EQ(TargetThicknessForFirstElement(18), -1);

  beam_.SetEnergy(120);
  const double thickness = TargetThicknessForFirstElement(18);
  ASSERT_GT(thickness, 0);
  SetTarget(thickness);
  EXPECT_NEAR(BeamEnergyForFirstElement(18), 120, 0.05);
}

// A 180-degree dipole: the fragment's position distribution at its exit centred
// at `centre` (mm), its slits at -10..+6 mm (middle -2 mm).
TEST_F(SpectrometerTuning, SlitMiddleCorrectionMovesTheFragmentToTheMiddle) {
  const double dispersion = BendFirstDipoleWithSlits();
  ASSERT_GT(std::fabs(dispersion), 1e-4);
  const SlitRange& slits = first_->X().slits;
  for (const double centre : {-2.0, 3.0}) {
    first_->SetField(3.0);
    PlaceFragmentAtFirstDipole(centre);
    const double mean = first_->X().positions->Mean();  // "BrhoMaxMean" 1
    ASSERT_NEAR(mean, centre, 0.2);
    ASSERT_DOUBLE_EQ(slits.Centre(), -2);
    EXPECT_EQ(TuneBlockAtSlitMiddle(first_), 1);
    const double correction = (-2 - mean) / dispersion;  // percent
    EXPECT_NEAR(first_->MainField(), 3.0 * (1 - 0.01 * correction), 1e-6) << "centre " << centre;
  }
}

// A check that refuses the line from its `refusing`-th run on, as a document refuses a value.
class RefusingCheck {
 public:
  explicit RefusingCheck(int refusing) {
    UseTunedLineCheck([this, refusing]() -> std::optional<std::string> {
      if (++runs < refusing) return std::nullopt;
      return "Dipole 3 would get \"Brho\" 2e+06 Tm (from -1e+06 to 1e+06 Tm)";
    });
  }
  ~RefusingCheck() { UseTunedLineCheck({}); }
  int runs = 0;
};

// Three dipoles, a tuning refused at its second check (the second or third dipole): every
// dipole keeps the field it had before, each tuning function and each command made of several
// calls (a dialog's "ALL", a scan of three points) says so once, and the next step tunes again.
TEST_F(SpectrometerTuning, ARefusalAtALaterElementLeavesTheWholeLineAsItWas) {
  auto* third = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, nullptr, nullptr));
  gCalcBlock->Rebuild();
  const std::vector<BLOCK_D*> dipoles = {first_, second_, third};
  struct Call {
    const char* name;
    int refusing;  // the check that refuses
    std::function<void()> run;
  };
  const Call calls[] = {
      {"the whole line", 1, [] { EXPECT_EQ(TuneDipolesForSettingNucleus(), kTuningOutOfRange); }},
      {"all after the stripper", 2, [] { TuneAllFromUpstream(gStripperBlock); }},
      {"the slit middles", 2,
       [&] {
         PlaceFragmentAtFirstDipole(3);
         const TuningStep step;
         EXPECT_EQ(TuneBlockAtSlitMiddle(first_), 1);
         EXPECT_NE(first_->MainField(), 1.5);
         EXPECT_EQ(TuneBlockAtSlitMiddle(second_), kTuningOutOfRange);
         EXPECT_EQ(TuneBlockAtSlitMiddle(third), kTuningOutOfRange);
       }},
      {"ALL", 2,
       [&] {
         const TuningStep step;
         for (BLOCK_D* dipole : dipoles) TuneBlockFromUpstream(dipole);
         EXPECT_TRUE(TuningStep::Refused());
       }},
      {"a scan of three points", 2,
       [&] {
         for (int point = 0; point < 3; ++point) {
           const TuningStep step;
           for (BLOCK_D* dipole : dipoles) TuneBlockFromDownstream(dipole);
           TuneBlockFromUpstream(third);
         }
       }},
  };
  ASSERT_GT(std::fabs(BendFirstDipoleWithSlits()), 1e-4);
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    for (int i = 0; i < 3; ++i) dipoles[i]->SetField(1.5 + i);
    first_->CumulativeMatrix()(0, 1) = 0.125;  // as a document may hold it, not as the optics give it
    channel_->Clear();
    {
      const RefusingCheck check(call.refusing);
      const CommandMessages command;
      call.run();
      EXPECT_GE(check.runs, call.refusing);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dipoles[i]->MainField(), 1.5 + i) << i;
    EXPECT_EQ(first_->CumulativeMatrix()(0, 1), 0.125);  // put back as found, not derived anew
    ASSERT_EQ(channel_->Messages().size(), 1u);
    EXPECT_EQ(channel_->Messages()[0].text,
              "The tuning for " + setting_.GetText(1) +
                  " is refused: Dipole 3 would get \"Brho\" 2e+06 Tm (from -1e+06 to 1e+06 Tm).\n"
                  "The line is left as it was.");
    EXPECT_FALSE(TuningStep::Refused());
  }
  // Checked and kept: the next tuning tunes.
  const RefusingCheck check(1000);
  EXPECT_EQ(TuneDipolesForSettingNucleus(), 1);
  EXPECT_NEAR(first_->MainField(), Brho(100), 1e-6);
}

// Inside a command that counts its refusals (a scan over its points, a batch over its nuclei) a
// refused step tells nobody: the refusals are counted and the first reason kept, for the
// command to tell once; a command's own write is refused as a tuning is.
TEST_F(SpectrometerTuning, RefusalsOfACountingCommandAreCountedNotTold) {
  first_->SetField(1.5);
  channel_->Clear();
  {
    const RefusingCheck check(1);
    const CommandMessages command;
    const TuningRefusals refusals;
    for (int point = 0; point < 3; ++point) {
      const TuningStep step;
      EXPECT_FALSE(WriteCheckedSettings([this] { first_->SetField(7.5); }));
      EXPECT_TRUE(TuningStep::Refused());
      EXPECT_EQ(first_->MainField(), 1.5);
    }
    EXPECT_EQ(refusals.Count(), 3);
    EXPECT_EQ(refusals.First(), "Dipole 3 would get \"Brho\" 2e+06 Tm (from -1e+06 to 1e+06 Tm)");
    EXPECT_FALSE(refusals.Nested());
  }
  EXPECT_TRUE(channel_->Messages().empty());
  // Without a check the write is kept.
  EXPECT_TRUE(WriteCheckedSettings([this] { first_->SetField(7.5); }));
  EXPECT_EQ(first_->MainField(), 7.5);
}

}  // namespace
}  // namespace zefa
