#pragma once
// The residues of an abrasion-ablation run against EPAX 3.1a, element by
// element: summed cross sections, mass centroids and the worst factor between
// the two over the isotopes EPAX puts above a floor (mb).

#include <algorithm>
#include <cstdio>
#include <vector>

#include "deexcitation/evaporation_run.h"
#include "reactions/fragmentation_parametrisations.h"

namespace zefa::testing {

struct ElementAgainstEpax {
  int Z = 0;
  double sum = 0, epaxSum = 0;            // mb
  double centroid = 0, epaxCentroid = 0;  // mass number
  double worstFactor = 1;                 // max(run/EPAX, EPAX/run)
  int worstA = 0;
};

inline std::vector<ElementAgainstEpax> CompareWithEpax31a(const ManagementAbrationAblation& run, int Ap, int Zp,
                                                          int At, int Zt, int zLow, int zHigh, double floor) {
  std::vector<ElementAgainstEpax> elements;
  for (int Z = zHigh; Z >= zLow; --Z) {
    ElementAgainstEpax e;
    e.Z = Z;
    double moment = 0, epaxMoment = 0;
    // Abrasion removes nucleons: isobars of the projectile (charge exchange) are not made.
    for (int A = 2 * Z; A < Ap; ++A) {
      const double sigma = run.GetCrossSection(A, Z), epax = Epax31aCrossSection(Ap, Zp, At, Zt, A, Z);
      e.sum += sigma;
      moment += sigma * A;
      e.epaxSum += epax;
      epaxMoment += epax * A;
      if (epax <= floor) continue;
      const double factor = sigma > 0 ? std::max(sigma / epax, epax / sigma) : 1e99;
      if (factor > e.worstFactor) {
        e.worstFactor = factor;
        e.worstA = A;
      }
    }
    e.centroid = e.sum > 0 ? moment / e.sum : 0;
    e.epaxCentroid = e.epaxSum > 0 ? epaxMoment / e.epaxSum : 0;
    elements.push_back(e);
  }
  return elements;
}

inline void PrintComparison(const std::vector<ElementAgainstEpax>& elements) {
  std::printf("  Z   run (mb)  EPAX (mb)  centroid  EPAX   worst factor (A)\n");
  for (const ElementAgainstEpax& e : elements)
    std::printf("%3d %10.1f %10.1f %9.2f %7.2f %8.2f (%d)\n", e.Z, e.sum, e.epaxSum, e.centroid, e.epaxCentroid,
                e.worstFactor, e.worstA);
}

}  // namespace zefa::testing
