#pragma once
// What the decay calculators show for one nucleus: the texts of their statics
// and which cells and pictures are visible, by control id. The dialogs apply
// a view as it stands.

#include <map>
#include <string>

#include "settings/program_options.h"

namespace zefa {

class Celement;

// Controls shared by the four calculators.
enum DecayCalculatorControl : int {
  kMassSourceText = 2670,
  kDecayModeText = 2671,
  kFirstModelValue = 7310,    // 7310 + m: half-life of model m (s)
  kQText = 7370,              // alpha and fission: Q alpha, Q of symmetric fission
  kQBarrierText = 7371,       // alpha: Q alpha - CB; fission: the fission barrier
  kFinalValue = 7372,
  kModelNumberText = 7373,
  kDatabaseHalfLife = 7314,   // alpha
  kFissilityText = 7395,
  kFissionDatabaseSeconds = 7335,
  kFissionDatabaseYears = 7336,
  kFinalYears = 7397,
  kSeparationFirst = 7270,    // proton: 7270..7273; cluster: 7270 Q, 7271 Q - CB
  kShellText = 7282,
  kShellOrbital = 7281,
  kOneProtonWidthFirst = 7300,
  kTwoProtonWidthFirst = 7320,
  kTwoProtonHalfLifeFirst = 7330,
  kFinalLabel = 7352,
  kFinalHalfLife = 7353,
  kClusterText = 7950,
  kResidueText = 7951,
  kBoundPicture = 7343,       // stable against the decay
  kUnboundPicture = 7344,     // above the barrier
  kTwoProtonBoundPicture = 7346,
  kTwoProtonUnboundPicture = 7347,
  kFissionModelNote = 7380,   // fission: beside model 0's half-life
  kFinalModelNote = 7381,     // fission: beside the half-life used, when it is model 0's
};

// The spontaneous-fission formulas are systematics of the nuclei from thorium
// on; lighter nuclei are outside their reach and get no half-life from them.
inline constexpr int kSpontaneousFissionLowestZ = 90;
inline constexpr int kProtonWidthCount = 4;  // l = 0..3

// The model names of the fission calculator ("1" .. "IJMPE").
extern const char* const kFissionModelNames[kFissionModelCount];

struct DecayCalculatorView {
  std::map<int, std::string> texts;
  std::map<int, bool> shown;
};

// The alpha state of a Q value and its excess over the barrier: 1 stable
// (Q < 0), 0 through the barrier, -1 above it.
int BarrierState(double Q, double QOverBarrier);

// A database half-life (s): "stable" above 9e19 s, "%.1e", or "?" without
// a value; in years as "%.2f" of log10.
std::string DatabaseHalfLifeText(double seconds);
std::string DatabaseHalfLifeYearsText(double seconds);

// The alpha calculator with the alpha model `model`.
DecayCalculatorView AlphaDecayView(const Celement& nucleus, int model);
// The fission calculator with the fission model `model`.
DecayCalculatorView FissionDecayView(const Celement& nucleus, int model);
// The proton calculator under the ProtonDecay options.
DecayCalculatorView ProtonDecayView(const Celement& nucleus);
// The cluster calculator: the parent with its excitation energy (MeV), the
// cluster and the radius parameter r0 (fm), under ClusterEmission Code.
DecayCalculatorView ClusterDecayView(const Celement& parent, double excitation, const Celement& cluster, double r0);
// log10 of the half-life (s) of emitting the cluster from residue + cluster
// with decay energy Q (MeV) at l = 0; -777 when the width code refuses it,
// infinite when its width lies below the smallest normal double.
double ClusterLogHalfLife(const Celement& cluster, const Celement& residue, double Q, double r0);

}  // namespace zefa
