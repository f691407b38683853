#pragma once
// The ranges a quantity may take, defined once for every dialog that asks
// for it and every reader of a file that holds it. An end is either included ("from 0", "at most 180") or excluded
// ("above 0", "below 1"); an infinite end is open. A range of whole numbers
// (counts) takes no fraction.

#include <limits>
#include <numbers>
#include <string>
#include <string_view>

namespace zefa {

inline constexpr double kInfinite = std::numeric_limits<double>::infinity();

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


// The highest energy per nucleon the energy loss is known for (MeV/u), where the range tables end.
inline constexpr double kHighestEnergyPerNucleon = 50000;

// Energy per nucleon: above 0, up to the highest energy the energy loss is known for.
inline constexpr QuantityRange EnergyPerNucleonRange() {
  return QuantityRange{0, kHighestEnergyPerNucleon, false, true, "MeV/u"};
}
// A thickness or length of matter that must be there.
inline constexpr QuantityRange kThicknessRange{0, kInfinite, false, true, ""};
// A quantity that is never negative (intensities, rest energies, frequencies).
inline constexpr QuantityRange kNonNegativeRange{0, kInfinite, true, true, ""};
// A quantity above 0 (rigidities, momenta, radii).
inline constexpr QuantityRange kPositiveRange{0, kInfinite, false, true, ""};
// A scattering angle.
inline constexpr QuantityRange kAngleRange{0, 180, true, true, "deg"};
// The same angle in mrad (an acceptance, a half angle).
inline constexpr QuantityRange kAngleMradRange{0, 1000 * std::numbers::pi, true, true, "mrad"};
// The bending angle of a dipole, signed by the side it bends to.
inline constexpr QuantityRange kBendingAngleRange{-180, 180, true, true, "deg"};
// The inclination of a compensating dipole's platform and the ends of its search: the bend follows
// from its tangent, so it stays inside a quarter turn.
inline constexpr QuantityRange kInclinationRange{-90, 90, false, false, "deg"};
// The distance between the plates of an electrostatic dipole.
inline constexpr QuantityRange kPlateGapRange{0.0001, kInfinite, true, true, "m"};
// The angle between the faces of a wedge, signed by the side it thickens to.
inline constexpr QuantityRange kWedgeAngleRange{-500 * std::numbers::pi, 500 * std::numbers::pi, false, false, "mrad"};
// The angle of a direction against the beam axis, in mrad.
inline constexpr QuantityRange kDirectionMradRange{-500 * std::numbers::pi, 500 * std::numbers::pi, false, false, "mrad"};
// The tilt of a layer against the beam.
inline constexpr QuantityRange kTiltAngleRange{0, 90, true, false, "deg"};
// The length of a block along the beam: far beyond any beam line, so that the matrix elements it
// gives in mm stay inside theirs.
inline constexpr QuantityRange kBlockLengthRange{0, 1e6, true, true, "m"};
// A distance within a block (before or after its electrodes, the gap between them): three of them
// make a block's length.
inline constexpr QuantityRange kBlockPartLengthRange{0, 1e5, true, true, "m"};
// The gap between the electrodes of an RF block, in the block's unit: a smaller one has no field.
inline constexpr double kSmallestElectrodeGap = 1e-10;
inline constexpr QuantityRange kElectrodeGapRange{kSmallestElectrodeGap, kInfinite, true, true, ""};
inline constexpr QuantityRange kBuncherGapRange{kSmallestElectrodeGap, kBlockPartLengthRange.hi, true, true, "m"};
// A density of matter (g/cm3).
inline constexpr QuantityRange kDensityRange{0, kInfinite, false, true, "g/cm3"};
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

// A choice of `count` numbered from 0 (a mode, a flag when `count` is 2).
constexpr QuantityRange ChoiceRange(int count) { return {0, count - 1.0, true, true, "", true}; }
// A share in per cent.
inline constexpr QuantityRange kPercentRange{0, 100, true, true, "%"};
// A fraction (an emissivity).
inline constexpr QuantityRange kFractionRange{0, 1, true, true, ""};
// The scale of the stripper foil's sublimation rate.
inline constexpr QuantityRange kSublimationScaleRange{0.1, 10, true, true, ""};
// A length or radius of the catcher set-up.
inline constexpr QuantityRange kCatcherLengthRange{0, kInfinite, true, true, "mm"};
// The integration step of the two-solenoid transport and the distance it runs.
inline constexpr QuantityRange kSolenoidStepRange{1e-5, 1, true, true, "m"};
inline constexpr QuantityRange kSolenoidDistanceRange{0, 100, false, true, "m"};
// The intervals of a transport curve the two-solenoid run may fill: distance / (20 step).
inline constexpr int kSolenoidIntervalLimit = 100000;
// A measured multipole field at the pole tip and the calibration factor that divides it.
inline constexpr QuantityRange kMultipoleFieldRange{-100, 100, true, true, "kG"};
inline constexpr QuantityRange kFieldFactorRange{0, 10, false, true, ""};
// A number of the error-of-mean data (value, weight or error): its fourth powers and their sums stay finite.
inline constexpr QuantityRange kMeanDataRange{-1e50, 1e50, true, true, ""};

// The charge Z of a component of a material and its number of atoms.
inline constexpr QuantityRange kComponentZRange{1, 103, true, true, "", true};
inline constexpr QuantityRange kAtomCountRange{0, 1000000, true, true, "", true};
// Half the beam's extent in one coordinate (mm, mrad or %).
inline constexpr QuantityRange kBeamHalfWidthRange{0, 10000, true, true, ""};
// The beam's offset from the spectrometer axis (mm or mrad).
inline constexpr QuantityRange kBeamOffsetRange{-10000, 10000, true, true, ""};
// A width of a fragment momentum distribution and its coefficients.
inline constexpr QuantityRange kMomentumWidthRange{0, 10000, true, true, ""};
// The asymmetry of a fragment momentum distribution.
inline constexpr QuantityRange kAsymmetryRange{-100, 100, true, true, "%"};

// Numbers of a document that no field bounds (matrix elements, model
// coefficients, values computed and kept in the file): wide enough for every
// document the program writes.
inline constexpr QuantityRange kDocumentNumberRange{-1e20, 1e20, true, true, ""};
// A value the program computed and keeps in a document (a rate, a transmission): any finite
// number, since inputs inside their ranges can give a rate far above the document's bound.
inline constexpr QuantityRange kComputedValueRange{-std::numeric_limits<double>::max(),
                                                   std::numeric_limits<double>::max(), true, true, ""};
// A whole number of a document: what an int holds.
inline constexpr QuantityRange kDocumentWholeNumberRange{-2147483648.0, 2147483647.0, true, true, "", true};
// An element of a transfer matrix, of first or second order, or a coefficient of a transfer map (mm,
// mrad): a real map's stay far inside; a tuned block's follow from fields inside their ranges (a Wien
// filter's dispersion from its electric field up to 1e15 kV/m, some 3e11 mm/% for a fragment of a few
// Tm), so they take what the document holds. One of them times a coordinate of 1e3 to the fifth power
// stays finite.
inline constexpr QuantityRange kMatrixElementRange = kDocumentNumberRange;
// A magnetic rigidity of a block, signed by the side it bends to.
inline constexpr QuantityRange kBlockRigidityRange{-1e6, 1e6, true, true, "Tm"};
// An edge or bound of slits.
inline constexpr QuantityRange kSlitEdgeRange{-10000, 10000, true, true, "mm"};
// A nuclear charge Z up to the heaviest element the program knows (kMaxZ), and
// the charge an ion lacks to be bare (Z - Q).
inline constexpr QuantityRange kNuclearChargeRange{1, 200, true, true, "", true};
inline constexpr QuantityRange kChargeChangeRange{0, 200, true, true, "", true};
// The number of points of a distribution: the most the dialogs offer, at which one rate takes
// seconds (at 16384 it took minutes and gigabytes).
inline constexpr QuantityRange kPointCountRange{2, 1024, true, true, "", true};
// The high-order terms of an optical block, the user differential cross sections
// of a document and the points of one.
inline constexpr QuantityRange kHighOrderCountRange{0, 10000, true, true, "", true};
inline constexpr QuantityRange kDifferentialCountRange{0, 9999, true, true, "", true};
inline constexpr QuantityRange kDifferentialPointsRange{0, 100000, true, true, "", true};

// The values both ranges take; the unit of the first.
QuantityRange CommonRange(const QuantityRange& a, const QuantityRange& b);

// The same range in another unit.
constexpr QuantityRange InUnit(QuantityRange range, std::string_view unit) {
  range.unit = unit;
  return range;
}
// The same quantities in a unit in which they read `factor` times their number (a range of mm
// shown in cm: 0.1).
constexpr QuantityRange InUnit(QuantityRange range, std::string_view unit, double factor) {
  range.lo *= factor;
  range.hi *= factor;
  range.unit = unit;
  return range;
}

}  // namespace zefa
