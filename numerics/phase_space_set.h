#pragma once
// distrFour: the phase space of one fragment at one block of the line, as a set
// of coordinate curves (fifteen in every use) that share one abscissa: point i
// of every curve belongs to the same sample. The abscissa curve's values equal
// its x. Units: momenta MeV/c, energies MeV/u, positions mm, angles mrad.

#include <memory>
#include <vector>

#include "numerics/distribution2.h"

namespace zefa {

class BLOCK;
class Celement;

// The coordinates, by index; each curve carries its name ("e4I", ...) as unit text.
enum PhaseSpaceCoordinate : int {
  kIntensityCoordinate = 0,
  kMomentumCoordinate = 1,
  kEnergyCoordinate = 2,
  kXCoordinate = 3,
  kYCoordinate = 4,
  kAngleXCoordinate = 5,
  kAngleYCoordinate = 6,
  kMomentumLowerSpread = 7,
  kMomentumUpperSpread = 8,
  kEnergyLowerSpread = 9,
  kEnergyUpperSpread = 10,
  kLowerXEntry = 11,
  kUpperXEntry = 12,
  kLowerYEntry = 13,
  kUpperYEntry = 14,
};
inline constexpr int kPhaseSpaceCoordinates = 15;

// Grid modes: 0 ordinary, 1 the wide abscissa rules, 2 fragment production in
// material (the dimension of the production settings).
enum PhaseSpaceMode : int { kOrdinaryPhaseSpace = 0, kWidePhaseSpace = 1, kProductionPhaseSpace = 2 };

class distrFour {
 public:
  distrFour(int count = kPhaseSpaceCoordinates, int mode = kOrdinaryPhaseSpace);
  // Deep copy that refers to no block.
  distrFour(const distrFour& other);
  distrFour& operator=(const distrFour&) = delete;
  ~distrFour();

  void CreateMissing();
  void DeleteAll();
  // Recreated with the point count of the mode.
  void Reset();
  // Makes coordinate k the abscissa (modes 0 and 2: 1 to 6; mode 1: 1, 2, 3, 6
  // to 14; any other k is ignored), then Check when asked.
  void SetKey(int k, bool check);
  void SortAll();
  // Every coordinate onto the abscissa's x; the abscissa's values := its x.
  void CopyKeyX();
  // The abscissa's values := its x; every other coordinate cleared.
  void ClearAll();
  // Fits the abscissa range to the points with intensity and moves every curve
  // onto the uniform grid there; returns the fitted flag.
  bool Check();
  // Forgets the cached result of Check, so that the next Check fits again.
  void InvalidateCheck() { fitted_ = false; }
  // Intensity-weighted rms of coordinate i; -777 for the intensity.
  double SigmaOf(int i);
  // Takes the other's coordinates (recreated when count or N differ), mode,
  // abscissa, fitted flag and nucleus; the block reference stays.
  void Assign(const distrFour& other);
  // Momenta and their spreads from the energies (or the reverse) for the
  // nucleus; with zeroFlag a point with a negative energy or momentum becomes 0.
  void MomentumFromEnergy(bool zeroFlag);
  void EnergyFromMomentum(bool zeroFlag);
  void CopyKeyToValues();
  bool HasIntensity();
  // Takes the other set onto this set's point count; -777 when the counts of
  // coordinates differ, else 1.
  double Combine(distrFour& other);

  int KeyIndex() const { return key_; }
  // Stores k without moving any curve (before a set is refilled).
  void SetKeyIndex(int k) { key_ = k; }
  void SetNucleus(const Celement& nucleus);
  const Celement& Nucleus() const { return *nucleus_; }
  int PointCount() const { return n_; }
  int CoordinateCount() const { return count_; }
  int Mode() const { return mode_; }
  bool IsFitted() const { return fitted_; }
  distribution2& Coordinate(int i) { return *coords_[i]; }
  const distribution2& Coordinate(int i) const { return *coords_[i]; }
  const BLOCK* Block() const { return block_; }
  void SetBlock(const BLOCK* block) { block_ = block; }

 private:
  static int PointCountOfMode(int mode);
  static const char* CoordinateName(int i);
  bool IsAllowedKey(int k) const;
  void RestoreNames();
  // Sets the momentum (energy) coordinates from the energy (momentum) ones.
  void ConvertKinematics(bool toMomentum, bool zeroFlag);

  std::vector<std::unique_ptr<distribution2>> coords_;
  const BLOCK* block_ = nullptr;
  int count_;
  int mode_;
  int n_;
  int key_ = kMomentumCoordinate;
  bool fitted_ = false;
  std::unique_ptr<Celement> nucleus_;
};

}  // namespace zefa
