#pragma once
// Trans2block: what reaches a block of the line for one fragment produced in a
// matter block: the angle and position distributions of the two transverse
// planes and the energy distribution, each summarized by a GaussParams record,
// and in the "Dispersion" method the fragment's phase-space set. Which parts
// exist follows the production settings at construction.

#include <array>
#include <memory>

namespace zefa {

class distribution;
class distrFour;

// Mean, rms width and the occupied range [low, high] of a distribution.
struct GaussParams {
  double mean = 0;
  double sigma = 1;
  double low = 0;
  double high = 0;

  GaussParams Assign(const GaussParams& other) {
    *this = other;
    return *this;
  }
  // low and high ordered.
  void Set(double mean, double sigma, double a, double b);
  // Folds in a further spread d: sigma in quadrature, the range widened by d.
  void Widen(double d);
};

// The slots: angles in X and Y (mrad), positions in X and Y (mm), energy (MeV/u).
enum TransmissionSlot : int { kAngleXSlot = 0, kAngleYSlot, kPositionXSlot, kPositionYSlot, kEnergySlot };
inline constexpr int kTransmissionSlots = 5;

class Trans2block {
 public:
  // withPlanes: the record of a whole nucleus, which keeps the plane slots in
  // the "Gaussian" method too.
  explicit Trans2block(bool withPlanes);
  Trans2block(const Trans2block& other);
  Trans2block& operator=(const Trans2block&) = delete;
  ~Trans2block();

  // Takes the source's params, slots and phase-space set; parts absent there
  // are deleted here. Returns a copy.
  Trans2block Assign(const Trans2block& source);
  // Slot i takes the positive part of d (keeping its integral) and params[i] its
  // summary; -1 for i outside 0..4 (nothing changes), else 1.
  int SetSlot(distribution& d, int i);

  distribution* Slot(int i) const { return slots_[i].get(); }
  GaussParams& Params(int i) { return params_[i]; }
  const GaussParams& Params(int i) const { return params_[i]; }
  distrFour* PhaseSpace() const { return four_.get(); }

 private:
  std::unique_ptr<distrFour> four_;
  std::array<std::unique_ptr<distribution>, kTransmissionSlots> slots_;
  std::array<GaussParams, kTransmissionSlots> params_{};
};

}  // namespace zefa
