/*
 * Checks the beam's six coordinates with their packed distribution specs, and the vector
 * arithmetic used beside them. CheckLinks repairs the specs in place and returns how many
 * corrections it made, so a second call on a repaired beam must return 0. The vector tests cover
 * lengths, angles in mrad and the handling of zero components.
 */
#include "beamline/beam.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/vector3.h"

namespace zefa {
namespace {

using Spec = BeamCoordinateSpec;

TEST(BeamCoordinateSpecTest, FieldsArePackedIntoOneWord) {
  Spec spec;
  EXPECT_EQ(spec.Value(), 1u);
  spec.SetShape(2);
  spec.SetKind(3);
  spec.SetOption(1);
  spec.SetLinkedTo(5);
  spec.SetLinked(true);
  // Shape starts at bit 0, kind at 4, option at 8, the partner at 12, and the linked flag is bit
  // 15. Unmasked, the 9 set below would spill its top bit into that flag; 9 & 7 leaves 1.
  EXPECT_EQ(spec.Value(), 2u | 3u << 4 | 1u << 8 | 5u << 12 | 1u << 15);
  spec.SetLinkedTo(9);  // masked to three bits
  EXPECT_EQ(spec.LinkedTo(), 1);
  EXPECT_TRUE(spec.IsTwoD());
  spec.SetOneD();
  EXPECT_TRUE(spec.IsOneDimensional());
  EXPECT_EQ(spec.Kind(), 3);
}

TEST(BeamTest, FreshBeamNeedsNoCorrection) {
  BEAM beam;
  EXPECT_EQ(beam.CheckLinks(), 0);
}

TEST(BeamTest, ConfirmedPairTakesTheFirstShape) {
  BEAM beam;
  beam.Spec(kX).SetShape(2);
  // Partners are numbered from 1, so 2 on x names a and 1 on a names x.
  beam.Spec(kX).SetLinkedTo(2);
  beam.Spec(kX).SetOption(Spec::kRectangle2D);
  beam.Spec(kA).SetShape(2);
  beam.Spec(kA).SetLinkedTo(1);
  beam.Spec(kA).SetOption(Spec::kEllipseUniform);
  // a takes x's 2D shape, then both get the rectangle's 1D shape.
  EXPECT_EQ(beam.CheckLinks(), 3);
  for (int c : {kX, kA}) {
    EXPECT_TRUE(beam.Spec(c).IsLinked());
    EXPECT_EQ(beam.Spec(c).Option(), Spec::kRectangle2D);
    EXPECT_EQ(beam.Spec(c).Kind(), Spec::kRectangleUniform);
  }
  EXPECT_EQ(beam.CheckLinks(), 0);
}

TEST(BeamTest, EllipsePairGetsTheProjectedEllipse) {
  BEAM beam;
  beam.Spec(kY).SetShape(2);
  beam.Spec(kY).SetLinkedTo(4);
  beam.Spec(kB).SetShape(2);
  beam.Spec(kB).SetLinkedTo(3);
  // Both options already agree here, so only the two 1D kinds are corrected.
  EXPECT_EQ(beam.CheckLinks(), 2);
  EXPECT_EQ(beam.Spec(kY).Kind(), Spec::kEllipseProjection);
  EXPECT_EQ(beam.Spec(kB).Kind(), Spec::kEllipseProjection);
}

TEST(BeamTest, BrokenPairsAreReset) {
  struct Case {
    int partnerOfX;
    bool partnerPointsBack;
  };
  // The partners are a coordinate that does not point back, x itself, and a number beyond the six
  // coordinates. Each must return x to the default word 1.
  for (const Case c : {Case{2, false}, Case{1, false}, Case{7, false}}) {
    BEAM beam;
    beam.Spec(kX).SetShape(2);
    beam.Spec(kX).SetLinkedTo(c.partnerOfX);
    EXPECT_GE(beam.CheckLinks(), 1);
    EXPECT_EQ(beam.Spec(kX).Value(), 1u) << c.partnerOfX;
  }
  BEAM invalid;
  invalid.Spec(kL).SetShape(5);
  EXPECT_EQ(invalid.CheckLinks(), 1);
  EXPECT_EQ(invalid.Spec(kL).Value(), 1u);
}

TEST(BeamTest, RadiiAndAssign) {
  BEAM beam({3, 1, 4, 1, 0, 0});
  EXPECT_DOUBLE_EQ(beam.Radius(), 5.0);
  EXPECT_DOUBLE_EQ(beam.AngularRadius(), std::sqrt(2.0));
  beam.Spec(kDelta).SetKind(2);
  BEAM copy;
  copy.Assign(beam);
  EXPECT_EQ(copy[kY], 4.0);
  EXPECT_EQ(copy.Spec(kDelta).Kind(), 2);
}

TEST(Vector3Test, LengthsAndAngles) {
  Vector3 v(3, -4, 12);
  EXPECT_DOUBLE_EQ(v.Length(), 13.0);
  EXPECT_DOUBLE_EQ(v.TransverseLength(), 5.0);
  Vector3 w(-3, 4, 1);
  EXPECT_DOUBLE_EQ(w.SignedTransverseLength(), -5.0);
  EXPECT_NEAR(Vector3(1, 0, 0).AngleX(), 1570.796, 1e-3);  // z floored at 1e-10
  EXPECT_NEAR(Vector3(0.001, 0, 1).AngleX(), 1.0, 1e-6);   // 1 mrad
  EXPECT_NEAR(w.AngleTransverseSigned(), -1000 * std::atan(5.0), 1e-9);
  Vector3 zero;
  // A zero vector has no direction to scale along, so it stays zero. SetLength returns the
  // previous length, which is why v gives 13 while its z doubles from 12 to 24.
  EXPECT_EQ(zero.SetLength(2), 0.0);
  EXPECT_EQ(zero.Length(), 0.0);
  EXPECT_DOUBLE_EQ(v.SetLength(26), 13.0);
  EXPECT_DOUBLE_EQ(v.GetZ(), 24.0);
}

TEST(Vector3Test, CrossProductAndDirection) {
  const Vector3 product = Vector3::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0));
  const Vector3 scaled = Vector3::Scaled(product, 3);  // the first result stays valid
  EXPECT_EQ(product.GetZ(), 1.0);
  EXPECT_EQ(scaled.GetZ(), 3.0);
  Vector3 d;
  d.SetDirection(M_PI / 2, M_PI / 2);
  EXPECT_NEAR(d.GetY(), 1.0, 1e-15);
  // M_PI / 2 is rounded, so its cosine is about 6e-17 and the check needs a tolerance.
  EXPECT_NEAR(d.GetZ(), 0.0, 1e-15);
}

}  // namespace
}  // namespace zefa
