#pragma once
// BLOCK: one element of the beam line, the common base of the 18 block kinds.
// The line is one doubly linked list of blocks from gFirstBlock to gLastBlock;
// a block is linked in by its constructor and unlinked by its destructor, so a
// block always belongs to the line. The target and the stripper are its first
// two blocks for the whole life of the program.
//
// Units: lengths of blocks in m, positions and slits in mm, angles in mrad,
// momenta in MeV/c, energies in MeV/u.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "beamline/block_kind.h"
#include "beamline/block_plane.h"
#include "beamline/block_ranges.h"
#include "beamline/slit_range.h"
#include "beamline/transmission_statistics.h"
#include "foundation/constants.h"
#include "foundation/owning_pointers.h"

namespace zefa {

class Creglage;
class distribution;

class BLOCK {
 public:
  // Links the block into the line behind `after` (at the end when null). A null
  // label gives the default label "%s %d" of keyword and ordinal.
  BLOCK(int kind, const char* label, BLOCK* after);
  BLOCK& operator=(const BLOCK&) = delete;
  // Renumbers the remaining blocks of the kind and unlinks the block.
  virtual ~BLOCK();

  // A copy of the block with everything it holds, linked in at the end of the
  // current thread's line, with the label and ordinal of the original.
  virtual BLOCK* Clone() const;

  // 0: product of the two planes' factors; with a result row also the total and
  // the four plane factors from the block's first result column on.
  virtual double Transmission(double* row);
  // 1: momentum (MeV/c) of the nucleus at the entrance of this block: the momentum
  // selected by the nearest field element, carried through the matter between.
  virtual double Momentum(const Creglage& nucleus, double energy, int downstreamFlag);
  // 2: forwards to Momentum.
  virtual double TunedMomentum(const Creglage& nucleus, double energy, int downstreamFlag);
  // 3: recreates the momentum distributions and resets the planes' distributions.
  virtual void Reset();
  // 4: the stored length (m) of an optical block that is enabled (or asked
  // regardless); 0 otherwise.
  virtual double GetLength(bool regardless = false) const;
  // 5: stores the length of an optical block (ignored otherwise).
  virtual void SetLength(double length, bool keepMatrices = false);
  // 6: both factors of both planes := 1.
  virtual void SetFullTransmission();
  // 7, 8: the entrance and exit momentum distributions, [0, 10000] MeV/c,
  // gDefaultBinCount intervals, unit "MeV/c", name "i_P".
  virtual void DeleteMomentumDistributions();
  virtual void CreateMomentumDistributions();

  // Identity and flags
  int GetKind() const { return kind_; }
  int Category() const { return category_; }
  bool IsEnabled() const { return enabled_; }
  // A change gives the current thread's line a new generation: it changes what a run follows.
  void SetEnabled(bool enabled);
  // The block's identity for its lifetime, unique in the process; a copy that stands for the
  // block (Clone) carries it, so it finds the block again on any copy of the line.
  std::uint64_t Identity() const { return identity_; }
  const std::string& GetLabel() const { return label_; }
  bool HasUserLabel() const { return userLabel_; }
  const char* Keyword() const { return IsBlockKind(kind_) ? gBlockKindKeywords[kind_] : ""; }
  const char* LongName() const { return IsBlockKind(kind_) ? gBlockKindNames[kind_] : ""; }
  char Letter() const { return letter_; }
  int Ordinal() const { return ordinal_; }
  double FrameRotation() const { return frameRotation_; }
  void SetFrameRotation(double degrees) { frameRotation_ = degrees; }

  bool IsMatter() const { return category_ == kMatterCategory; }
  bool IsFieldElement() const { return category_ == kFieldElement; }
  bool IsOptical() const { return category_ == kPassiveOptics || category_ == kFieldElement; }
  bool IsFaradayCup() const { return kind_ == kFaradayCupBlock; }
  bool IsGasFilledSeparator() const { return kind_ == kGasFSBlock; }
  bool IsFit() const { return kind_ == kFitBlock; }
  bool IsSolenoid() const { return kind_ == kSolenoidBlock; }
  // A drift whose stored length is not above 0.
  bool IsEmptyDrift() const { return kind_ == kDriftBlock && length_ <= 0; }

  // Neighbours and walks (null when nothing is found)
  BLOCK* Next() const { return next_; }
  BLOCK* Prev() const { return prev_; }
  BLOCK* NextEnabled() const;
  BLOCK* PrevEnabled() const;
  BLOCK* NextNotFit() const;
  BLOCK* PrevNotFit() const;
  BLOCK* NextEnabledNotFit() const;
  BLOCK* PrevEnabledNotFit() const;
  // This block when it is a field element / optical, else the nearest such
  // enabled block upstream.
  BLOCK* FirstFieldElementUpstream();
  BLOCK* FirstOpticalUpstream();
  // This block or the nearest such enabled block downstream; with stopAtCup the
  // search ends (null) at the first Faraday cup met, this block included.
  BLOCK* NextFieldElement(bool stopAtCup);
  BLOCK* NextOpticalBlock(bool stopAtCup);

  // Editing and numbering
  // Moves b directly behind `after`; nothing when after is null or b.
  static void MoveAfter(BLOCK* b, BLOCK* after);
  // Gives the blocks of the kind their ordinals and default labels; returns their number.
  static int Renumber(int kind);
  // A null text gives the block its default label back.
  void SetLabel(const char* text, bool userGiven);
  // The ordinal when from is null, else the number of blocks of this kind from
  // `from` up to and including this block.
  int OrdinalUpTo(const BLOCK* from) const;
  // "%c%d" of letter and ordinal, e.g. "D2".
  const std::string& ShortCode();

  // Result-table layout (set by CalcBlock)
  int FirstResultColumn() const { return firstColumn_; }
  int ResultColumns() const { return columnCount_; }
  void SetResultColumns(int first, int count) {
    firstColumn_ = first;
    columnCount_ = count;
  }

  // Line calculations on this block
  // Energy (MeV/u) behind the block: the momentum at its entrance as energy,
  // through the block's material for a matter block other than the stripper.
  double EnergyAfter(const Creglage& nucleus, double energy, int downstreamFlag);
  double MomentumAfter(const Creglage& nucleus, double energy, int downstreamFlag);
  // Sum of GetLength over the enabled blocks upstream (this block excluded).
  double LengthUpstream() const;
  // Path position of the exit: own length plus LengthUpstream.
  double PathPosition() const;

  BLOCK_Component& Plane(int plane) { return plane == 0 ? x_ : y_; }
  const BLOCK_Component& Plane(int plane) const { return plane == 0 ? x_ : y_; }
  BLOCK_Component& X() { return x_; }
  BLOCK_Component& Y() { return y_; }
  BlockAperture& Aperture() { return aperture_; }
  distribution* EntranceMomentum() const { return entranceMomentum_.get(); }
  distribution* ExitMomentum() const { return exitMomentum_.get(); }
  // Mean momentum spread (MeV/c) of the bins of the fragment's phase space.
  SpreadPair& MomentumSpread() { return momentumSpread_; }
  TransmissionStatistics& Statistics() { return statistics_; }
  // Coordinates the fragment occupied here in its last transmission.
  BlockRanges& Ranges() { return ranges_; }
  // Lower edge, mean and upper edge of the block's distributions in the order
  // entrance energy, entrance momentum, exit energy, exit momentum.
  std::array<DistributionSummary, 4>& MomentumSummaries() { return momentumSummaries_; }
  // X0, X1, Y0, Y1, P0, P1 and the slopes X and Y per momentum (mm per MeV/c).
  std::array<double, 8>& TargetCorrelations() { return targetCorrelations_; }

  // Monte Carlo ray point at the block exit: x (mm), x' (mrad), y (mm), y'
  // (mrad); x = -777 when there is none. Inside an optical block the ray is
  // drawn as a cubic per plane from the exit of the previous enabled block
  // that is not a Fit block (position and slope) to this block's exit.
  // For every block of the line: no ray point, cubics not prepared.
  static void ResetRayPoints();
  void SetRayPoint(double x, double xSlope, double y, double ySlope);
  void ResetRayCubics();
  // 2 already prepared, 1 prepared now; -2 no ray point, -3 the target, -4 the
  // stripper, -5 a matter block, -6 length not above 0, -8 the previous block
  // has no ray point, -10 a Fit block.
  int PrepareRayCubics();
  // Position (mm) and slope (mrad) of the ray at s (m) inside the block;
  // -777 outside the block or without cubics.
  double RayPositionAt(double s, int plane);
  double RaySlopeAt(double s, int plane);

 protected:
  // What Clone builds on: the copy is linked in at the end of the line.
  BLOCK(const BLOCK& other);
  void SetCategory(int category) { category_ = category; }
  // The planes' product times the three factors; with a result row also the
  // total and the factors at +5, +6, +7 of the block's first column.
  double TransmissionWithFactors(double* row, const std::array<double, 3>& factors);
  // Switches both planes' slits and angular acceptances off; with clearFlags the
  // slits are also hidden and their bounds no aperture.
  void DisablePlanes(bool clearFlags);
  // The stored length regardless of kind and flags.
  double StoredLength() const { return length_; }
  void StoreLength(double length) { length_ = length; }

 private:
  friend void SwapBlocks(BLOCK* a, BLOCK* b);
  void Unlink();
  void LinkBehind(BLOCK* after);

  BLOCK_Component x_;
  BLOCK_Component y_;
  BlockAperture aperture_;
  DeepCopy<distribution> entranceMomentum_;
  DeepCopy<distribution> exitMomentum_;
  SpreadPair momentumSpread_;
  std::string shortCode_;
  int firstColumn_ = -1;
  int columnCount_ = -1;
  bool userLabel_ = false;
  std::array<double, 8> targetCorrelations_{};
  std::array<double, 4> rayPoint_{kAbsentValue, 0, 0, 0};
  // Per plane: c0..c3 (c0 = -777 not prepared), then the slope polynomial.
  struct RayCubic {
    std::array<double, 4> c{kAbsentValue, 0, 0, 0};
    std::array<double, 3> slope{};
  };
  std::array<RayCubic, 2> rayCubics_{};
  TransmissionStatistics statistics_;
  BlockRanges ranges_;
  std::array<DistributionSummary, 4> momentumSummaries_{};
  std::uint64_t identity_;
  char letter_ = ' ';
  std::string label_;
  int ordinal_ = 0;
  double length_ = 0;
  double frameRotation_ = 0;
  int kind_ = kDestroyedBlock;
  int category_ = kBareCategory;
  bool enabled_ = true;
  BLOCK* prev_ = nullptr;
  BLOCK* next_ = nullptr;
};

// A reference to a block by its label, kept by the blocks that are calculated
// for another block ("CalculateForBlock").
class ClassCalculateForBlock {
 public:
  explicit ClassCalculateForBlock(BLOCK* owner) : owner_(owner) {}

  // Stores the first line of the text; nothing for an empty text.
  void SetLabel(const char* text);
  const std::string& GetBlockLabel() const { return label_; }
  // Keeps b's label when b is enabled and at or downstream of the owner.
  bool SetFrom(const BLOCK* b);
  // A copied block refers to its own copy.
  void SetOwner(BLOCK* owner) { owner_ = owner; }
  bool Refers(const BLOCK* b) const;
  // The first enabled block from the owner on whose label matches; null when none.
  BLOCK* Resolve() const;

 private:
  bool IsCandidate(const BLOCK* b) const;

  BLOCK* owner_;
  std::string label_;
};

}  // namespace zefa
