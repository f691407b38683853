#pragma once
// PhysLine: one fragment as four rays at E - s, E + s, E - 3s and E + 3s plus a
// record of its intrinsic widths, carried through the first-order optics of the
// blocks and cut by their slits; means and widths of energy and position come
// from the rays (rays 0 and 1 lie one sigma either side of the mean) and the
// widths no ray carries (beam size, straggling) added in quadrature.
// CutLinesBySlit is the slit step of one plane.
//
// Units: energies MeV/u, positions mm, momenta MeV/c.

#include <array>

#include "foundation/charge_state_setting.h"

namespace zefa {

class BLOCK;
class MATRIX;

// One ray: cut flags of the horizontal and vertical plane, position, the
// nucleus it belongs to (not owned) and its energy.
struct PhysRay {
  std::array<unsigned char, 2> cut{};
  double x = 0;
  double y = 0;
  const Creglage* nucleus = nullptr;
  double E = 0;

  void SetEnergy(double energy) { E = energy > 0 ? energy : 0; }
};

// The rays of one plane handed to CutLinesBySlit, in ray order (E - s, E + s,
// E - 3s, E + 3s): positions in the plane, positions in the other plane and
// momenta, with the plane's cut flags of rays 2 and 3.
struct PlaneRays {
  std::array<double, 4> position{};
  std::array<double, 4> otherPosition{};
  std::array<double, 4> momentum{};
  std::array<bool, 2> outerCut{};
};

enum class SlitCutResult : int {
  kUnchanged = 0,
  kChanged = 1,
  // Changed, and what passes is not well described by the rays: a slit that
  // misses the beam in a plane of dispersion below 0.1 mm/%, or a cut read
  // from maps that extend a ray already cut.
  kCut = 2,
};

// Moves the rays of one plane to what passes a slit [lower, upper] (either
// order; a slit narrower than 1 mm acts as a 1 mm slit centred where it is);
// `dispersion` is the plane's (x|delta) or (y|delta), mm/%. Unchanged for a
// non-dispersive plane (rays 0 and 1 at one position) and for a slit that
// holds the span of the +-3s rays.
SlitCutResult CutLinesBySlit(PlaneRays& rays, double lower, double upper, double dispersion);

// The (x|delta) (plane 0) or (y|delta) (plane 1) term of a first-order matrix
// in mm per percent, whatever the matrix's length unit.
double DispersionInMillimetres(const MATRIX& m, int plane);

class PhysLine {
 public:
  enum Record : int { kLowRay = 0, kHighRay = 1, kLowRay3 = 2, kHighRay3 = 3, kWidths = 4 };
  static constexpr int kRayCount = 4;

  // Rays of the nucleus at E - s, E + s, E - 3s, E + 3s a tiny distance apart
  // (-1e-10, 1e-10, -3e-10, 3e-10 mm); record 4 holds the widths no ray
  // carries: widthX, widthY and an energy width of 0 (matter adds to it).
  PhysLine(const Creglage& nucleus, double widthX, double widthY, double energy, double spread);

  // Copies the nucleus, sets the energies and points every record at it.
  void Reset(const Creglage& nucleus, double energy, double spread);
  // Rays at E - s, E + s, E - 3s, E + 3s, which carry the whole spread s;
  // record 4's energy width becomes 0.
  void SetEnergies(double energy, double spread);
  void ShiftX(double d);
  void ShiftY(double d);

  // First-order step through an optical block of matrix r that selects p0
  // (MeV/c); nothing when p0 is not positive.
  void Transport(const MATRIX& r, double p0);
  // Cuts by the block's enabled slits with the planes' dispersions (mm/%).
  void ApplySlits(BLOCK& block, double dispersionX, double dispersionY);
  // Puts rays 2 and 3 that fell inside rays 0 and 1 in a plane back outside by
  // extrapolating in momentum (their cut flag in that plane is set).
  void RestoreOrder();

  double MeanEnergy() const { return (rays_[0].E + rays_[1].E) / 2; }
  double MeanX() const { return (rays_[0].x + rays_[1].x) / 2; }
  double MeanY() const { return (rays_[0].y + rays_[1].y) / 2; }
  // Widths of the rays' spread alone.
  double LineEnergyWidth() const;
  double LineXWidth() const;
  double LineYWidth() const;
  // The line widths with the intrinsic widths added in quadrature.
  double EnergyWidth() const;
  double XWidth() const;
  double YWidth() const;
  // Mean -+ the energy width; the low energy is 0 when not positive.
  double LowEnergy() const;
  double HighEnergy() const;
  // p(mean + intrinsic energy width) - p(mean) of the nucleus copy.
  double MomentumWidth() const;

  double GetRayX(int i) const { return rays_[i].x; }
  double GetRayY(int i) const { return rays_[i].y; }
  double GetRayEnergy(int i) const { return rays_[i].E; }
  bool IsRayCut(int i, int plane) const { return rays_[i].cut[plane] != 0; }
  void SetRayX(int i, double x) { rays_[i].x = x; }
  void SetRayY(int i, double y) { rays_[i].y = y; }
  void SetRayEnergy(int i, double energy) { rays_[i].SetEnergy(energy); }
  void SetRayNucleus(int i, const Creglage* nucleus) { rays_[i].nucleus = nucleus; }

 private:
  double RayMomentum(int i) const;
  std::array<double, kRayCount> RayMomenta() const;

  std::array<PhysRay, kRayCount + 1> rays_;
  Creglage nucleus_;
};

}  // namespace zefa
