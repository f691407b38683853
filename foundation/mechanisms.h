#pragma once
// Production mechanism ids and their names, used program-wide.

#include <array>
#include <cstdint>
#include <string>

namespace zefa {

enum Mechanism : int {
  kProjectileFragmentation = 0,
  kFusionResidue = 1,
  kFusionFission = 2,
  kCoulombFission = 3,
  kAbrasionFissionLow = 4,
  kAbrasionFissionMiddle = 5,
  kAbrasionFissionHigh = 6,
  kTwoBodyReaction = 7,
  kIsolMethod = 8,
  kSecondaryTarget1 = 9,
  kSecondaryTarget2 = 10,
  kSecondaryTarget3 = 11,
};

inline constexpr int kMechanismCount = 12;

inline constexpr std::array<const char*, kMechanismCount> gMechanismNames = {
    "Projectile Fragmentation",   "Fusion -> Residual",         "Fusion -> Fission",
    "Coulomb fission",            "Abrasion-Fission (Low Ex)",  "Abrasion-Fission (Mid Ex)",
    "Abrasion-Fission (High Ex)", "Two body reaction",          "ISOL method",
    "Secondary Target ~1",        "Secondary Target ~2",        "Secondary Target ~3"};

inline constexpr std::array<const char*, kMechanismCount> gMechanismShortNames = {
    "ProjFrag", "FusRes",  "FusFis", "CoulFis",  "AFlow",    "AFmid",
    "AFhigh",   "TwoBody", "ISOL",   "SecTarg1", "SecTarg2", "SecTarg3"};

inline constexpr std::array<const char*, kMechanismCount> gMechanismCodes = {
    "FA", "FR", "FF", "CF", "AL", "AM", "AH", "TB", "IS", "T1", "T2", "T3"};

// The model names with their versions, written at start-up:
// "0 - Abrasion/Ablation v." and "ZefFus v." followed by the version.
inline std::string gAbrasionAblationModelName;
inline std::string gFusionEvaporationModelName;

// Bit i set: mechanism i takes part in calculations. Zero at start; kept in
// experiment documents ("CalcOther"); the main window makes the main mechanism
// (ProgramOptions::MainMechanism) active when it is not. gSavedActiveMechanisms
// holds one saved copy.
inline uint32_t gActiveMechanisms = 0;
inline uint32_t gSavedActiveMechanisms = 0;
inline constexpr uint32_t kAllMechanismsMask = (1u << kMechanismCount) - 1;

inline bool IsMechanismActive(int mechanism) {
  return mechanism >= 0 && mechanism < kMechanismCount && ((gActiveMechanisms >> mechanism) & 1u);
}
void ActivateMechanism(int mechanism);
void DeactivateMechanism(int mechanism);
// The main mechanism becomes the only active one.
void SetMainMechanismActive();
// SetMainMechanismActive when the main mechanism is not active; otherwise nothing.
void EnsureMainMechanismActive();
// Any of the abrasion-fission variants 4, 5, 6 active.
bool IsFissionFamilyActive();
// The active mechanisms a calculation of all mechanisms runs: with an
// abrasion-fission variant as the main mechanism the other two variants are
// left out (the main one runs the regions of AbrasionFission/HML).
uint32_t CalculatedMechanisms();
// Active mechanisms among 0, 1, 2, 3, 7, 8, the fission family counting once;
// the secondary targets 9..11 never count.
int CountActiveMechanisms();
void SaveActiveMechanisms();
void RestoreActiveMechanisms();

}  // namespace zefa
