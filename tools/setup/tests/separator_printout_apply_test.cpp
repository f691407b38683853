// Applying a settings printout: the items of the mask, the values not read
// left out and named, the dipoles and slits by label, the multipole factors.

#include "tools/setup/separator_printout_apply.h"

#include <gtest/gtest.h>

#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/tests/block_kind_fixture.h"
#include "beamline/wedge_block.h"

namespace zefa {
namespace {

using testing::BlockKindTest;

// Checks that a settings printout changes what the chosen items cover and nothing else. SetUp
// points the global gProjectile at the fixture's own beam and fills printout_ with values that
// differ from the beam's, so a value that was applied can be told from one that was kept. The
// tests then add labelled blocks to the line, give them starting fields, call ApplyPrintoutItems
// or ApplyPrintoutMultipoles with a bit mask, and read beam and blocks back. The multipole call
// takes no printout: its measured values already sit on the drift blocks.
class SeparatorPrintoutApply : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    // The global must be saved before it is redirected: beam_ dies with the fixture, and TearDown
    // puts the old pointer back so that none to a destroyed beam remains.
    saved_ = gProjectile;
    gProjectile = &beam_;
    beam_.SetRfFrequency(11.0);
    printout_.beam.Set(36, 50, 33);
    printout_.beam.SetEnergy(140);
    printout_.rfFrequency = 12.345;
    // Half a unit below the title energy of 140, so the tests can tell which of the two was
    // applied.
    printout_.segment0Energy = 139.5;
    printout_.targetLayer[0] = Compound(4, 100, kMgPerCm2Effective);
    printout_.targetLayer[3] = Compound(6, 350, kMgPerCm2Effective);
    printout_.wedgeLayer = Compound(13, 120, kMgPerCm2Effective);
    printout_.dipoleRigidity = {2.9, 2.8, 2.7, 2.6};
    printout_.firstImageSlit = {-12, 14};
  }
  void TearDown() override {
    gProjectile = saved_;
    BlockKindTest::TearDown();
  }
  BLOCK_D* AddDipole(const char* label) { return static_cast<BLOCK_D*>(Add(kDipoleBlock, label)); }
  // The drift starts with fields 1.0 and 0.5, while the arguments only fill the measured values. A
  // test sees from the fields whether the measured values were taken over.
  BLOCK_Drift* AddMultipole(const char* label, double quad, double factor, double sext) {
    BLOCK_Drift* drift = AddDrift(0.5);
    drift->SetLabel(label, true);
    drift->SetDriftType(kMagneticMultipole);
    drift->SetQuadrupole(5.0, 1.0);
    drift->SetSextupole(5.0, 0.5);
    drift->MeasuredQuadField = quad;
    drift->QuadFieldFactor = factor;
    drift->MeasuredSextField = sext;
    return drift;
  }

  Cproj beam_{18, 22, 18, 50, 20, kPnA};
  SeparatorPrintout printout_;

 private:
  Cproj* saved_ = nullptr;
};

TEST_F(SeparatorPrintoutApply, DefaultMaskSetsBeamTargetAndWedgeOnly) {
  BLOCK_D* dipole = AddDipole("D1");
  dipole->SetField(3.5);
  auto* wedge = static_cast<BLOCK_Wedge*>(Add(kWedgeBlock, "I2_wedge"));
  BLOCK_Drift* quad = AddMultipole("QA12", 5.0, 1.0, 0.7);
  BLOCK_Drift* slits = AddDrift(0.1);
  slits->SetLabel("I1_slits", true);
  // A copy, not a reference, since the block's own range could change during the call.
  const SlitRange before = slits->X().slits;

  // An empty result means that no requested value was missing from the printout.
  EXPECT_TRUE(ApplyPrintoutItems(printout_, 507).empty());
  ApplyPrintoutMultipoles(507, {});
  EXPECT_EQ(beam_.GetZ(), 36);
  EXPECT_EQ(beam_.GetQ(), 33);
  // 140 and not 139.5 shows that mask 507 leaves the segment-0 energy out.
  EXPECT_DOUBLE_EQ(beam_.GetEnergy(), 140);
  // The beam record by itself leaves an RF of 20, so the printout's RF has to be applied after it.
  EXPECT_DOUBLE_EQ(beam_.GetRfFrequency(), 12.345);
  EXPECT_EQ(gTargetBlock->Material().GetComponentZ(0), 6);  // position 4 wins
  EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetThickness(kMgPerCm2Effective), 350);
  EXPECT_EQ(wedge->Material().GetComponentZ(0), 13);
  EXPECT_DOUBLE_EQ(dipole->MainField(), 3.5);
  EXPECT_DOUBLE_EQ(quad->QuadrupoleField(), 1.0);
  EXPECT_DOUBLE_EQ(quad->SextupoleField(), 0.5);
  EXPECT_EQ(slits->X().slits.Lower(), before.Lower());
  EXPECT_EQ(slits->X().slits.Upper(), before.Upper());
}

TEST_F(SeparatorPrintoutApply, BeamRecordAloneResetsRfAndIntensity) {
  ApplyPrintoutItems(printout_, 1 << kPrintoutBeamItem);
  EXPECT_DOUBLE_EQ(beam_.GetRfFrequency(), 20);
  EXPECT_EQ(beam_.GetIntensityUnit(), kEnA);
  EXPECT_DOUBLE_EQ(beam_.GetIntensity(kEnA), 1000);
  // Segment-0 energy wins over the title energy.
  ApplyPrintoutItems(printout_, 1 << kPrintoutTitleEnergyItem | 1 << kPrintoutSegment0EnergyItem);
  EXPECT_DOUBLE_EQ(beam_.GetEnergy(), 139.5);
}

TEST_F(SeparatorPrintoutApply, ValuesNotReadAreLeftOutAndNamed) {
  SeparatorPrintout empty;
  // Only the proton number is known here; the record is still applied, and Z becomes 14.
  empty.beam.Set(14, -1, -1);
  empty.beam.SetEnergy(-1);
  empty.firstImageSlit = {-777, -777};
  BLOCK_D* d1 = AddDipole("D1");
  d1->SetField(3.5);
  beam_.SetEnergy(60);
  // The names come in this fixed order. Both -1 and -777 count as not read, and D2 to D4 are named
  // although the line has no such dipoles.
  const std::vector<std::string> expected = {"title energy", "RF", "D1", "D2", "D3", "D4", "first-image slits"};
  // 0x7FFF sets bits 0 to 14; the segment-0 bit is taken out again, so its energy is not named
  // although it was not read either.
  EXPECT_EQ(ApplyPrintoutItems(empty, 0x7FFF & ~(1 << kPrintoutSegment0EnergyItem)), expected);
  EXPECT_DOUBLE_EQ(d1->MainField(), 3.5);
  EXPECT_EQ(beam_.GetZ(), 14);
  EXPECT_DOUBLE_EQ(beam_.GetEnergy(), 60);  // the beam record without an energy keeps the beam's
}

TEST_F(SeparatorPrintoutApply, DipolesByLabel) {
  // This label takes the first rigidity just as "D1" does, so both blocks end at 2.9.
  BLOCK_D* tuning = AddDipole("tuning12");
  BLOCK_D* d1 = AddDipole("D1");
  BLOCK_D* d3 = AddDipole("D3");
  BLOCK_D* disabled = AddDipole("D4");
  // The disabled "D4" stands before the enabled one: a search that stopped at the first matching
  // label would leave d4 at 1.0.
  disabled->SetEnabled(false);
  BLOCK_D* d4 = AddDipole("D4");
  for (BLOCK_D* d : {tuning, d1, d3, disabled, d4}) d->SetField(1.0);
  ApplyPrintoutItems(printout_, 1 << kPrintoutDipolesItem);
  EXPECT_DOUBLE_EQ(tuning->MainField(), 2.9);
  EXPECT_DOUBLE_EQ(d1->MainField(), 2.9);
  EXPECT_DOUBLE_EQ(d3->MainField(), 2.7);
  EXPECT_DOUBLE_EQ(disabled->MainField(), 1.0);
  EXPECT_DOUBLE_EQ(d4->MainField(), 2.6);
}

TEST_F(SeparatorPrintoutApply, SlitEdgesWidenTheBounds) {
  BLOCK_Drift* slits = AddDrift(0.1);
  slits->SetLabel(kPrintoutSite.slitBlockLabels[2], true);
  // A reference, so the checks below see what the call does to the block.
  SlitRange& x = slits->X().slits;
  x.Disable();
  x.SetSymmetric(true, kSwapInverted);
  // Either of the two labels may match; here only the second does. The left edge -60 lies outside
  // the old bound and moves it, while 11 lies inside and leaves the upper bound at 50.
  SetSlitsByLabel(-60, 11, "FP_slits", kPrintoutSite.slitBlockLabels[2]);
  EXPECT_TRUE(x.IsEnabled());
  EXPECT_FALSE(x.IsSymmetric());
  EXPECT_DOUBLE_EQ(x.LowerBound(), -60);
  EXPECT_DOUBLE_EQ(x.UpperBound(), 50);
  EXPECT_DOUBLE_EQ(x.Lower(), -60);
  EXPECT_DOUBLE_EQ(x.Upper(), 11);
  SetSlitsByLabel(20, 70, "FP_slits", "none");  // a label that is absent changes nothing
  EXPECT_DOUBLE_EQ(x.Upper(), 11);
}

TEST_F(SeparatorPrintoutApply, MultipoleFieldsWithFactors) {
  struct Case {
    // The factor from the printout divides the measured field if the first flag is set; the manual
    // factor multiplies it if the second is. A factor far from 1, such as 0.1 or 10, is passed
    // over, and the other one still counts.
    double factor;
    QuadFieldFactors factors;
    double field;
  } cases[] = {
      {0.98, {true, true, 0.9707}, 5.0 / 0.98 * 0.9707},  // 4.9526 kG
      {0.98, {false, true, 0.9707}, 5.0 * 0.9707},
      {0.98, {true, false, 0.9707}, 5.0 / 0.98},
      {0.98, {true, true, 10}, 5.0 / 0.98},
      {0.98, {true, true, 0.1}, 5.0 / 0.98},
      {0.1, {true, true, 0.9707}, 5.0 * 0.9707},
  };
  for (const Case& c : cases) {
    BLOCK_Drift* drift = AddMultipole("QA12", 5.0, c.factor, 0.8);
    // With nothing read, the quadrupole keeps its 1.0 but the sextupole is set to 0 rather than
    // left at 0.5.
    BLOCK_Drift* absent = AddMultipole("QB34", -777, 1.0, -777);
    ApplyPrintoutMultipoles(1 << kPrintoutQuadrupolesItem | 1 << kPrintoutSextupolesItem, c.factors);
    EXPECT_NEAR(drift->QuadrupoleField(), c.field, 1e-12) << c.factor << " " << c.factors.manualFactor;
    EXPECT_DOUBLE_EQ(drift->SextupoleField(), 0.8);
    EXPECT_DOUBLE_EQ(absent->QuadrupoleField(), 1.0);
    EXPECT_DOUBLE_EQ(absent->SextupoleField(), 0);
    // Both blocks go before the next case, which adds new ones under the same labels.
    delete drift;
    delete absent;
  }
  EXPECT_NEAR(5.0 / 0.98 * 0.9707, 4.9526, 5e-5);
}

}  // namespace
}  // namespace zefa
