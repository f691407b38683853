/*
 * Draws one random beam particle, coordinate by coordinate, around given centres. A coordinate is
 * drawn alone or together with the partner its specification links it to, and a record of those
 * already drawn keeps a pair from being drawn twice.
 */
#include "montecarlo/beam_phase_space_draw.h"

#include "beamline/beam.h"
#include "foundation/random.h"

namespace zefa {
namespace {

// One coordinate alone: Gaussian, Gaussian cut at one sigma, uniform, or the projection of
// a uniformly filled ellipse.
double DrawAlone(int kind, double centre, double halfWidth) {
  switch (kind) {
    case BeamCoordinateSpec::kGaussianCut:
      return RandomTruncatedGauss(centre, halfWidth, halfWidth);
    case BeamCoordinateSpec::kRectangleUniform:
      // Maps 0..1 onto -1..1: a random number of 0.75 with centre 10 and half-width 4 gives 12.
      return centre + halfWidth * (2 * Random() - 1);
    case BeamCoordinateSpec::kEllipseProjection: {
      double u = 0, v = 0;
      RandomPointInDisc(1, 1.0, u, v, 0);
      return centre + halfWidth * u;
    }
    // Any kind without its own case becomes a Gaussian with halfWidth as sigma.
    default:
      return RandomNormal(centre, halfWidth);
  }
}

// Two coordinates at once: inside or on an ellipse, inside or on a rectangle.
void DrawPair(int option, double ca, double ha, double cb, double hb, double& a, double& b) {
  double u = 0, v = 0;
  switch (option) {
    case BeamCoordinateSpec::kRectangle2D:
    case BeamCoordinateSpec::kRectangleHollow:
      RandomPointInRectangle(option == BeamCoordinateSpec::kRectangle2D ? 1 : 0, ca - ha, ca + ha, cb - hb,
                             cb + hb, a, b, 0, 0);
      return;
    default:
      RandomPointInDisc(option == BeamCoordinateSpec::kEllipseHollow ? 0 : 1, 1.0, u, v, 0);
      // Scaling the unit disc makes the ellipse: (0.6, 0.8) with half-widths 10 and 5 lands at (6,
      // 4) from the centre.
      a = ca + ha * u;
      b = cb + hb * v;
  }
}

}  // namespace

PhaseSpacePoint DrawBeamPhaseSpace(const BEAM& specs, const PhaseSpacePoint& centres,
                                   const PhaseSpacePoint& halfWidths) {
  PhaseSpacePoint out = centres;
  std::array<bool, kPhaseSpaceSize> drawn{};
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    if (drawn[i]) continue;
    const BeamCoordinateSpec& spec = specs.Spec(i);
    // Links count from 1, so a link of 0 becomes -1, no partner.
    const int partner = spec.LinkedTo() - 1;
    // Marked before the test below, so a coordinate linked to itself counts as already drawn and
    // is drawn alone.
    drawn[i] = true;
    if (spec.IsOneDimensional() || partner < 0 || partner >= kPhaseSpaceSize || drawn[partner]) {
      out[i] = DrawAlone(spec.Kind(), centres[i], halfWidths[i]);
      continue;
    }
    // Without this mark the loop would later redraw the partner and destroy the pair's
    // correlation.
    drawn[partner] = true;
    DrawPair(spec.Option(), centres[i], halfWidths[i], centres[partner], halfWidths[partner], out[i],
             out[partner]);
  }
  return out;
}

}  // namespace zefa
