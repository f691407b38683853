#pragma once
// o_solenoid: the model of one solenoid coil: its geometry, the field of a
// finite coil on and near its axis, and its first-order transfer matrix from
// hard-edge solenoid optics (entrance kick, rotating body, exit kick) with
// optional thin soft-edge lenses. SolenoidElectrode: a coaxial electrode pair
// inside the coil giving a radial electric field.
//
// Units: lengths and radii m, fields T, current A, potentials V, electric
// field V/m, energies MeV/u. The transfer matrix is in mm, mrad and percent
// (unit flag 0); its elements have the values of metres and radians.

#include "beamline/matrix.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

// The shortest coil and the least current constant the geometry keeps: a smaller value is raised to them.
inline constexpr QuantityRange kCoilLengthRange{0.001, kBlockPartLengthRange.hi, true, true, "m"};
inline constexpr QuantityRange kCurrentConstantRange{1e-10, kInfinite, true, true, "T/A"};

class Celement;
class Cproj;

struct SolenoidElectrode {
  bool on = false;
  double innerRadius = 0.026;
  double outerRadius = 0.098;
  double innerPotential = -30000;
  double outerPotential = 0;
  double length = 0.288;  // not positive: 0.1
  double centreOffset = 0;  // from the coil centre
  double startZ = 0;  // derived
  double endZ = 0;    // derived

  // E_r (V/m) at radius r and position z; -777 when r is not strictly between
  // the radii, -778 when z lies outside [startZ, endZ].
  double RadialField(double r, double z) const;
};

// (x|a) = (y|b) = length (m, or mm per mrad).
OPTICAL_MATRIX DriftMatrix(double length);

enum SolenoidFieldMode : int { kPeakFieldGiven = 0, kCurrentGiven = 1 };

class o_solenoid {
 public:
  o_solenoid();
  virtual ~o_solenoid() = default;
  o_solenoid(const o_solenoid& other) = default;
  o_solenoid& operator=(const o_solenoid& other) = default;
  // Copies every field and the matrix, then updates the geometry.
  void Assign(const o_solenoid& other) {
    *this = other;
    UpdateGeometry();
  }

  // Coil start, electrode range, limits, and the current or peak field from the other.
  void UpdateGeometry();
  double TotalLength() const { return firstHalf + secondHalf; }
  // Relative to the block entrance, or with the flag to the system entrance.
  double CoilStart(bool absolute) const;
  double CoilEnd(bool absolute) const;
  double Offset(bool absolute) const { return absolute ? offset : 0; }

  // The named places along the block (index 0 to 6, labels "x0 ", "x1L",
  // "x1R", "xC ", "x2L", "x2R", "xF "): start, 1 mm before and behind the coil's
  // entrance edge, coil centre, 1 mm before and behind its exit edge, end.
  static constexpr int kPlaceCount = 7;
  static const char* PlaceLabel(int index);
  double Place(int index, bool absolute) const;
  double StartPosition(bool absolute) const { return Offset(absolute); }
  double CoilStartOutside(bool absolute) const;
  double CoilStartInside(bool absolute) const;
  double CoilCentre(bool absolute) const { return firstHalf + Offset(absolute); }
  double CoilEndInside(bool absolute) const { return CoilEnd(absolute) - 0.001; }
  double CoilEndOutside(bool absolute) const { return CoilEnd(absolute) + 0.001; }
  double EndPosition(bool absolute) const { return TotalLength() + Offset(absolute); }

  // Builds the matrix for the ion at its own energy; returns the length used.
  double TransferMatrix(const Cproj& ion, int direction, bool softEdges, const MATRIX* start, double limit,
                        bool updateGeometry);
  // The matrix from the entrance over min(limit, total length) (the whole
  // length for a negative limit), multiplied onto the start matrix when given.
  double TransferMatrixAt(const Celement& ion, double energy, int direction, bool softEdges,
                          const MATRIX* start, double limit, bool updateGeometry);
  const OPTICAL_MATRIX& Matrix() const { return matrix_; }

  // Adds scale x (B_z, B_r) of the coil at (z, r) to the sums.
  void AxialField(double z, double r, double& bzSum, double& brSum, double scale) const;

  bool enabled = true;
  int polarity = 1;
  SolenoidElectrode electrode;
  double current = 59.0;
  double peakField = 2.0;
  int fieldMode = kPeakFieldGiven;
  double bore = 0.2;
  double coilLength = 0.5944;
  double effectiveRadius = 0.21;
  double halfField = 0;  // B1/2 of the on-axis formula, derived
  double firstHalf = 0.2972;
  double secondHalf = 0.2972;
  double offset = 0;
  double coilStart = 0;  // derived, absolute
  double drawingLength = 0.6;
  double currentConstant = 0.03618;  // T/A
  bool useGas = false;

 private:
  OPTICAL_MATRIX matrix_;
};

}  // namespace zefa
