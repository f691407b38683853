#pragma once
// BLOCK_D: the magnetic dipole ("Dipole"), a field element that selects nuclei
// by magnetic rigidity, and the base of the gas-filled separator, the
// compensating dipole and the electrostatic dipole. Its own matrix is built from
// the entrance edge, the body (an ideal bending magnet) and the exit edge, first
// and second order, in m, rad and unit momentum deviation, and stored in cm,
// mrad and percent (unit flag 1).
//
// Units: radius m, angles degrees, half gap cm, field T, rigidity Tm.

#include "beamline/optical_block.h"

namespace zefa {

class Creglage;

// A pole face: curvature 1/R (1/m) and rotation angle beta (degrees).
struct DipoleEdge {
  double curvature = 0;
  double rotation = 0;
  void Clear() { *this = DipoleEdge(); }
  void Assign(const DipoleEdge& other) { *this = other; }
};

class BLOCK_D : public BLOCK_Optic {
 public:
  BLOCK_D(const char* label, BLOCK* after, int kind = kDipoleBlock);
  BLOCK* Clone() const override;

  // p = MomentumFromBrho(Brho, q), q the charge at the block's stage with the
  // charge-state option on, else Z.
  double Momentum(const Creglage& nucleus, double energy, int downstreamFlag) override;
  double TunedMomentum(const Creglage& nucleus, double energy, int downstreamFlag) override;
  // With the check flag only when the block may compute its matrices.
  bool RecomputeMatrices(int check) override;
  // Mode 1 also sets the length to the arc length.
  void SetLengthMode(int method) override;
  // Brho for the setting nucleus's charge at the block's stage.
  void Tune(double momentum) override;
  void SetField(double brho) override;
  double MainField() override { return brho_; }
  // 16: velocity of the nucleus that the block selects.
  virtual double SelectedBeta(const Creglage& nucleus);

  // B = Brho / rho (rho reset to 2 m when not above 0); returns B (T).
  double UpdateFieldFromRigidity();
  // |theta (rad) x rho| (m); stored as the block length for an element.
  double GeometricLength();
  void ComputeMatrix(int secondOrder);

  double Radius() const { return radius_; }
  void SetRadius(double metres) { radius_ = metres; }
  double Angle() const { return angle_; }
  void SetAngle(double degrees) { angle_ = degrees; }
  DipoleEdge& EntranceEdge() { return entrance_; }
  DipoleEdge& ExitEdge() { return exit_; }
  int SecondOrderFlag() const { return secondOrderFlag_; }
  void SetSecondOrderFlag(int flag) { secondOrderFlag_ = flag; }
  double FieldIndex() const { return n_; }
  void SetFieldIndex(double n) { n_ = n; }
  double SecondOrderIndex() const { return b_; }
  void SetSecondOrderIndex(double b) { b_ = b; }
  double HalfGap() const { return halfGap_; }
  void SetHalfGap(double cm) { halfGap_ = cm; }
  double K1() const { return k1_; }
  void SetK1(double k1) { k1_ = k1; }
  double K2() const { return k2_; }
  void SetK2(double k2) { k2_ = k2; }
  int UseEntranceEdge() const { return useEntrance_; }
  void SetUseEntranceEdge(int use) { useEntrance_ = use; }
  int UseExitEdge() const { return useExit_; }
  void SetUseExitEdge(int use) { useExit_ = use; }
  // B = Brho / rho (T), of the present rigidity and radius (rho 2 m when not above 0).
  double MagneticField() const { return brho_ / (radius_ > 0 ? radius_ : 2.0); }

 protected:
  // The charge by which the block selects: the stage's charge with the
  // charge-state option on, else Z.
  int SelectionCharge(const Creglage& nucleus) const;

 private:
  double radius_ = 3.0;
  double angle_ = 45.0;
  DipoleEdge entrance_;
  DipoleEdge exit_;
  int secondOrderFlag_ = 1;
  double n_ = 0;
  double b_ = 0;
  double halfGap_ = 0;
  double k1_ = 0.7;
  double k2_ = 4.4;
  int useEntrance_ = 1;
  int useExit_ = 1;
  double brho_ = 2.0;
};

}  // namespace zefa
