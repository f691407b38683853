#pragma once
// The ranges a typed quantity may take, defined once for every dialog that
// asks for it. An end is either included ("from 0", "at most 180") or excluded
// ("above 0", "below 1"); an infinite end is open. A range of whole numbers
// (counts) takes no fraction.

#include <limits>
#include <string>
#include <string_view>

namespace zefa::ui {

struct QuantityRange {
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  bool loIncluded = true;
  bool hiIncluded = true;
  std::string_view unit;
  bool whole = false;

  bool Contains(double value) const;
  // "above 0 and at most 50000 MeV/u", "from 0 to 180 deg"; empty for
  // any number.
  std::string Describe() const;
};

inline constexpr double kInfinite = std::numeric_limits<double>::infinity();

// Energy per nucleon: above 0, up to the highest energy the energy loss is known for.
QuantityRange EnergyPerNucleonRange();
// A thickness or length of matter that must be there.
inline constexpr QuantityRange kThicknessRange{0, kInfinite, false, true, ""};
// A quantity that is never negative (intensities, rest energies, frequencies).
inline constexpr QuantityRange kNonNegativeRange{0, kInfinite, true, true, ""};
// A quantity above 0 (rigidities, momenta, radii).
inline constexpr QuantityRange kPositiveRange{0, kInfinite, false, true, ""};
// A scattering angle.
inline constexpr QuantityRange kAngleRange{0, 180, true, true, "deg"};
// The same angle in mrad (an acceptance, a half angle).
inline constexpr QuantityRange kAngleMradRange{0, 3141.59, true, true, "mrad"};
// The bending angle of a dipole, signed by the side it bends to.
inline constexpr QuantityRange kBendingAngleRange{-180, 180, true, true, "deg"};
// The angle between the faces of a wedge, signed by the side it thickens to.
inline constexpr QuantityRange kWedgeAngleRange{-1570.8, 1570.8, false, false, "mrad"};
// The angle of a direction against the beam axis, in mrad.
inline constexpr QuantityRange kDirectionMradRange{-1570.8, 1570.8, false, false, "mrad"};
// The tilt of a layer against the beam.
inline constexpr QuantityRange kTiltAngleRange{0, 90, true, false, "deg"};
// A radius of curvature.
inline constexpr QuantityRange kRadiusRange{0.001, kInfinite, true, true, "m"};
// The radius parameter r0 of a nucleus of radius r0 A^(1/3).
inline constexpr QuantityRange kRadiusParameterRange{0, 3, false, true, "fm"};
// A number of points or steps.
inline constexpr QuantityRange kCountRange{1, 100000, true, true, "", true};
// A number of points of a scan: its dialog takes fewer than one as one.
inline constexpr QuantityRange kScanPointsRange{-kInfinite, 100000, true, true, "", true};
// A count that may be none (neighbours around a nucleus, a charge change).
inline constexpr QuantityRange kNonNegativeCountRange{0, 100000, true, true, "", true};
// Any number (offsets, signed shifts).
inline constexpr QuantityRange kAnyNumber{};
// Any whole number (a nucleus's A, Z or charge state, whose bounds its dialog checks).
inline constexpr QuantityRange kAnyWholeNumber{-kInfinite, kInfinite, true, true, "", true};

// The same range in another unit.
constexpr QuantityRange InUnit(QuantityRange range, std::string_view unit) {
  range.unit = unit;
  return range;
}

}  // namespace zefa::ui
