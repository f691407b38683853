#pragma once
// Participant: a nucleus taking part in a reaction (projectile, target or
// compound nucleus) with the size quantities the reaction, barrier and fusion
// models read. Lengths in fm, A the mass number, a = A^(1/3), M the nuclear mass (u).

#include "foundation/nucleus.h"

namespace zefa {

class Participant : public Celement {
 public:
  explicit Participant(const Celement& nucleus);
  // The nucleus (Z, N) with the default charge state, in element mode.
  Participant(int Z, int N);

  // Recomputes the fields from the current Z and N.
  void ComputeSizes();

  double massExcess = 0;          // MeV
  double cubeRootA = 0;           // a
  double sharpRadius = 0;         // R = 1.28 a - 0.76 + 0.8 / a (equivalent sharp radius)
  double radiusB = 0;             // (1.13 + 0.0002 A) a
  double halfDensityRadius = 0;   // C = R (1 - 1 / R^2)
  double halfDensityRadiusB = 0;  // RB (1 - 1 / RB^2)
  double radiusC = 0;             // 1.18 a - 0.48
  double radiusD = 0;             // 1.12 a + 2.009 / a - 1.513 / A
  double bassRadius = 0;          // 1.12 a - 0.94 / a
  double momentOfInertia = 0;     // 0.4 M R^2, u fm^2 (rigid sphere)
};

}  // namespace zefa
