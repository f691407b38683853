// High-order terms, derived second-order maps, the line's angular acceptance,
// the states of the result columns and the effective-length check.
#include <gtest/gtest.h>

#include <cmath>

#include "beamline/line_calculations.h"
#include "beamline/optics_recalculation.h"
#include "beamline/tests/block_kind_fixture.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::FixedMomentumDipole;
using testing::LineTest;
using OpticsChecksTest = BlockKindTest;

// Parse reads the order, the output coordinate, six exponents and the coefficient, with any number
// of blanks between them, and the term is then in mm. In the example a appears once and coordinate
// 2 twice.
TEST(HighOrderElementTest, ParseCompareAndConvert) {
  HighOrderElement term;
  term.Parse(" 3 0  0 1 2 0 0 0  2.5");
  EXPECT_EQ(term.order, 3);
  EXPECT_EQ(term.output, 0);
  EXPECT_EQ(term.factors, (std::array<int, 6>{0, 1, 2, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(term.coefficient, 2.5);
  EXPECT_EQ(term.unit, kUnitMm);

  HighOrderElement other;
  other.Set(3, 0, kUnitCm, {0, 1, 2, 0, 0, 0}, -1);
  EXPECT_TRUE(term.SameTerm(other));  // unit and coefficient are not compared
  other.factors[2] = 3;
  EXPECT_FALSE(term.SameTerm(other));

  // Output x (position): 0.1; two position factors: 100.
  term.SetLengthUnit(kUnitCm);
  // 2.5 x 0.1 x 10 x 10 = 25; the single factor a is an angle and adds nothing. The unit kept in
  // the term stops a second conversion to cm from scaling it again.
  EXPECT_DOUBLE_EQ(term.coefficient, 25);
  term.SetLengthUnit(kUnitCm);  // already in cm
  EXPECT_DOUBLE_EQ(term.coefficient, 25);
  term.SetLengthUnit(kUnitMm);
  EXPECT_DOUBLE_EQ(term.coefficient, 2.5);
  // Output a (angle): only the factors count.
  term.Set(3, 1, kUnitMm, {1, 1, 0, 0, 0, 0}, 1);
  // One position factor gives 1 x 10 = 10. The exponents decide this, not the stated order of 3.
  term.SetLengthUnit(kUnitCm);
  EXPECT_DOUBLE_EQ(term.coefficient, 10);

  HighOrderElement cut;
  // The text ends before the exponents are complete, which is reported by an order of -1.
  cut.Parse("4 1 0 0");
  EXPECT_EQ(cut.order, -1);
}

// The order-4 term alone has no effect: with only the second-order flag set the result stays 2.
// Once the third-order flag is on, the highest term present counts and the result goes to 4, which
// is then also the maximum over the line.
TEST_F(OpticsChecksTest, CalculationOrderNeedsTheHigherOrderFlag) {
  auto* drift = AddDrift(1);
  EXPECT_EQ(drift->CalculationOrder(), 1);
  EXPECT_EQ(drift->ChargeIndex(), -1);
  drift->SetSecondOrder(true);
  HighOrderElement term;
  term.Set(4, 0, kUnitMm, {0, 0, 0, 1, 0, 0}, 1);
  drift->HighOrderTerms().Add(term);
  EXPECT_EQ(drift->CalculationOrder(), 2);
  drift->SetThirdOrder(true);
  EXPECT_EQ(drift->CalculationOrder(), 4);
  EXPECT_EQ(MaxOpticsOrder(), 4);
}

// Exact while the upstream map is of first order: the fit uses products of the
// upstream rays, whose own second-order parts would bring higher orders in.
TEST_F(OpticsChecksTest, DerivedOwnSecondOrderRecoversTheComposedMap) {
  BLOCK_Drift* first = AddDrift(1);
  BLOCK_Drift* second = AddDrift(2);
  RecalculateOptics();
  second->OwnSecondOrder()[kX](kA, kX) = 0.5;
  second->OwnSecondOrder()[kY](kB, kY) = -0.25;
  second->OwnSecondOrder()[kA](kDelta, kDelta) = 0.003;
  // Builds the cumulative map from the own terms set by hand above. This map is the source from
  // which the derivation has to recover them.
  second->UpdateCumulativeMatrix();
  const SecondOrderMap expected = second->OwnSecondOrder();
  // Cleared so that leftover values cannot pass for derived ones.
  for (auto& m : second->OwnSecondOrder()) m.Zero();
  second->DeriveOwnSecondOrder();
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int k = 0; k < kPhaseSpaceSize; ++k)
      for (int l = 0; l <= k; ++l)
        EXPECT_NEAR(second->OwnSecondOrder()[i](k, l), expected[i](k, l), 1e-7) << i << k << l;

  // Without an optical block upstream the own maps are the cumulative ones.
  first->CumulativeSecondOrder()[kX](kX, kX) = 0.01;
  first->DeriveOwnSecondOrder();
  EXPECT_DOUBLE_EQ(first->OwnSecondOrder()[kX](kX, kX), 0.01);
}

// An acceptance holds at the entrance of its block, so it is divided by the angular magnification
// from the line start to there. The smallest quotient in each plane becomes the limit, returned
// with its magnification.
TEST_F(OpticsChecksTest, AngularAcceptanceIsReferredToTheLineStart) {
  std::array<double, 2> limits{}, magnifications{};
  auto* first = new FixedMomentumDipole(1000);
  AddDrift(1);
  auto* second = new FixedMomentumDipole(1000);
  // With no acceptance in use the function returns false and leaves the limits at their start
  // value of the minimum search.
  EXPECT_FALSE(AngularAcceptance(limits, magnifications));
  EXPECT_DOUBLE_EQ(limits[0], kSearchMinStart);

  first->OwnMatrix()(kA, kA) = 4;
  first->OwnMatrix()(kB, kB) = 0.5;
  first->X().acceptanceInUse = true;
  first->X().angularAcceptance = 10;
  second->X().acceptanceInUse = true;
  second->X().angularAcceptance = 20;  // 20 / 4 = 5 at the start
  second->Y().acceptanceInUse = true;
  second->Y().angularAcceptance = 3;  // 3 / 0.5 = 6
  // The matrices were edited by hand, so the cumulative ones must be renewed before the acceptance
  // is asked for. In x the first dipole allows 10 and the second 20 / 4 = 5, so the second wins.
  RecalculateOptics();
  EXPECT_TRUE(AngularAcceptance(limits, magnifications));
  EXPECT_DOUBLE_EQ(limits[0], 5);
  EXPECT_DOUBLE_EQ(magnifications[0], 4);
  EXPECT_DOUBLE_EQ(limits[1], 6);
  EXPECT_DOUBLE_EQ(magnifications[1], 0.5);

  // Behind an enabled Faraday cup nothing limits.
  CreateBlock(kFaradayCupBlock, nullptr, second->Prev());
  EXPECT_TRUE(AngularAcceptance(limits, magnifications));
  EXPECT_DOUBLE_EQ(limits[0], 10);
  EXPECT_DOUBLE_EQ(limits[1], kSearchMinStart);
}

// Runs on a line with a stripper of 10 mg/cm2 and charge states switched on. A column's state
// depends on the blocks and the global options together. Rebuild follows a change in the list of
// blocks; UpdateStates is enough after a changed setting.
class ColumnStatesTest : public LineTest {
 protected:
  // The base class creates the stripper, so it has to run before the thickness is set.
  void SetUp() override {
    LineTest::SetUp();
    saved_ = *gOptions;
    gOptions->ChargeStateMode = 1;
    gStripperBlock->SetThickness(10, kMgPerCm2);
  }
  // The options go back first, because the base class then rebuilds the columns and should do so
  // with the restored options.
  void TearDown() override {
    *gOptions = saved_;
    LineTest::TearDown();
  }
  static BLOCK_Compound* AddLayer(double mgPerCm2) {
    auto* layer = static_cast<BLOCK_Compound*>(Add(kMaterialBlock));
    layer->SetThickness(mgPerCm2, kMgPerCm2);
    return layer;
  }
  // The offset counts from the block's own first column, so the checks do not depend on how many
  // blocks stand before it.
  static int State(const BLOCK* b, int offset) { return gCalcBlock->Column(b->FirstResultColumn() + offset).state; }

  ProgramOptions saved_;
};

// The ratio column, offset 6, applies to the block whose charge states arrive at the next momentum
// selection. Here that is the layer ahead of the dipole; the stripper's are replaced in the layer,
// and the last layer has no selection after it.
TEST_F(ColumnStatesTest, ChargeRatioAppliesWhereChargeStatesReachASelection) {
  BLOCK_Compound* layer = AddLayer(5);
  new FixedMomentumDipole(1000);
  BLOCK_Compound* behind = AddLayer(5);  // nothing selects behind it
  gCalcBlock->Rebuild();
  EXPECT_EQ(gCalcBlock->Column(1).state, kApplyingColumn);
  EXPECT_EQ(gCalcBlock->Column(5).state, kApplyingColumn);  // stripper cross section
  // The stripper's charge states meet the layer (thick, used for Q-states) first.
  EXPECT_EQ(State(gStripperBlock, 6), kNotApplyingColumn);
  EXPECT_EQ(State(layer, 6), kApplyingColumn);
  EXPECT_EQ(State(layer, 5), kApplyingColumn);
  EXPECT_EQ(State(behind, 6), kNotApplyingColumn);

  // A layer no longer used for charge states lets those of the stripper through to the dipole, so
  // the ratio moves back to the stripper.
  layer->SetUseForQStates(0);
  gCalcBlock->UpdateStates();
  EXPECT_EQ(State(gStripperBlock, 6), kApplyingColumn);
  EXPECT_EQ(State(layer, 6), kNotApplyingColumn);
}

TEST_F(ColumnStatesTest, WithoutASelectionTheReferenceBlockCarriesTheRatio) {
  AddLayer(5);
  gCalcBlock->Rebuild();
  EXPECT_EQ(State(gStripperBlock, 6), kApplyingColumn);
  // A stripper of zero thickness counts as absent: the target takes over the ratio, and the
  // stripper's cross-section column no longer applies.
  gStripperBlock->SetThickness(0, kMgPerCm2);
  gCalcBlock->UpdateStates();
  EXPECT_EQ(State(gTargetBlock, 6), kApplyingColumn);
  EXPECT_EQ(gCalcBlock->Column(5).state, kNotApplyingColumn);
}

TEST_F(ColumnStatesTest, InactiveLayersCupsAndFrameRotation) {
  BLOCK_Compound* empty = AddLayer(0);
  auto* rotation = static_cast<BLOCK_Rotate*>(Add(kRotateBlock));
  rotation->SetAngle(30);
  BLOCK* drift = AddDrift(1);
  drift->X().slits.Enable();
  drift->X().acceptanceInUse = false;
  BLOCK* cup = Add(kFaradayCupBlock);
  gCalcBlock->Rebuild();
  // Zero thickness switches off the layer's columns, its leading one included, unlike the drift
  // and the cup below, whose leading column marks an acting block.
  for (int k = 0; k < empty->ResultColumns(); ++k) EXPECT_EQ(State(empty, k), kNotApplyingColumn);
  EXPECT_EQ(State(drift, 0), kActingBlockColumn);
  EXPECT_EQ(State(drift, 1), kApplyingColumn);   // slits in use
  EXPECT_EQ(State(drift, 3), kNotApplyingColumn);  // angular acceptance not in use
  EXPECT_EQ(State(cup, 0), kActingBlockColumn);
  // The rotation counts for blocks behind it: the drift sees 30 degrees, the stripper ahead of it
  // 0.
  EXPECT_DOUBLE_EQ(drift->FrameRotation(), 30);
  EXPECT_DOUBLE_EQ(gStripperBlock->FrameRotation(), 0);
  gOptions->ChargeStateMode = 0;
  gCalcBlock->UpdateStates();
  EXPECT_EQ(gCalcBlock->Column(1).state, kNotApplyingColumn);
}

// An effective length that differs from the real one needs a standard drift on both sides. Reasons
// 2 and 3 mean the drift before is missing or of another type, 4 and 5 the same for the one after,
// and 1 stands for a negative length. At 1.0 m, equal to the real length, the neighbours do not
// matter.
TEST_F(OpticsChecksTest, EffectiveLengthProblems) {
  constexpr int kNone = -1;  // no drift on that side
  struct Case {
    int before;  // drift type of the neighbours
    int after;
    double effectiveLength;  // m; the multipole is 1 m long
    int reason;
  };
  const Case cases[] = {
      {kStandardDrift, kStandardDrift, 1.0, 0},
      {kStandardDrift, kStandardDrift, 1.2, 0},
      {kNone, kStandardDrift, 1.2, 2},
      {kBeamlineDrift, kStandardDrift, 1.2, 3},
      {kStandardDrift, kNone, 1.2, 4},
      {kStandardDrift, kBeamlineDrift, 1.2, 5},
      {kNone, kNone, 1.0, 0},
      {kStandardDrift, kStandardDrift, -0.5, 1},
  };
  for (const Case& c : cases) {
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    // Without this drift the multipole directly follows the stripper, which does not count as a
    // drift.
    if (c.before != kNone) AddDrift(1)->SetDriftType(c.before);
    BLOCK_Drift* multipole = AddDrift(1);
    multipole->SetDriftType(kMagneticMultipole);
    multipole->SetEffectiveLengthMode(kManualLength);
    multipole->SetEffectiveLength(c.effectiveLength);
    if (c.after != kNone) AddDrift(1)->SetDriftType(c.after);
    // The block is the return value and the reason goes into a global, so the call has to come
    // before the reason is read. Without a problem the two are null and 0.
    BLOCK* found = FindEffectiveLengthProblem();
    EXPECT_EQ(gEffectiveLengthProblem, c.reason) << c.before << " " << c.after << " " << c.effectiveLength;
    EXPECT_EQ(found, c.reason ? multipole : nullptr);
  }
  EXPECT_STREQ(EffectiveLengthProblemText(3), "The Preceding drift block is not \"standard\" drift type!");
  // A number outside the known reasons gets the same text as no problem.
  EXPECT_STREQ(EffectiveLengthProblemText(9), "good");
}

}  // namespace
}  // namespace zefa
