#pragma once
// The 18 kinds of block of the beam line, their fixed tables (keyword, long name,
// one-letter code: the keywords and letters are part of the experiment file and
// of the short block codes "%c%d") and the categories.

#include <array>

namespace zefa {

enum BlockKind : int {
  kTargetBlock = 0,
  kStripperBlock = 1,
  kWedgeBlock = 2,
  kMaterialBlock = 3,
  kFaradayCupBlock = 4,
  kDipoleBlock = 5,
  kWienBlock = 6,
  kDriftBlock = 7,
  kRotateBlock = 8,
  kShiftBlock = 9,
  kElecDipBlock = 10,
  kGasFSBlock = 11,
  kCompDipBlock = 12,
  kRFseparBlock = 13,
  kRFbuncherBlock = 14,
  kSolenoidBlock = 15,
  kDelayBlock = 16,
  kFitBlock = 17,
};
inline constexpr int kBlockKindCount = 18;
// The kind of a block that is being destroyed.
inline constexpr int kDestroyedBlock = -1;

// Categories: 0 a bare block, 1 matter, 2 passive optics, 3 field element.
enum BlockCategory : int { kBareCategory = 0, kMatterCategory = 1, kPassiveOptics = 2, kFieldElement = 3 };

inline constexpr std::array<const char*, kBlockKindCount> gBlockKindKeywords = {
    "Target",  "Stripper", "Wedge",   "Material", "FaradayCup", "Dipole",
    "Wien",    "Drift",    "Rotate",  "Shift",    "ElecDip",    "GasFS",
    "CompDip", "RFsepar",  "RFbuncher", "Solenoid", "Delay",    "Fit"};

inline constexpr std::array<const char*, kBlockKindCount> gBlockKindNames = {
    "Target",
    "Stripper after Target",
    "Wedge",
    "Material(Detector)",
    "Faraday cup",
    "Dispersive (M-dipole)",
    "Wien velocity filter",
    "Drift (multipole,slits)",
    "Beam Rotation",
    "Shift of Optical Axis",
    "Electrostatic dipole",
    "Gas-filled separator",
    "Compensating Dipole",
    "RF separator",
    "RF buncher",
    "Solenoid",
    "Delay (efficiency) block",
    "Fitting constraints"};

inline constexpr char gBlockKindLetters[] = "TRWMADNSOHEGCKBLZF";

inline constexpr bool IsBlockKind(int kind) { return kind >= 0 && kind < kBlockKindCount; }

// Number of result columns a block of the kind owns in the per-nucleus table.
int ResultColumnCount(int kind);

}  // namespace zefa
