#pragma once
// The range optimiser of a gas-cell experiment: which thickness, or which tilt
// angle, of an adjustable degrader stops the most setting fragments in a
// stopper further downstream. This header holds the program-wide settings, the
// choice of the three blocks (degrader, stopper, wedge) among the blocks after
// the stripper, and what the dialog shows of the choice: the rate in front of
// the degrader and the backward-calculated degrader thickness.

#include <string>
#include <vector>

namespace zefa {

class BLOCK;
class BLOCK_Compound;
class BLOCK_Wedge;

struct RangeOptimSettings {
  int varying = 1;                     // 0 the degrader's thickness, 1 its tilt angle
  double thickness[2] = {0, 0};        // in the degrader's unit, along the tilted path
  double angle[2] = {0, 45};           // degrees
  int steps = 180;                     // intervals of the degrader scan, at least 2
  int autoTune = 1;                    // 1: re-tune the field elements between degrader and stopper
  int mode = 0;                        // 0 one-dimensional, 1 with the wedge slope
  double wedgeAngle[2] = {-5, 5};      // mrad
  int wedgeSteps = 15;                 // intervals of the wedge scan, at least 2

  const double* Limits() const { return varying == 0 ? thickness : angle; }
  double* Limits() { return varying == 0 ? thickness : angle; }
};

// Lives for the whole run of the program; not stored in any file.
inline RangeOptimSettings gRangeOptimSettings;

inline constexpr int kRangeOptimMinSteps = 2;
// A typed step count: below 2 reads as 2.
inline int RangeOptimSteps(int typed) { return typed > 1 ? typed : kRangeOptimMinSteps; }

struct RangeOptimBlocks {
  BLOCK_Compound* degrader = nullptr;
  BLOCK_Compound* stopper = nullptr;
  BLOCK_Wedge* wedge = nullptr;
};

// The enabled blocks of the kind after the stripper in line order, those after
// `after` when it is given.
std::vector<BLOCK*> RangeOptimCandidates(int kind, const BLOCK* after = nullptr);
// The stopper candidates: Material blocks after the degrader (none without one).
std::vector<BLOCK*> RangeOptimStopperCandidates(const BLOCK* degrader);
// Index of the block whose short code is `code`; -1 when none.
int RangeOptimIndexOfCode(const std::vector<BLOCK*>& blocks, const std::string& code);

// Field elements strictly between degrader and stopper along the enabled line.
std::vector<BLOCK*> RangeOptimFieldElements(const RangeOptimBlocks& blocks);
// Field elements from the degrader up to the stopper; -1 without degrader or
// stopper or when the rate in front of the degrader is not positive.
int RangeOptimCountTunedBlocks(const RangeOptimBlocks& blocks, double rateBefore);

struct DegraderInfo {
  double rateBefore = 0;     // pps of the setting fragment arriving at the degrader
  double fullThickness = 0;  // T_full: the degrader thickness that just stops the fragment
  double exitThickness = 0;  // T_exit: the part left for the fragment to end in the stopper's middle
  // The thickness to show, in the degrader's unit; only meaningful when Known().
  double Needed() const { return fullThickness - exitThickness; }
  bool Known() const { return exitThickness != 0; }
  // Known, but no degrader at all lets the fragment reach the stopper's middle.
  bool StopsBefore() const { return Known() && Needed() < 0; }
};

// Transmits the setting fragment (gCalc takes it), reads the rate in front of
// the degrader and calculates backwards from the middle of the stopper. Also
// puts T_full into the thickness range's maximum.
DegraderInfo UpdateDegraderInfo(const RangeOptimBlocks& blocks);

}  // namespace zefa
