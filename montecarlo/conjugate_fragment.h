#pragma once
// The conjugate fragment of a nucleus made by fission or by a two-body
// reaction (mechanisms 2 to 7), as the Monte Carlo follows it: the nucleus's
// production cross section and the two-body kinematics that lead to it, either
// the breakup of the mechanism's fissile nucleus into the primary fragment C*
// and its residual D*, or the projectile on the target. Each run of such a
// nucleus is given a kinematics record made from it. Energies in MeV/u,
// excitations in MeV, angles in mrad.

#include <memory>
#include <string>

#include "beamline/kinematics_matrix.h"

namespace zefa {

class Creglage;
class ReactionCinematique;

// The kinematics of one nucleus with the cross section (mb) it is produced with.
struct ConjugateKinematics {
  MatrixKinem matrix;
  double crossSection = 0;
};

// The nucleus as the product of the reaction at the projectile's energy, with
// the main mechanism set to the reaction meanwhile (put back on every way
// out). The record is made on first use and refilled. Returns it, or null when
// the nucleus has no conjugate fragment (or the mechanism's fission model
// cannot be made).
ConjugateKinematics* ComputeConjugateFragment(std::unique_ptr<ConjugateKinematics>& record,
                                              const Creglage& nucleus, int reaction);

// What the fragment information shows of a record, copied out of it.
struct ConjugateFragmentValues {
  bool fissile = false;  // else the projectile takes the fissile nucleus's place
  std::string parent;
  double parentExcitation = 0;
  std::string fragment;  // C*
  double fragmentExcitation = 0;
  std::string residual;  // D*
  double residualExcitation = 0;
  std::string finalFragment;  // C
  double maxLabAngle = 0;
  double energyMax = 0;
  double energyMin = 0;
  double parentEnergy = 0;
  double crossSection = 0;
};
ConjugateFragmentValues DescribeConjugateFragment(const ConjugateKinematics& record);

// The beam's energy in the middle of the target; half its energy when it
// does not get that far.
double MidTargetBeamEnergy();

// The kinematics record of a run of the nucleus under the mechanism: at the
// energy e0 (times (projectile mass / compound mass)^2 for fusion-fission),
// from the fissile nucleus (or the projectile on the target) to C* and D*
// with their excitations, C as the final fragment. Null for mechanisms other
// than 2 to 7 and for a nucleus without conjugate fragment.
std::unique_ptr<ReactionCinematique> ConjugateRunKinematics(std::unique_ptr<ConjugateKinematics>& record,
                                                            const Creglage& nucleus, int mechanism, double e0);

}  // namespace zefa
