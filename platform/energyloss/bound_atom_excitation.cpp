#include "platform/energyloss/bound_atom_excitation.h"

#include "platform/energyloss/target_element.h"

namespace zefa {

namespace {

// ICRU Report 37 (1984), after S.M. Seltzer, M.J. Berger, Int. J. Appl. Radiat. Isot. 33
// (1982) 1189: in condensed compounds H 19.2, C 81, N 82, O 106, F 112 and Cl 180 eV, every
// other element 1.13 times its own value; in gaseous compounds H 19.2, C 70, N 82 and O 97 eV,
// every other element its own value (0 below).
struct BoundAtom {
  int z;
  double condensed;  // eV
  double gaseous;    // eV
};

constexpr BoundAtom kBoundAtoms[] = {{1, 19.2, 19.2}, {6, 81.0, 70.0},  {7, 82.0, 82.0},
                                     {8, 106.0, 97.0}, {9, 112.0, 0.0}, {17, 180.0, 0.0}};
constexpr double kCondensedFactor = 1.13;

}  // namespace

double BoundAtomMeanExcitation(int z, bool gas) {
  const TargetElement& element = TargetElementOf(z);
  for (const BoundAtom& atom : kBoundAtoms) {
    if (atom.z != element.z) continue;
    const double value = gas ? atom.gaseous : atom.condensed;
    return value > 0.0 ? value : element.meanExcitation;
  }
  return gas ? element.meanExcitation : kCondensedFactor * element.meanExcitation;
}

}  // namespace zefa
