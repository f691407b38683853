#pragma once
// BEAM: the six-coordinate beam of the optics (one width per coordinate x, a, y,
// b, l, delta) with one BeamCoordinateSpec per coordinate saying how it is
// distributed and whether it forms a correlated pair with another coordinate,
// and the widths the transport takes from it.

#include <array>
#include <cstdint>

#include "beamline/matrix.h"

namespace zefa {

// One packed 32-bit word: bits 0-3 mode (1 one-dimensional, 2 two-dimensional),
// 4-7 the 1D shape, 8-11 the 2D shape, 12-14 the 1-based partner index, bit 15
// set when the pair was confirmed by BEAM::CheckLinks.
class BeamCoordinateSpec {
 public:
  // 1D shapes: "Gaussian", "Gauss.(cut @ 1sigma)", "Rectangle uniform", "Ellipse uniform (proj.)".
  enum Shape1D : int { kGaussian = 0, kGaussianCut = 1, kRectangleUniform = 2, kEllipseProjection = 3 };
  // 2D shapes: "Ellipse uniform", "Rectangle uniform", "Ellipse hollow", "Rectangle hollow".
  enum Shape2D : int { kEllipseUniform = 0, kRectangle2D = 1, kEllipseHollow = 2, kRectangleHollow = 3 };

  void Reset() { word_ = 1; }
  uint32_t Value() const { return word_; }
  void Assign(uint32_t word) { word_ = word; }

  int Shape() const { return Field(0, 0xF); }
  void SetShape(int mode) { SetField(0, 0xF, mode); }
  int Kind() const { return Field(4, 0xF); }
  void SetKind(int shape) { SetField(4, 0xF, shape); }
  int Option() const { return Field(8, 0xF); }
  void SetOption(int shape) { SetField(8, 0xF, shape); }
  int LinkedTo() const { return Field(12, 0x7); }
  void SetLinkedTo(int partner) { SetField(12, 0x7, partner); }
  bool IsLinked() const { return Field(15, 0x1) != 0; }
  void SetLinked(bool linked) { SetField(15, 0x1, linked ? 1 : 0); }

  bool IsOneDimensional() const { return Shape() == 1; }
  bool IsTwoD() const { return Shape() == 2; }
  void SetOneD() { SetShape(1); }

 private:
  int Field(int shift, uint32_t mask) const { return static_cast<int>((word_ >> shift) & mask); }
  void SetField(int shift, uint32_t mask, int value) {
    word_ = (word_ & ~(mask << shift)) | ((static_cast<uint32_t>(value) & mask) << shift);
  }

  uint32_t word_ = 1;
};

// The smallest spot size, angle spread and momentum spread the transport takes.
inline constexpr double kSmallestTransportWidth = 1e-6;

class BEAM : public VECTOR {
 public:
  BEAM() : VECTOR(kPhaseSpaceSize) {}
  explicit BEAM(const std::array<double, kPhaseSpaceSize>& values);

  void Assign(const BEAM& other);
  void ResetSpecs();
  BeamCoordinateSpec& Spec(int coordinate) { return specs_[coordinate]; }
  const BeamCoordinateSpec& Spec(int coordinate) const { return specs_[coordinate]; }
  // Repairs the pairing of the specifications; returns the number of corrections.
  int CheckLinks();
  double Radius() const;         // sqrt(x^2 + y^2)
  double AngularRadius() const;  // sqrt(a^2 + b^2)
  // The width of a coordinate as the transport takes it: the spot sizes, angle spreads and
  // momentum spread at least kSmallestTransportWidth, so that no distribution built from
  // them has zero width; the length as it stands. The beam keeps its own values.
  double TransportWidth(int coordinate) const;

 private:
  std::array<BeamCoordinateSpec, kPhaseSpaceSize> specs_;
};

// The beam card: the beam entering the line.
extern thread_local BEAM gBeam;  // per thread: a worker of a parallel run starts from a copy
// The beam the optics calculations start from.
inline BEAM gOpticsBeam;

}  // namespace zefa
