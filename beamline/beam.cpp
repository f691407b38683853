/*
 * Copies beams together with their coordinate specifications, gives the widths and radii the
 * transport uses, and repairs the pairing of coordinates. Assign carries the values and the
 * specifications together, since a pair means nothing without both.
 */
#include "beamline/beam.h"

#include <algorithm>
#include <cmath>

namespace zefa {

thread_local BEAM gBeam;

BEAM::BEAM(const std::array<double, kPhaseSpaceSize>& values) : VECTOR(kPhaseSpaceSize) {
  for (int i = 0; i < kPhaseSpaceSize; ++i) (*this)[i] = values[i];
}

void BEAM::Assign(const BEAM& other) {
  CopyFrom(other);
  specs_ = other.specs_;
}

double BEAM::TransportWidth(int coordinate) const {
  const double width = (*this)[coordinate];
  return coordinate == kL ? width : std::max(width, kSmallestTransportWidth);
}

void BEAM::ResetSpecs() {
  for (auto& spec : specs_) spec.Reset();
}

// The first pass drops all confirmations and resets unknown modes, so that the second confirms
// pairs from the links alone.
int BEAM::CheckLinks() {
  int corrections = 0;
  for (auto& spec : specs_) {
    spec.SetLinked(false);
    if (!spec.IsOneDimensional() && !spec.IsTwoD()) {
      spec.Reset();
      ++corrections;
    }
  }
  for (int i = 1; i <= kPhaseSpaceSize; ++i) {
    BeamCoordinateSpec& spec = specs_[i - 1];
    if (spec.IsOneDimensional()) {
      if (spec.LinkedTo() != 0) {
        spec.SetLinkedTo(0);
        ++corrections;
      }
      if (spec.IsLinked()) {
        spec.SetLinked(false);
        ++corrections;
      }
      continue;
    }
    bool stands = spec.IsLinked();
    if (!stands) {
      const int j = spec.LinkedTo();
      // Pairs are confirmed from their lower member: with 1 linked to 2 and 2 to 1, coordinate 1
      // marks both, and coordinate 2 then stands already. The lower member's 2D shape wins.
      if (j > i && j <= kPhaseSpaceSize) {
        BeamCoordinateSpec& partner = specs_[j - 1];
        if (!partner.IsLinked() && partner.LinkedTo() == i) {
          stands = true;
          spec.SetLinked(true);
          partner.SetLinked(true);
          if (partner.Option() != spec.Option()) {
            partner.SetOption(spec.Option());
            ++corrections;
          }
        }
      }
    }
    if (!stands) {
      spec.Reset();
      ++corrections;
      continue;
    }
    // The 1D shape follows the 2D one: a uniform ellipse (0) gives its projection (3), any other
    // shape the uniform rectangle (2).
    const int wanted = spec.Option() == BeamCoordinateSpec::kEllipseUniform
                           ? BeamCoordinateSpec::kEllipseProjection
                           : BeamCoordinateSpec::kRectangleUniform;
    if (spec.Kind() != wanted) {
      spec.SetKind(wanted);
      ++corrections;
    }
  }
  return corrections;
}

double BEAM::Radius() const { return std::hypot((*this)[kX], (*this)[kY]); }

double BEAM::AngularRadius() const { return std::hypot((*this)[kA], (*this)[kB]); }

}  // namespace zefa
